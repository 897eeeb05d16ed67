/*
 * Wraps a ValuesGrid as a Qt table model, shifting by one: model row r is grid row r+1, and model
 * column c is grid column c+1. Every edit goes through the grid's rules, with Qt's begin/end row
 * notices placed around the rows actually changing; Reset and Clear reset the whole model.
 * ValuesGridDelegate passes each keystroke of a line editor to SetEditText, so a new row appears
 * while the user types, and the commit through setData then finds the text already in place.
 */
#include "valuesgridmodel_p.h"

#include <tessera/errordisplay.h>
#include <tessera/qtstrings.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace tessera {

namespace {

// The words of the values grid's header row, which the plain-code grid keeps
// in English; listed for the translation tools.
[[maybe_unused]] const char *const GridHeaders[] = {
    QT_TRANSLATE_NOOP("tessera::ValuesGrid", "Items"),
    QT_TRANSLATE_NOOP("tessera::ValuesGrid", "Values"),
};

} // namespace

ValuesGridModel::ValuesGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ValuesGridModel::Reset(const StringList &items, const StringList &values)
{
    beginResetModel();
    m_grid.Load(items, values);
    endResetModel();
}

void ValuesGridModel::Clear()
{
    beginResetModel();
    m_grid.Clear();
    endResetModel();
}

void ValuesGridModel::SetEditText(const QModelIndex &index, const QString &text)
{
    if (!index.isValid())
        return;
    // Model row 0 is grid row 1, the first entry.
    const int row = index.row() + 1;
    const int lastBefore = m_grid.RowCount() - 1;
    const std::string value = ToStdString(text);
    // The rows change after the text is in: announce them around the rule.
    if (row == lastBefore && !value.empty()) {
        // The grid's new row is lastBefore+1, which is model row lastBefore. With a grid of 3
        // rows, editing model row 1 inserts model row 2.
        beginInsertRows({}, lastBefore, lastBefore);
        m_grid.SetEditText(index.column() + 1, row, value);
        endInsertRows();
    } else {
        // The grid only tells whether it removed a row after doing so, so it runs on a copy first.
        // That lets beginRemoveRows be announced before the change becomes visible, and a throwing
        // edit leaves m_grid untouched.
        ValuesGrid probe = m_grid;
        if (probe.SetEditText(index.column() + 1, row, value)
            == ValuesGrid::EditEffect::RowRemoved) {
            // The grid pops its last row, grid row lastBefore, which is model row lastBefore-1.
            beginRemoveRows({}, lastBefore - 1, lastBefore - 1);
            m_grid = std::move(probe);
            endRemoveRows();
        } else {
            m_grid = std::move(probe);
        }
    }
    Q_EMIT dataChanged(index, index);
    // Row numbers in the vertical header may have shifted.
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

bool ValuesGridModel::DeleteRow(int row)
{
    const int gridRow = row + 1;
    // This is the grid's own range check, so no begin/end notice is sent for a row the grid would
    // refuse.
    if (gridRow < 1 || gridRow >= m_grid.RowCount() - 1 || m_grid.RowCount() <= 2)
        return false;
    beginRemoveRows({}, row, row);
    m_grid.DeleteRow(gridRow);
    endRemoveRows();
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    return true;
}

bool ValuesGridModel::MoveRow(int from, int to)
{
    // The move is tried on a copy so that Qt is told only about a move the grid accepts.
    ValuesGrid moved = m_grid;
    if (!moved.MoveRow(from + 1, to + 1))
        return false;
    // Qt counts the destination before the move's removal.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return false;
    m_grid = std::move(moved);
    endMoveRows();
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    return true;
}

int ValuesGridModel::rowCount(const QModelIndex &parent) const
{
    // The header row is left out; the new-entry row counts.
    return parent.isValid() ? 0 : m_grid.RowCount() - 1;
}

int ValuesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ValuesGrid::ColumnCount - 1;
}

QVariant ValuesGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Cell throws EListError for an index outside the grid.
    return ToQString(m_grid.Cell(index.column() + 1, index.row() + 1));
}

bool ValuesGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // When the keystrokes were already forwarded, the commit carries the same text and changes
    // nothing.
    if (data(index, Qt::EditRole).toString() == value.toString())
        return true;
    SetEditText(index, value.toString());
    return true;
}

QVariant ValuesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        // The header row holds the grid's own English words (GridHeaders).
        return QCoreApplication::translate("tessera::ValuesGrid",
                                           m_grid.Cell(section + 1, 0).c_str());
    }
    if (section < 0 || section >= rowCount())
        return {};
    return ToQString(m_grid.Cell(0, section + 1));
}

Qt::ItemFlags ValuesGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell can be edited, the new-entry row included.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QWidget *ValuesGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    // Only line editors forward keystrokes; other editors rely on setData at commit.
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Null when the index belongs to another model; the lambda checks for this.
        auto *model = qobject_cast<ValuesGridModel *>(
            const_cast<QAbstractItemModel *>(index.model()));
        // The persistent index follows the cell while rows are added, removed or moved with the
        // editor open.
        const QPersistentModelIndex cell(index);
        // textEdited fires only on user typing, not on setText, and the connection ends with the
        // editor.
        connect(line, &QLineEdit::textEdited, line, [model, cell](const QString &text) {
            if (model && cell.isValid())
                CatchErrors([&] { model->SetEditText(cell, text); });
        });
    }
    return editor;
}

} // namespace tessera
