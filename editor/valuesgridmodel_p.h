#pragma once

#include "valuesgrid_p.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace tessera {

// The values grid as a table model: the grid's columns 1 and 2 are the
// model's columns 0 and 1, its header row the horizontal header and its
// number column the vertical header, so that the view shows exactly the
// grid's cells.
class ValuesGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ValuesGridModel(QObject *parent = nullptr);

    ValuesGrid &Grid() { return m_grid; }
    const ValuesGrid &Grid() const { return m_grid; }
    // Everything the grid shows changed.
    void Reset(const StringList &items, const StringList &values);
    void Clear();

    // The grid's rules on a model index.
    void SetEditText(const QModelIndex &index, const QString &text);
    bool DeleteRow(int row);
    bool MoveRow(int from, int to);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ValuesGrid m_grid;
};

// Hands every keystroke of a cell's editor to the model, as the grid's rule
// wants: a new row opens as soon as the first character is typed.
class ValuesGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

} // namespace tessera
