/*
 * Makes a list the user reorders by dragging its own entries. startDrag records the dragged row,
 * and a drop in the same list turns the mouse position into a row through DropTarget and emits
 * EntryDropped instead of moving anything.
 */
#include "draglistwidget_p.h"

#include "editorrules_p.h"

#include <QDropEvent>

namespace tessera {

DragListWidget::DragListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DragListWidget::startDrag(Qt::DropActions supportedActions)
{
    m_dragged = currentRow();
    QListWidget::startDrag(supportedActions);
    // The base startDrag returns only after the drag ends, so the drop has already read the row;
    // the reset makes later drops from elsewhere ignored.
    m_dragged = -1;
}

void DragListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void DragListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void DragListWidget::dropEvent(QDropEvent *event)
{
    // Only an entry of this very list moves; the item view would otherwise
    // insert the dragged data as new entries.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() != this || m_dragged < 0)
        return;
    const QModelIndex under = indexAt(event->position().toPoint());
    // Example: with 5 entries, a drop below the last finds no index, passes -1 and targets row 4.
    const int to = DropTarget(under.isValid() ? under.row() : -1, count());
    if (to >= 0 && to != m_dragged)
        Q_EMIT EntryDropped(m_dragged, to);
}

} // namespace tessera
