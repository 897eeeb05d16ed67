#pragma once

#include <tessera/oxquerypanel.h>
#include <tessera/queryobserver.h>

#include <QPointer>
#include <QRect>

#include <memory>
#include <unordered_map>

class QMenu;
class QWidget;

namespace tessera {

class TFilterRowControls;

// What the panel keeps out of its public interface: the model it follows,
// the row controls it keeps for the model's rows, and what those controls
// call back.
class TOxQueryPanelPrivate : public QueryObserver
{
public:
    explicit TOxQueryPanelPrivate(TOxQueryPanel &panel);
    ~TOxQueryPanelPrivate() override;
    // Sets up content and menus and follows the model; null makes one of the
    // panel's own. Apart from the constructor, since the row controls made
    // here reach the panel through its d-pointer.
    void Init(TOxQueryModel *model);

    static TOxQueryPanelPrivate &Get(TOxQueryPanel &panel) { return *panel.d; }
    static const TOxQueryPanelPrivate &Get(const TOxQueryPanel &panel) { return *panel.d; }

    TOxQueryPanel &Panel() const { return q; }
    TOxQueryModel &Model() const { return *m_model; }

    // The controls this panel keeps for a row of its model's tree; null for a
    // row that is not in the tree.
    TFilterRowControls *Controls(const TFilterRow &row) const;
    // Where the row controls live: the scrolled content. Owned by the scroll area.
    QWidget *Content() const { return m_content; }

    // A click on a row button: the header's opens HeaderMenu, every other
    // RowMenu, at the button's bottom-left corner. Does not wait for a pick.
    void OpenMenu(TFilterBtn *button);
    // Raise the events on behalf of the rows. CustomEdit returns false, leaving
    // the value alone, when no handler is connected.
    bool CustomEdit(TDSField *field, QString &value);
    void ChangeValue(TDSField *field, const QString &value, QString &caption);
    // A row was placed; the scroll range grows to take it in.
    void RowPlaced(const QRect &bounds);
    // Whether content between the two heights is near enough to the visible
    // area for its controls to exist as shown widgets.
    bool IsInView(int top, int bottom) const;

    // The scroll range follows the shown rows; shrinking waits for the event
    // loop so that a command touching many rows measures them once.
    void ScheduleContentFit();
    void UpdateShownRows();
    bool EditBoxEvent(QObject *watched, QEvent *event);

    QMenu *HeaderMenu = nullptr; // Owned by the panel (Qt parent).
    QMenu *RowMenu = nullptr; // Owned by the panel (Qt parent).
    QPointer<TFilterBtn> CurrentButton;

private:
    // QueryObserver
    void RowCreated(TFilterRow &row) override;
    void RowChanged(TFilterRow &row, TRowChange what) override;
    void RowAboutToBeDeleted(TFilterRow &row) override;
    void ActiveChanged(bool active) override;
    void QueryChanged() override;
    void ModelDestroyed(TOxQueryModel &model) override;

    void Bind(TOxQueryModel *model);
    QMenu *NewMenu(const QString &objectName, std::initializer_list<TOxQueryModel::TRowCommand> commands);
    void RefreshMenuCaptions(QMenu *menu);
    void FitContent();

    TOxQueryPanel &q;
    std::unique_ptr<TOxQueryModel> m_ownedModel;
    TOxQueryModel *m_model = nullptr; // Not owned when bound to an application's model.
    QWidget *m_content = nullptr; // Owned by the scroll area.
    // Declared after the model so that they go first. Keyed by the row, whose
    // controls are dropped before the row is destroyed.
    std::unordered_map<const TFilterRow *, std::unique_ptr<TFilterRowControls>> m_rows;
    bool m_fitScheduled = false;
};

} // namespace tessera
