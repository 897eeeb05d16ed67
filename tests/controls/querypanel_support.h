#pragma once

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/filterbtn.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>

#include "filterrowcontrols_p.h"
#include "oxquerypanel_p.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "../qstringprinting.h"

namespace tessera::testing {

inline std::string DataFile(const std::string &name)
{
    return std::string(TESSERA_TEST_DATA) + "/" + name;
}

// The row widgets the panel keeps for the row; null when it keeps none.
inline FilterRowControls *FindControls(const TOxQueryPanel &panel, const TFilterRow &row)
{
    return TOxQueryPanelPrivate::Get(panel).Controls(row);
}

inline FilterRowControls &ControlsOf(const TOxQueryPanel &panel, const TFilterRow &row)
{
    FilterRowControls *controls = FindControls(panel, row);
    if (!controls)
        throw std::runtime_error("row has no controls");
    return *controls;
}

// Collects what reaches the application's error display while it lives.
class CapturedErrors
{
public:
    CapturedErrors()
    {
        SetErrorHandler([this](const QString &message) { Messages.append(message); });
    }
    ~CapturedErrors() { SetErrorHandler({}); }
    CapturedErrors(const CapturedErrors &) = delete;
    CapturedErrors &operator=(const CapturedErrors &) = delete;

    QStringList Messages;
};

// The scrolled content the row widgets stand in.
inline QWidget *ContentOf(const TOxQueryPanel &panel)
{
    return TOxQueryPanelPrivate::Get(panel).Content();
}

// A row control's place in the panel's scrolled content.
inline QRect InContent(const TOxQueryPanel &panel, QWidget *control)
{
    return QRect(control->mapTo(ContentOf(panel), QPoint()), control->size());
}

inline QString CaptionOf(QWidget *control)
{
    if (auto *button = qobject_cast<TOxRndBtn *>(control))
        return button->Caption();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return QString();
}

// The words a row shows, left to right, button caption first.
inline QStringList LineCaptions(const TOxQueryPanel &panel, const TFilterRow &row)
{
    QStringList captions;
    for (QWidget *control : ControlsOf(panel, row).LineControls())
        captions.append(CaptionOf(control));
    return captions;
}

// Picks the item with the caption from a list label's menu, as a user would:
// the menu is modal, so the pick is made from inside its event loop.
inline void PickFromLabel(TDropDownLabel *label, const QString &caption)
{
    bool found = false;
    QTimer::singleShot(0, label, [label, caption, &found] {
        auto *menu = label->findChild<QMenu *>(QStringLiteral("DropDownMenu"));
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == caption) {
                found = true;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    label->Click();
    if (!found)
        ADD_FAILURE() << "no item " << caption.toStdString() << " in the label's menu";
}

// Opens the edit box of an edit label, types the text and presses Enter.
inline void TypeIntoLabel(TDropDownLabel *label, const QString &text)
{
    label->Click();
    ASSERT_TRUE(label->IsEditOpen());
    label->EditBox()->setText(text);
    QTest::keyClick(label->EditBox(), Qt::Key_Return);
}

// Clicks the row's button and picks the command from the menu it opened.
inline void RunMenuCommand(TOxQueryPanel &panel, const TFilterRow &row,
                           QueryModel::RowCommand command)
{
    TFilterBtn *button = ControlsOf(panel, row).Button();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QMenu *menu = &row == panel.RootBracket() ? panel.HeaderMenu() : panel.RowMenu();
    ASSERT_TRUE(menu->isVisible()) << "the button did not open its menu";
    ASSERT_EQ(panel.CurrentButton(), button);
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->data().toInt() == command)
            item = action;
    ASSERT_NE(item, nullptr) << "the menu has no command " << command;
    menu->hide();
    item->trigger();
}

// The demo structure on a shown panel of its own.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Structure.LoadFromFile(DataFile("dbdemos.dbs"));
        Panel = std::make_unique<TOxQueryPanel>();
        Panel->resize(640, 400);
        Panel->SetDbStruct(&Structure);
        Panel->show();
    }

    TFilterBracket &Root() { return *Panel->RootBracket(); }
    FilterRowControls &Controls(const TFilterRow &row) { return ControlsOf(*Panel, row); }
    ConditionControls &CondControls(const TFilterRow &row)
    {
        return dynamic_cast<ConditionControls &>(Controls(row));
    }
    TDSField *Field(const std::string &fullName)
    {
        return Structure.FindField(TDSNameKind::nkFullName, fullName);
    }
    // Line pitch of the panel's rows with its current spacing.
    int Pitch() const { return Panel->TextHeight(QStringLiteral("1")) + 1 + 3 + Panel->RowSpace(); }

    TOxDBStructure Structure;
    std::unique_ptr<TOxQueryPanel> Panel;
};

// The panel between two edit boxes in an active window, as in an
// application: the focus can be outside the panel.
class PanelInWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Structure.LoadFromFile(DataFile("dbdemos.dbs"));
        Window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(Window.get());
        Before = new QLineEdit;
        Panel = new TOxQueryPanel;
        After = new QLineEdit;
        layout->addWidget(Before);
        layout->addWidget(Panel);
        layout->addWidget(After);
        Window->resize(420, 300);
        Panel->SetDbStruct(&Structure);
        Panel->SetActive(true);
        Window->show();
        Activate();
    }

    void Activate()
    {
        // The offscreen platform leaves a window inactive after a popup.
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    TFilterBracket &Root() { return *Panel->RootBracket(); }
    FilterRowControls &Controls(const TFilterRow &row) { return ControlsOf(*Panel, row); }
    ConditionControls &Cond(const TFilterRow &row)
    {
        return dynamic_cast<ConditionControls &>(Controls(row));
    }
    QWidget *Focus() const { return QApplication::focusWidget(); }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), Qt::Key(key), modifiers);
    }

    TOxDBStructure Structure;
    std::unique_ptr<QWidget> Window;
    QLineEdit *Before = nullptr; // Owned by Window.
    TOxQueryPanel *Panel = nullptr; // Owned by Window.
    QLineEdit *After = nullptr; // Owned by Window.
};

} // namespace tessera::testing
