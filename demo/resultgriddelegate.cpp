/*
 * Right-aligns numbers in a result grid and writes every value in a decimal column with one fixed
 * scale. MeasureColumns has to run when a result opens: it fills one scale per column from the
 * declared precision or from the fetched rows. While painting, initStyleOption reads that scale
 * through Scale and formats the value in the view's locale.
 */
#include "resultgriddelegate.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace tessera {

namespace {

// More rows would only cost time; the first screenfuls tell the scale.
constexpr int RowsMeasured = 256;
// Beyond this a double shows its binary rounding, not a scale.
constexpr int MaxScale = 6;

// Only integer and floating-point variants count; a string that holds digits is not a number here.
bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// Example: 2.5 is written "2.500000", the trailing zeros are stripped back to "2.5", and the
// result is 1. For 3.0 the scan stops on the point and gives 0. NaN and infinities also give 0.
int DecimalsOf(double value)
{
    if (!std::isfinite(value))
        return 0;
    const QString text = QString::number(value, 'f', MaxScale);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype last = text.size() - 1;
    while (last > point && text.at(last) == QLatin1Char('0'))
        --last;
    return int(last - point);
}

void ResultGridDelegate::MeasureColumns(const QAbstractItemModel &model, const QSqlRecord &record)
{
    // Every column starts at -1, meaning it is not decimal.
    m_scales.assign(std::size_t(record.count()), -1);
    const int rows = std::min(model.rowCount(), RowsMeasured);
    for (int column = 0; column < record.count(); ++column) {
        const QSqlField field = record.field(column);
        const int typeId = field.metaType().id();
        // Only floating, string or untyped columns are measured; integer columns keep -1.
        if (typeId != QMetaType::Double && typeId != QMetaType::Float
            && typeId != QMetaType::QString && typeId != QMetaType::UnknownType)
            continue;
        // A declared precision is used as it stands, capped at MaxScale, so those rows are not
        // scanned.
        if (typeId == QMetaType::Double && field.precision() > 0) {
            m_scales[std::size_t(column)] = std::min(field.precision(), MaxScale);
            continue;
        }
        int scale = -1;
        for (int row = 0; row < rows; ++row) {
            const QVariant value = model.data(model.index(row, column));
            // Only floating values count, so text cells in a string-typed column leave the scale
            // unchanged.
            if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                scale = std::max(scale, DecimalsOf(value.toDouble()));
        }
        // A column of whole numbers needs no decimals.
        m_scales[std::size_t(column)] = scale > 0 ? scale : -1;
    }
}

int ResultGridDelegate::Scale(int column) const
{
    // Columns outside the measured range, or any column before MeasureColumns has run, give -1.
    return column >= 0 && std::size_t(column) < m_scales.size() ? m_scales[std::size_t(column)]
                                                                : -1;
}

void ResultGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::DisplayRole);
    if (!IsNumber(value))
        return;
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // In a scale-2 column the integer 5 is written "5.00", with the locale's decimal separator.
    if (const int scale = Scale(index.column()); scale > 0)
        option->text = option->locale.toString(value.toDouble(), 'f', scale);
}

} // namespace tessera
