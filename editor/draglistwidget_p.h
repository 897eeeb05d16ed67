#pragma once

#include <QListWidget>

namespace tessera {

// A list whose entries the user reorders by dragging. The list does not move
// anything itself: it reports the move, and the owner makes it in the list
// and in the model alike, so that positions in both stay the same.
class DragListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit DragListWidget(QWidget *parent = nullptr);

Q_SIGNALS:
    // The entry at position from was dropped on position to (DropTarget).
    void EntryDropped(int from, int to);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int m_dragged = -1; // Position of the entry being dragged, -1 when none.
};

} // namespace tessera
