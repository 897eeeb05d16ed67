#pragma once

#include <tessera/textroutines.h>

#include <array>
#include <string>
#include <vector>

namespace tessera {

/// The cells of the structure editor's values grid, in which a list editor's
/// Items and Values are typed: three columns (0 the row number, 1 the item,
/// 2 the value), row 0 the header ("Items", "Values"), rows 1 up to the row
/// before the last the entries, and always one empty row at the end in which
/// a new entry is typed.
///
/// Column 0 always shows the row's position, the new-entry row included, also
/// after rows were deleted or moved: it carries no data.
///
/// Not supported: more or fewer than three columns; hidden rows.
class ValuesGrid
{
public:
    static constexpr int ColumnCount = 3; ///< Number, item, value.

    /// The header and one empty new-entry row.
    ValuesGrid();

    /// Number of rows, the header included (at least 2).
    int RowCount() const { return int(m_rows.size()); }
    /// The text of a cell; throws EListError outside the grid.
    const std::string &Cell(int column, int row) const;

    /// Back to the header and one empty row.
    void Clear();
    /// One entry per value, with the item at the same position (empty when
    /// Items is shorter), followed by the empty row.
    void Load(const StringList &items, const StringList &values);
    /// Items (column 1) and values (column 2) of the entry rows, in row order.
    void Entries(StringList &items, StringList &values) const;

    /// What an edit did to the rows.
    enum class EditEffect { None, RowAdded, RowRemoved };
    /// The text of a cell of column 1 or 2 changed while it is edited:
    /// typing into the last row opens a new empty row below it; emptying the
    /// last entry again removes the surplus empty row. Throws EListError for
    /// the header, column 0 or a row outside the grid.
    EditEffect SetEditText(int column, int row, const std::string &text);
    /// Ctrl+Delete on a row: an entry row is removed and the rows below move
    /// up; the header and the empty last row stay. Whether a row was removed.
    bool DeleteRow(int row);
    /// Moves an entry row to another entry position; the empty last row and
    /// the header never move. Whether anything moved.
    bool MoveRow(int from, int to);

private:
    using Row = std::array<std::string, ColumnCount>;
    void Renumber();
    std::vector<Row> m_rows;
};

} // namespace tessera
