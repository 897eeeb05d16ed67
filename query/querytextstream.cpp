#include "querytextstream_p.h"

#include <tessera/exceptions.h>
#include <tessera/querymodel.h>
#include "querysections_p.h"

namespace tessera {

QueryTextStream::QueryTextStream(QueryModel &model, const StringList &titles)
    : m_model(model)
    , m_titles(titles)
{ }

QueryTextStream::~QueryTextStream() = default;

void QueryTextStream::Line(std::string_view line)
{
    if (m_whole)
        return;
    ++m_lineCount;
    // Most lines are keys: a first character that is neither "[" nor
    // trimmed away settles it without trimming the line.
    if (!line.empty() && (line.front() == '[' || static_cast<unsigned char>(line.front()) <= 32)) {
        const std::string_view trimmed = TrimmedView(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            Header(trimmed);
            return;
        }
    }
    switch (m_kind) {
    case Kind::Named:
        m_named.back().second.emplace_back(line);
        break;
    case Kind::Row:
        RowLine(line);
        break;
    case Kind::None:
    case Kind::Skipped:
        break;
    }
}

void QueryTextStream::Header(std::string_view trimmed)
{
    if (m_kind == Kind::Row)
        CloseRow();
    m_kind = Kind::Skipped;
    // A header that does not end with "]" matches no name but still ends a section.
    if (trimmed.size() < 2 || trimmed.back() != ']')
        return;
    const std::string_view name = trimmed.substr(1, trimmed.size() - 2);
    QuerySections::Section row;
    if (QuerySections::ReadRowName(name, row)) {
        RowHeader(name, row.RowParent, row.RowNumber, row.RowDepth);
        return;
    }
    // The first section of a name is the one read.
    if (!m_namedNames.emplace(name).second)
        return;
    if (name == "Row") {
        // The rows read with the head as it stands, so it must be whole by
        // now: a later head section would change how they read (one of a
        // name already seen is passed over).
        if ((m_model.SaveTitles && !HasNamed("Titles")) || !HasNamed("Main")) {
            m_whole = true;
            return;
        }
        m_levels.push_back(Level { std::string(name) });
        StartRow(0, 0);
        try {
            StartRows();
        } catch (...) {
            Fail();
        }
        return;
    }
    m_named.emplace_back(std::string(name), StringList());
    m_kind = Kind::Named;
}

// Linked as the section index links a text in tree order: the parent is the
// last row section one level up, and numbers below a bracket ascend. Any
// other order goes to the index.
void QueryTextStream::RowHeader(std::string_view name, std::string_view parent, int number,
                                int depth)
{
    if (m_levels.empty() || std::size_t(depth) > m_levels.size()) {
        m_whole = true;
        return;
    }
    Level &up = m_levels[std::size_t(depth) - 1];
    if ((depth != 1 && up.Name != parent) || up.LastChild >= number) {
        m_whole = true;
        return;
    }
    up.LastChild = number;
    m_levels.resize(std::size_t(depth) + 1);
    Level &level = m_levels.back();
    level.Name.assign(name);
    level.LastChild = 0;
    level.Bracket = nullptr;
    level.RowCount = 0;
    StartRow(depth, number);
}

void QueryTextStream::StartRow(int depth, int number)
{
    m_kind = Kind::Row;
    m_rowDepth = depth;
    m_rowNumber = number;
    m_rowLines = 0;
    m_lastBlank = false;
    m_missing = RowKeys.size();
    m_nextKey = 0;
    m_found.fill(false);
}

// The first line of each key counts, its letter case aside. The keys hold
// no "=", so a line's key is the text before its first "=".
void QueryTextStream::RowLine(std::string_view line)
{
    ++m_rowLines;
    m_lastBlank = TrimmedView(line).empty();
    if (m_missing == 0)
        return;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, eq);
    // Written texts hold the keys in this order: the one after the last
    // found is tried first.
    for (std::size_t tried = 0; tried < RowKeys.size(); ++tried) {
        const std::size_t k = m_nextKey;
        m_nextKey = m_nextKey + 1 == RowKeys.size() ? 0 : m_nextKey + 1;
        if (m_found[k] || key.size() != RowKeys[k].size())
            continue;
        if (key == RowKeys[k] || SameText(key, RowKeys[k])) {
            m_found[k] = true;
            m_values[k].assign(line.substr(eq + 1));
            --m_missing;
            return;
        }
    }
}

void QueryTextStream::CloseRow()
{
    m_kind = Kind::Skipped;
    Level &level = m_levels[std::size_t(m_rowDepth)];
    // One trailing blank line is not part of a section.
    const bool empty = m_rowLines == 0 || (m_rowLines == 1 && m_lastBlank);
    if (m_error || !m_top || empty)
        return;
    TFilterBracket *target = nullptr;
    if (m_rowDepth > 0) {
        const Level &up = m_levels[std::size_t(m_rowDepth) - 1];
        if (!up.Bracket || m_rowNumber > up.RowCount)
            return;
        target = up.Bracket;
    } else {
        m_hasTop = true;
    }
    RowValues values;
    for (std::size_t k = 0; k < RowKeys.size(); ++k)
        values[k] = m_found[k] ? std::string_view(m_values[k]) : std::string_view();
    try {
        level.Bracket
            = m_builder->Add(values, level.Name, target, *m_top, m_rowDepth, level.RowCount);
    } catch (...) {
        Fail();
    }
}

bool QueryTextStream::HasNamed(const std::string &name) const
{
    return m_namedNames.count(name) != 0;
}

// The head, checked and made ready for the rows as the whole-text reader
// does before it reads them.
void QueryTextStream::StartRows()
{
    const StringList text = NamedText();
    const LineViews lines(text.begin(), text.end());
    m_head = ReadQueryHead(QuerySections(lines), m_titles, m_model.SaveTitles);
    if (m_head->Titles[0].find('@') == std::string::npos)
        throw Exception("Invalid filter title");
    m_top = std::make_unique<TFilterBracket>(&m_model, m_head->Titles[1]);
    m_builder.emplace(m_model, m_head->Titles[1], m_head->Version >= 1.2);
}

void QueryTextStream::Fail()
{
    if (!m_error)
        m_error = std::current_exception();
}

StringList QueryTextStream::NamedText() const
{
    StringList text;
    for (const auto &[name, lines] : m_named) {
        text.push_back("[" + name + "]");
        text.insert(text.end(), lines.begin(), lines.end());
    }
    return text;
}

std::optional<QueryTextStream::Result> QueryTextStream::Finish()
{
    if (m_kind == Kind::Row)
        CloseRow();
    m_kind = Kind::Skipped;
    if (m_whole)
        return std::nullopt;
    if (m_levels.empty() && !m_error) {
        try {
            StartRows();
        } catch (...) {
            Fail();
        }
    }
    const StringList text = NamedText();
    const LineViews lines(text.begin(), text.end());
    const QuerySections index(lines);
    std::optional<StringList> resultFields = ResultFieldSections(index, m_lineCount);
    if (!resultFields)
        return std::nullopt;
    if (m_error)
        std::rethrow_exception(m_error);
    // Sections after the rows may still add to the head (a description).
    Result result { ReadQueryHead(index, m_titles, m_model.SaveTitles), std::move(m_top),
                    m_hasTop, std::move(*resultFields) };
    return result;
}

} // namespace tessera
