/*
 * Turns the result fields and result tables into SQL text: a Select line, From lines with JOIN or
 * comma entries, a Where part, then Group By and Order By. WriteSQL is the single writer, and
 * callers receive lines through a callback. WriteSQLLines collects those lines into SQLLines, and
 * GetSQL and GetShownSQL choose which condition lines it uses. The first result table is written
 * after From; every later entry needs the link that joins it in. A null dialect or locale falls
 * back to the standard one.
 */
#include <tessera/queryresult.h>
#include "wheretext_p.h"

#include <tessera/formulacheck.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/fieldtypes.h>

namespace tessera {

namespace {

// Maps link types 0 to 3 to a join keyword; any other value throws an exception naming both
// tables.
const char *JoinWord(const TDSLink &link)
{
    static constexpr std::array<const char *, 4> words { "INNER", "LEFT", "RIGHT", "FULL" };
    if (link.LinkType >= words.size())
        throw Exception("Link " + link.Table1->TableName() + "-" + link.Table2->TableName()
                        + " has the unknown link type " + std::to_string(link.LinkType));
    return words[link.LinkType];
}

// Every table entry after the first must carry a link, or the statement cannot be written.
const TDSLink &LinkOf(const TResultTable &entry)
{
    if (!entry.Link)
        throw Exception("Result table " + entry.Table->TableName() + " has no link");
    return *entry.Link;
}

} // namespace

TQueryResult::TQueryResult()
    : m_rFields(this)
    , m_dialect(SqlDialect::Standard())
    , m_locale(std::make_shared<const IsoLocale>())
    , m_allowedFunctions(BuiltInFunctions())
{ }

TQueryResult::~TQueryResult() = default;

void TQueryResult::SetDialect(std::shared_ptr<const SqlDialect> dialect)
{
    m_dialect = dialect ? std::move(dialect) : SqlDialect::Standard();
}

void TQueryResult::SetLocale(std::shared_ptr<const LocaleServices> locale)
{
    m_locale = locale ? std::move(locale) : std::make_shared<const IsoLocale>();
}

void TQueryResult::AllowFunction(const std::string &name)
{
    if (std::none_of(m_allowedFunctions.begin(), m_allowedFunctions.end(),
                     [&name](const std::string &allowed) { return SameText(allowed, name); }))
        m_allowedFunctions.push_back(name);
}

// Acts only when AsciiRFields is set. A field whose name holds any byte of 128 or above is renamed
// C plus its 1-based position, so the third field becomes C3.
void TQueryResult::RenameNonAsciiFields()
{
    if (!AsciiRFields)
        return;
    for (int i = 0; i < m_rFields.Count(); ++i) {
        TResultField &field = *m_rFields.Items(i);
        for (char c : field.Name()) {
            if (static_cast<unsigned char>(c) >= 128) {
                field.SetName("C" + std::to_string(i + 1));
                break;
            }
        }
    }
}

std::string TQueryResult::GetSelectLine()
{
    RenameNonAsciiFields();
    // With no result fields, every column is selected.
    if (m_rFields.Count() == 0)
        return "Select *";
    std::string line = "Select ";
    for (int i = 0; i < m_rFields.Count(); ++i) {
        if (i > 0)
            line += ", ";
        line += m_rFields.Items(i)->GetSelectItem();
    }
    return line;
}

// Returns true for each entry written as a comma and false for each written as a JOIN. Entry 0 is
// always false. Inner links start as commas, and the loop below repeats until a pass changes
// nothing; each change turns a true into false, so it ends.
std::vector<bool> TQueryResult::CommaEntries() const
{
    const int count = m_rTables.Count();
    std::vector<bool> comma(size_t(std::max(count, 0)), false);
    for (int i = 1; i < count; ++i)
        comma[size_t(i)] = LinkOf(*m_rTables.Items(i)).LinkType == ltInner;
    // A JOIN binds tighter than a comma, so its ON sees only the tables since
    // the last comma: "From ORDERS O, EMPLOYEE E LEFT JOIN CUSTOMER C ON
    // C.CustNo=O.CustNo" is refused by PostgreSQL and MariaDB. Where a JOIN's
    // other table lies before that comma, the comma entries in between are
    // written as INNER JOINs instead; the rows are the same.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 1; i < count; ++i) {
            if (comma[size_t(i)])
                continue;
            const TResultTable &entry = *m_rTables.Items(i);
            const TDSLink &link = LinkOf(entry);
            // The table on the far side of this entry's link.
            const TDSTable *other = link.Table1 == entry.Table ? link.Table2 : link.Table1;
            const int otherIndex = m_rTables.IndexOfTable(other);
            int segmentStart = i;
            // Walks back to the comma entry that opens this entry's segment, or to entry 0.
            while (segmentStart > 0 && !comma[size_t(segmentStart)])
                --segmentStart;
            // Example: O first, E inner (a comma), C with a left link to O. For C the segment
            // starts at E (index 1) and O lies at 0, before it, so E becomes a JOIN and the pass
            // repeats.
            if (otherIndex >= 0 && otherIndex < segmentStart) {
                comma[size_t(segmentStart)] = false;
                changed = true;
            }
        }
    }
    return comma;
}

// Rebuilds FromLines and CommaJoins on each call. The new joins style writes every later table as
// a JOIN, and later lines are indented five spaces.
const StringList &TQueryResult::GetFromLines()
{
    CommaJoins = false;
    FromLines.clear();
    if (m_rTables.Count() == 0)
        throw Exception("Main table must be set");
    const std::vector<bool> comma
        = NewJoinsStyle ? std::vector<bool>(size_t(m_rTables.Count()), false) : CommaEntries();
    FromLines.push_back("From " + m_dialect->TableText(*m_rTables.Items(0)->Table));
    for (int i = 1; i < m_rTables.Count(); ++i) {
        const TResultTable &entry = *m_rTables.Items(i);
        const TDSLink &link = LinkOf(entry);
        if (!comma[size_t(i)]) {
            FromLines.push_back(std::string("     ") + JoinWord(link) + " JOIN "
                                + m_dialect->TableText(*entry.Table) + " ON " + link.JoinText());
        } else {
            // A comma entry ends the previous line with ", " and sets CommaJoins, which tells
            // WriteSQL that the link conditions belong in Where.
            FromLines.back() += ", ";
            FromLines.push_back("     " + m_dialect->TableText(*entry.Table));
            CommaJoins = true;
        }
    }
    return FromLines;
}

// Writes each comma entry's join text as a Where line, chaining the lines with " and". Returns
// whether any line was written.
bool TQueryResult::AddLinkConditions(StringList &lines) const
{
    const std::vector<bool> comma = CommaEntries();
    bool added = false;
    for (int i = 1; i < m_rTables.Count(); ++i) {
        if (!comma[size_t(i)])
            continue;
        const TDSLink &link = LinkOf(*m_rTables.Items(i));
        if (added)
            lines.back() += " and";
        lines.push_back("   " + link.JoinText());
        added = true;
    }
    return added;
}

const StringList &TQueryResult::GetSQL()
{
    return WriteSQLLines(WhereLines);
}

const StringList &TQueryResult::GetShownSQL()
{
    // Without a bound value the lines that run are already the shown ones.
    return WriteSQLLines(Parameters.empty() ? WhereLines : ShownWhereLines);
}

// count tracks the lines written; the resize drops lines left over from a longer previous
// statement.
const StringList &TQueryResult::WriteSQLLines(const StringList &whereLines)
{
    // The lines overwrite those of the previous statement in place: asking for
    // the statement after every build then reuses the strings' storage instead
    // of freeing and allocating every condition line again.
    std::size_t count = 0;
    WriteSQL(
        [this, &count](std::string_view head, std::string_view tail) {
            if (count == SQLLines.size())
                SQLLines.emplace_back();
            std::string &line = SQLLines[count++];
            line.assign(head);
            line.append(tail);
        },
        nullptr, whereLines);
    SQLLines.resize(count);
    return SQLLines;
}

void TQueryResult::WriteSQL(
    const std::function<void(std::string_view head, std::string_view tail)> &line)
{
    WriteSQL(line, nullptr, WhereLines);
}

// When where is given, its Text is cut at the offsets in Ends, each offset closing one line;
// otherwise whereLines are written as they are.
void TQueryResult::WriteSQL(
    const std::function<void(std::string_view head, std::string_view tail)> &line,
    const WhereText *where, const StringList &whereLines)
{
    if (m_rTables.Count() == 0)
        throw Exception("Main table must be set");
    RenameNonAsciiFields();
    // A query text from elsewhere must not carry a statement of its own into the SQL.
    for (int i = 0; i < m_rFields.Count(); ++i) {
        const TResultField &field = *m_rFields.Items(i);
        // A formula or name that fails its check throws here, before any line is written.
        CheckFormula(field.Formula, field.MessageCaption(i), m_allowedFunctions);
        CheckResultFieldName(field.Name());
    }

    // Everything but the condition lines is made before the first line goes
    // out, so a failure writes nothing.
    const std::string selectLine = GetSelectLine();
    const StringList &fromLines = GetFromLines();
    StringList joins;
    const bool anyWhereLine = where ? !where->Ends.empty() : !whereLines.empty();
    // Where appears when old-style comma joins need their link conditions or when there are
    // condition lines. The last link condition gets " and" only when condition lines follow it.
    const bool hasWhere = (!NewJoinsStyle && CommaJoins) || anyWhereLine;
    if (hasWhere && !NewJoinsStyle && AddLinkConditions(joins) && anyWhereLine)
        joins.back() += " and";

    line(selectLine, {});
    for (const std::string &from : fromLines)
        line(from, {});
    if (hasWhere) {
        line("Where ", {});
        for (const std::string &join : joins)
            line(join, {});
        if (where) {
            const std::string_view text = where->Text;
            std::size_t start = 0;
            for (const std::size_t end : where->Ends) {
                line(text.substr(start, end - start), {});
                start = end;
            }
        } else {
            for (const std::string &whereLine : whereLines)
                line(whereLine, {});
        }
    }
    // The clause text goes in as the tail, so the callback joins head and text itself.
    if (!GroupBy.empty())
        line("Group By ", GroupBy);
    if (!OrderBy.empty())
        line("Order By ", OrderBy);
}

} // namespace tessera
