/*
 * Checks ValuesGrid, the model behind an editor for item captions and their values. Row 0 is a
 * header, column 0 numbers the rows, columns 1 and 2 hold an item and its value, and the last row
 * is always empty and ready for input. SetEditText handles single cell edits and reports whether a
 * row was added or removed. Load, Entries, DeleteRow and MoveRow work on whole entries and keep
 * the empty last row and the numbering in step.
 */
#include <tessera/exceptions.h>
#include "valuesgrid_p.h"

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

// Every cell, row by row, columns joined by "|".
std::vector<std::string> Cells(const ValuesGrid &grid)
{
    std::vector<std::string> rows;
    // Cell takes the column first and the row second.
    for (int row = 0; row < grid.RowCount(); ++row)
        rows.push_back(grid.Cell(0, row) + "|" + grid.Cell(1, row) + "|" + grid.Cell(2, row));
    return rows;
}

using Rows = std::vector<std::string>;

TEST(ValuesGrid, StartsWithTheHeaderAndOneNumberedEmptyRow)
{
    const ValuesGrid grid;
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1||" }));
}

TEST(ValuesGrid, TypingIntoTheLastRowOpensANumberedRowAndEmptyingItRemovesItAgain)
{
    ValuesGrid grid;
    // SetEditText takes column, row and text. Typing into the empty last row turns it into an
    // entry and appends a new empty row, numbered 2.
    EXPECT_EQ(grid.SetEditText(1, 1, "V"), ValuesGrid::EditEffect::RowAdded);
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1|V|", "2||" }));
    // Further keystrokes in the same row add nothing.
    EXPECT_EQ(grid.SetEditText(1, 1, "Vi"), ValuesGrid::EditEffect::None);
    EXPECT_EQ(grid.SetEditText(2, 1, "Visa"), ValuesGrid::EditEffect::None);
    EXPECT_EQ(grid.RowCount(), 3);
    // One cell emptied is not enough: the entry still has its value.
    EXPECT_EQ(grid.SetEditText(1, 1, ""), ValuesGrid::EditEffect::None);
    // Once both cells of the last entry are empty, that row is removed and the grid is back to one
    // empty row.
    EXPECT_EQ(grid.SetEditText(2, 1, ""), ValuesGrid::EditEffect::RowRemoved);
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1||" }));
}

TEST(ValuesGrid, EmptyingAnEntryAboveTheLastOneKeepsItsRow)
{
    ValuesGrid grid;
    grid.Load({ "a", "b" }, { "1", "2" });
    // Row 1 is not the last entry, so emptying both of its cells leaves an empty row in the middle
    // instead of removing it.
    grid.SetEditText(1, 1, "");
    EXPECT_EQ(grid.SetEditText(2, 1, ""), ValuesGrid::EditEffect::None);
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1||", "2|b|2", "3||" }));
}

TEST(ValuesGrid, LoadsOneEntryPerValueAndReadsTheEntriesBack)
{
    ValuesGrid grid;
    // Items shorter than Values: the missing captions are empty.
    grid.Load({ "Visa" }, { "Visa", "AmEx" });
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1|Visa|Visa", "2||AmEx", "3||" }));
    // Entries replaces what the lists held, so "stale" is gone, and the second item reads as
    // empty.
    StringList items { "stale" }, values;
    grid.Entries(items, values);
    EXPECT_EQ(items, (StringList { "Visa", "" }));
    EXPECT_EQ(values, (StringList { "Visa", "AmEx" }));
}

TEST(ValuesGrid, DeletingRowsMovesTheRestUpAndKeepsTheEmptyRow)
{
    ValuesGrid grid;
    grid.Load({ "a", "b", "c" }, { "1", "2", "3" });
    // DeleteRow counts the header as row 0, so row 2 is entry b.
    EXPECT_TRUE(grid.DeleteRow(2));
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1|a|1", "2|c|3", "3||" }));
    // The header, the empty last row and rows outside the grid stay.
    for (int row : { 0, 3, 4, -1 })
        EXPECT_FALSE(grid.DeleteRow(row)) << row;
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST(ValuesGrid, DeletingOnAGridWithoutEntriesDoesNothing)
{
    ValuesGrid grid;
    EXPECT_FALSE(grid.DeleteRow(1));
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1||" }));
}

TEST(ValuesGrid, MovesEntriesButNeverTheEmptyRowAndRenumbers)
{
    ValuesGrid grid;
    grid.Load({ "a", "b", "c" }, { "1", "2", "3" });
    // MoveRow(3, 1) moves entry c to the top and shifts a and b down. Neither the empty row 4 nor
    // the header can be a source or a target.
    EXPECT_TRUE(grid.MoveRow(3, 1));
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1|c|3", "2|a|1", "3|b|2", "4||" }));
    EXPECT_FALSE(grid.MoveRow(4, 1));
    EXPECT_FALSE(grid.MoveRow(1, 4));
    EXPECT_FALSE(grid.MoveRow(0, 2));
}

TEST(ValuesGrid, EditsOutsideTheEntryColumnsAreRefused)
{
    ValuesGrid grid;
    // Column 0 holds row numbers and row 0 holds the header, so edits there throw EListError, as
    // do edits past column 2, and the grid is left unchanged.
    EXPECT_THROW(grid.SetEditText(0, 1, "9"), EListError);
    EXPECT_THROW(grid.SetEditText(1, 0, "Header"), EListError);
    EXPECT_THROW(grid.SetEditText(1, 2, "x"), EListError);
    EXPECT_EQ(Cells(grid), (Rows { "|Items|Values", "1||" }));
}

} // namespace
} // namespace tessera::testing
