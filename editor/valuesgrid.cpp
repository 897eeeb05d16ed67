/*
 * Keeps the values grid's cells as rows of three strings. Every change goes through Clear, Load,
 * SetEditText, DeleteRow or MoveRow, and each one leaves the header at row 0 and one new-entry row
 * at the end. Renumber rewrites column 0 after any change that shifts rows.
 */
#include "valuesgrid_p.h"

#include <tessera/exceptions.h>

namespace tessera {

ValuesGrid::ValuesGrid()
{
    Clear();
}

const std::string &ValuesGrid::Cell(int column, int row) const
{
    // Cell accepts the header row and the number column, while SetEditText does not.
    if (row < 0 || row >= RowCount())
        throw EListError(row);
    if (column < 0 || column >= ColumnCount)
        throw EListError(column);
    return m_rows[std::size_t(row)][std::size_t(column)];
}

void ValuesGrid::Clear()
{
    // The header plus the new-entry row; the header's column 0 stays empty because Renumber starts
    // at row 1.
    m_rows.assign(2, Row());
    m_rows[0][1] = "Items";
    m_rows[0][2] = "Values";
    Renumber();
}

void ValuesGrid::Load(const StringList &items, const StringList &values)
{
    Clear();
    // Entry rows go in before the empty last row. Items beyond the number of values are dropped: 3
    // items and 2 values give the header, two entries and the empty row.
    m_rows.insert(m_rows.begin() + 1, values.size(), Row());
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_rows[i + 1][1] = i < items.size() ? items[i] : std::string();
        m_rows[i + 1][2] = values[i];
    }
    Renumber();
}

void ValuesGrid::Entries(StringList &items, StringList &values) const
{
    items.clear();
    values.clear();
    for (int row = 1; row < RowCount() - 1; ++row) {
        items.push_back(m_rows[std::size_t(row)][1]);
        values.push_back(m_rows[std::size_t(row)][2]);
    }
}

ValuesGrid::EditEffect ValuesGrid::SetEditText(int column, int row, const std::string &text)
{
    if (row < 1 || row >= RowCount())
        throw EListError(row);
    if (column < 1 || column >= ColumnCount)
        throw EListError(column);
    m_rows[std::size_t(row)][std::size_t(column)] = text;
    const int last = RowCount() - 1;
    // Example: rows are the header, entry 1 and empty row 2; typing "a" into row 2 appends row 3,
    // which is numbered 3.
    if (row == last && !text.empty()) {
        m_rows.emplace_back();
        Renumber();
        return EditEffect::RowAdded;
    }
    const auto empty = [this](int r) {
        return m_rows[std::size_t(r)][1].empty() && m_rows[std::size_t(r)][2].empty();
    };
    // Example: the header, 1 "a", and empty row 2. Clearing row 1 pops row 2, and row 1 becomes
    // the new-entry row. The numbers left are unchanged, so no Renumber is needed.
    if (row == last - 1 && empty(row) && empty(last)) {
        m_rows.pop_back();
        return EditEffect::RowRemoved;
    }
    return EditEffect::None;
}

bool ValuesGrid::DeleteRow(int row)
{
    if (RowCount() <= 2 || row < 1 || row >= RowCount() - 1)
        return false;
    m_rows.erase(m_rows.begin() + row);
    Renumber();
    return true;
}

bool ValuesGrid::MoveRow(int from, int to)
{
    const int last = RowCount() - 1;
    if (from < 1 || from >= last || to < 1 || to >= last || from == to)
        return false;
    Row moved = std::move(m_rows[std::size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    // The insert happens after the erase, so `to` is the final position: [H,a,b,c,empty] moving 1
    // to 3 gives [H,b,c,a,empty].
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    Renumber();
    return true;
}

void ValuesGrid::Renumber()
{
    // Starting at row 1 keeps the header's number cell empty.
    for (int row = 1; row < RowCount(); ++row)
        m_rows[std::size_t(row)][0] = std::to_string(row);
}

} // namespace tessera
