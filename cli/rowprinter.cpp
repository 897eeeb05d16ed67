/*
 * Formats result rows as CSV, TSV or an aligned table, buffering the text and writing it once
 * about 64 KiB has gathered. CSV and TSV rows are written straight into the buffer, value by
 * value. Table cells are kept in a block until it holds the header plus TableBlockRows rows;
 * WriteBlock then widens the column widths and writes the block. Header must come first to set the
 * column count, and Finish writes the last partial block and the buffer.
 */
#include "rowprinter.h"

#include <tessera/valuetext.h>

#include <algorithm>

namespace tessera {

namespace {

// Buffer size at which a flush is made; the constructor reserves a little more, so the one line
// that crosses the mark fits without reallocating.
constexpr std::size_t FlushSize = 1 << 16;

// Columns a text takes on a terminal, taking every character as one column.
std::size_t DisplayWidth(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes,
        // counts as one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

RowPrinter::RowPrinter(RunFormat format, std::FILE *out)
    : m_format(format)
    , m_out(out)
{
    m_buffer.reserve(FlushSize + 4096);
}

void RowPrinter::Header(const std::vector<std::string> &names,
                        const std::vector<bool> &rightAligned)
{
    m_columns = names.size();
    m_rightAligned = rightAligned;
    // Missing alignment entries default to left; extra ones are dropped.
    m_rightAligned.resize(m_columns, false);
    m_widths.assign(m_columns, 0);
    for (const std::string &name : names)
        Value(name);
}

void RowPrinter::Value(std::string_view text)
{
    switch (m_format) {
    case RunFormat::Csv:
        if (m_column > 0)
            m_buffer += ',';
        AppendCsvField(m_buffer, text);
        break;
    case RunFormat::Tsv:
        if (m_column > 0)
            m_buffer += '\t';
        AppendEscaped(m_buffer, text);
        break;
    case RunFormat::Table:
        AppendEscaped(m_block.emplace_back(), text);
        break;
    }
    // A row ends after as many values as there are columns; m_column then goes back to 0.
    if (++m_column < m_columns)
        return;
    m_column = 0;
    if (m_format == RunFormat::Table) {
        // With 3 columns a block is written at 3003 cells: in the first block that is the header
        // plus 1000 rows, and in later blocks 1001 rows.
        if (m_block.size() >= (TableBlockRows + 1) * m_columns)
            WriteBlock();
        return;
    }
    m_buffer += m_format == RunFormat::Csv ? "\r\n" : "\n";
    if (m_buffer.size() >= FlushSize)
        Flush();
}

void RowPrinter::AppendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

void RowPrinter::WriteBlock()
{
    for (std::size_t i = 0; i < m_block.size(); ++i) {
        // Cells lie row after row, so i % m_columns is the column; widths only grow from block to
        // block.
        std::size_t &width = m_widths[i % m_columns];
        width = std::max(width, DisplayWidth(m_block[i]));
    }
    const auto writeRow = [&](std::size_t first) {
        for (std::size_t c = 0; c < m_columns; ++c) {
            const std::string &cell = m_block[first + c];
            // The min keeps the unsigned subtraction from wrapping if a cell is wider than its
            // column's width.
            const std::size_t pad = m_widths[c] - std::min(m_widths[c], DisplayWidth(cell));
            if (c > 0)
                m_buffer += " | ";
            if (m_rightAligned[c])
                m_buffer.append(pad, ' ');
            m_buffer += cell;
            // The last left-aligned column gets no padding, so lines carry no trailing spaces.
            if (!m_rightAligned[c] && c + 1 < m_columns)
                m_buffer.append(pad, ' ');
        }
        m_buffer += '\n';
        if (m_buffer.size() >= FlushSize)
            Flush();
    };
    std::size_t row = 0;
    // Header and dash rule go out with the first block only, using that block's widths; row then
    // skips the header cells.
    if (!m_headerWritten && m_columns > 0) {
        writeRow(0);
        for (std::size_t c = 0; c < m_columns; ++c) {
            if (c > 0)
                m_buffer += "-+-";
            m_buffer.append(m_widths[c], '-');
        }
        m_buffer += '\n';
        row = m_columns;
    }
    m_headerWritten = true;
    for (; row + m_columns <= m_block.size(); row += m_columns)
        writeRow(row);
    m_block.clear();
}

void RowPrinter::Flush()
{
    // A short write sets m_failed, which stays set; the buffer is cleared either way.
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

bool RowPrinter::Finish()
{
    if (m_format == RunFormat::Table)
        WriteBlock();
    Flush();
    // Reports a failure from any earlier chunk as well as from the final flush.
    return std::fflush(m_out) == 0 && !m_failed;
}

} // namespace tessera
