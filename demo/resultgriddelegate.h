#pragma once

#include <QStyledItemDelegate>

#include <vector>

class QAbstractItemModel;
class QSqlRecord;

namespace tessera {

// Shows the rows of a result as a data grid does: numbers right-aligned and,
// in a column of decimals, every number with the column's scale, so that the
// decimal points line up. The scale is the one the engine declares for the
// column, or, where it declares none (SQLite), the most decimals among the
// rows fetched when the result opened.
class ResultGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works the scales out for a newly opened result: its rows and the
    // columns' types as the engine gave them.
    void MeasureColumns(const QAbstractItemModel &model, const QSqlRecord &record);
    // The column's scale; -1 for a column that is not decimal.
    int Scale(int column) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::vector<int> m_scales;
};

// The number of decimals a value is written with, 0 for whole numbers.
int DecimalsOf(double value);

} // namespace tessera
