#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

enum class RunFormat { Table, Csv, Tsv };

// Prints a result's rows as they come, in one of three forms:
// - Csv: RFC 4180: commas, CR LF line ends, fields holding a comma, a quote
//   or a line break in double quotes with quotes doubled.
// - Tsv: tabs and LF line ends; a tab, line break or backslash inside a value
//   is written as \t, \n, \r or \\, so that every row stays on one line.
// - Table: columns aligned for reading, as in Tsv one line a row. Widths are
//   measured on blocks of rows and only ever grow, so that memory stays flat
//   on long results: a value wider than anything before it pushes its line
//   out of line once.
// NULL prints as an empty field. Output is buffered and written in chunks.
class RowPrinter
{
public:
    static constexpr std::size_t TableBlockRows = 1000;

    RowPrinter(RunFormat format, std::FILE *out);
    RowPrinter(const RowPrinter &) = delete;
    RowPrinter &operator=(const RowPrinter &) = delete;

    // Right-aligned columns (numbers) in the table form.
    void Header(const std::vector<std::string> &names, const std::vector<bool> &rightAligned);
    // The text of the next value of the current row; the row ends after as
    // many values as the header has names.
    void Value(std::string_view text);
    // Writes what is buffered; false when writing failed.
    bool Finish();

private:
    static void AppendEscaped(std::string &out, std::string_view text);
    void WriteBlock();
    void Flush();

    RunFormat m_format;
    std::FILE *m_out;
    std::size_t m_columns = 0;
    std::size_t m_column = 0;
    std::vector<bool> m_rightAligned;
    std::string m_buffer;
    // Table form: the block of rows waiting for its widths, by row and column.
    std::vector<std::string> m_block;
    std::vector<std::size_t> m_widths;
    bool m_headerWritten = false;
    bool m_failed = false;
};

} // namespace tessera
