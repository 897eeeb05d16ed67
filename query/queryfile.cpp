// Reading and writing the query text of the query model.
#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/localeservices.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/textencoding.h>
#include "queryreading_p.h"
#include "querysections_p.h"
#include "querytextstream_p.h"

#include <charconv>
#include <cstring>

namespace tessera {

namespace {

bool IsDateTimeType(int fieldType)
{
    return fieldType == ftDate || fieldType == ftTime || fieldType == ftDateTime;
}

// Up to 15 significant digits, "." as separator whatever the C locale says.
std::string DayNumberText(double serial)
{
    // The general form at 15 significant digits keeps a short number short and rounds a long one:
    // 45000.5 stays "45000.5", while a third of a day comes out as "0.333333333333333".
    char buffer[64];
    auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, serial, std::chars_format::general, 15);
    (void)ec;
    return std::string(buffer, end);
}

// Turns a value typed in the locale's form into the day number the query text keeps. An empty
// value stays empty. A full date and time is tried first, then a time alone; anything else throws
// EConvertError. For example, 06:00:00 gives 6*3600/86400 = 0.25, written "0.25".
std::string StoredDateTime(const std::string &value, const LocaleServices &locale)
{
    if (value.empty())
        return value;
    // A value that parses but fails IsValidDateTime is not taken as a date: it falls through to
    // the time-only parse.
    if (std::optional<DateTimeValue> dt = locale.ParseDateTime(value); dt && IsValidDateTime(*dt))
        return DayNumberText(DateTimeToSerial(*dt));
    // A time alone is a time of day on day 0, as the platform reads it.
    if (std::optional<DateTimeValue> t = locale.ParseTime(value))
        return DayNumberText((t->Hour * 3600 + t->Minute * 60 + t->Second) / 86400.0);
    throw EConvertError("'" + value + "' is not a valid date and time");
}

// The reverse of StoredDateTime: it reads the stored day number and writes it in the locale's
// form. An empty value stays empty, and a number SerialToDateTime cannot place throws
// EConvertError.
std::string DisplayDateTime(const std::string &stored, const LocaleServices &locale)
{
    if (stored.empty())
        return stored;
    const double serial = StrToFloat(stored);
    std::optional<DateTimeValue> dt = SerialToDateTime(serial);
    if (!dt)
        throw EConvertError("'" + stored + "' is not a valid date and time");
    // dt->HasTime() decides whether the locale writes a time part as well as the date.
    return locale.FormatDateTime(*dt, dt->HasTime());
}

// Walks the row sections of a query text through the section index, which
// has linked each to the one a level up, in whatever order the text has them.
class RowReader
{
public:
    // Holds references only, so the builder and the section index must outlive the reader.
    RowReader(RowBuilder &builder, const QuerySections &index)
        : m_builder(builder)
        , m_index(index)
    { }

    // Returns whether the text has a top row section.
    bool ReadTop(TFilterBracket &top)
    {
        // The top bracket's header is "[Row]", because RowWriter appends an empty row number to
        // "[Row".
        const QuerySections::Section *section = m_index.Find("Row");
        // A top section with no lines counts as absent, just as a missing one does.
        if (!section || section->Begin == section->End)
            return false;
        // A null target with depth 0 means the row's keys go to top itself.
        ReadRow(*section, nullptr, top, 0);
        return true;
    }

private:
    void ReadRow(const QuerySections::Section &section, TFilterBracket *target, TFilterBracket &top,
                 int depth)
    {
        // A child section with no lines is skipped without a message.
        if (section.Begin == section.End)
            return;
        int rowCount = 0;
        // Add reads the row's keys and sets rowCount. A null result stops the walk here, so this
        // section's children are never read.
        TFilterBracket *bracket = m_builder.Add(m_index.ValueViews(&section, RowKeys), section.Name,
                                                target, top, depth, rowCount);
        if (!bracket)
            return;
        // Children are visited in the order the index linked them. Only those numbered up to the
        // bracket's RowCount are read, so child sections beyond the declared count are left out.
        for (const QuerySections::Section *child = section.FirstChild;
             child && child->RowNumber <= rowCount; child = child->NextSibling)
            ReadRow(*child, bracket, top, depth + 1);
    }

    RowBuilder &m_builder;
    const QuerySections &m_index;
};

} // namespace

// For a date, time or datetime field, both values become day numbers, so the stored text does not
// depend on the locale. Any other field, or a condition with no resolved field, has its values
// copied unchanged. A value that does not parse throws EConvertError.
void QueryModel::GetStoredValues(const TFilterCond &cond, std::string &value1,
                                    std::string &value2) const
{
    if (cond.Field() && IsDateTimeType(cond.Field()->FieldType)) {
        const LocaleServices &locale = m_qResult->Locale();
        value1 = StoredDateTime(cond.Value1(), locale);
        value2 = StoredDateTime(cond.Value2(), locale);
        return;
    }
    value1 = cond.Value1();
    value2 = cond.Value2();
}

// Both values are converted before either one is set. A stored value that fails to convert
// therefore throws and leaves cond unchanged.
void QueryModel::SetStoredValues(const std::string &value1, const std::string &value2,
                                    TFilterCond &cond)
{
    if (cond.Field() && IsDateTimeType(cond.Field()->FieldType)) {
        const LocaleServices &locale = m_qResult->Locale();
        const std::string display1 = DisplayDateTime(value1, locale);
        const std::string display2 = DisplayDateTime(value2, locale);
        cond.SetValue(1, display1);
        cond.SetValue(2, display2);
        return;
    }
    cond.SetValue(1, value1);
    cond.SetValue(2, value2);
}

namespace {

// Reserving the exact length means the line is built in one allocation.
std::string KeyLine(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + value.size());
    line.append(key).append(value);
    return line;
}

// The lines RowWriter writes for the row and its subtree.
std::size_t TextLineCount(const TFilterRow &row)
{
    // A condition writes its header, RowType, FldName, Operator, Value1, Value2 and a blank line,
    // which is 7 lines. A bracket writes its header, RowType, LinkType, RowCount and a blank line,
    // which is 5, plus its subtree. A bracket holding two conditions therefore counts 5+7+7 = 19.
    if (!row.IsBracket())
        return 7;
    std::size_t count = 5;
    for (const auto &child : static_cast<const TFilterBracket &>(row).RowList())
        count += TextLineCount(*child);
    return count;
}

// Writes each row's section with its children's sections straight after it, depth first. m_value1
// and m_value2 are reused for every condition, so their buffers are allocated once.
class RowWriter
{
public:
    RowWriter(const QueryModel &model, StringList &lines)
        : m_model(model)
        , m_lines(lines)
    { }

    void Write(const TFilterRow &row)
    {
        std::string header;
        // The 5 extra characters are "[Row" and "]".
        header.reserve(row.RowNo().size() + 5);
        header.append("[Row").append(row.RowNo()).append("]");
        m_lines.push_back(std::move(header));
        if (row.IsBracket()) {
            const auto &bracket = static_cast<const TFilterBracket &>(row);
            m_lines.emplace_back("RowType=1");
            m_lines.push_back(KeyLine("LinkType=", std::to_string(bracket.LinkType())));
            m_lines.push_back(KeyLine("RowCount=", std::to_string(bracket.Count())));
            m_lines.emplace_back();
            for (const auto &child : bracket.RowList())
                Write(*child);
            return;
        }
        const auto &cond = static_cast<const TFilterCond &>(row);
        // This can throw EConvertError for a date value that does not parse. Lines already pushed
        // stay in m_lines, which is why SaveToStrings writes into a list of its own.
        m_model.GetStoredValues(cond, m_value1, m_value2);
        m_lines.emplace_back("RowType=0");
        const TDSField *field = cond.Field();
        // A field with a table is written as Table.Field. Otherwise the name the condition holds
        // is written as it stands.
        if (field && field->Table) {
            const std::string &table = field->Table->TableName();
            std::string line;
            line.reserve(8 + table.size() + 1 + field->FieldName.size());
            line.append("FldName=").append(table).append(".").append(field->FieldName);
            m_lines.push_back(std::move(line));
        } else {
            m_lines.push_back(KeyLine("FldName=", cond.FieldName()));
        }
        // A missing operation's name is still written, so saving keeps what was read.
        m_lines.push_back(KeyLine(
            "Operator=", cond.Operat() ? cond.Operat()->Name : cond.UnresolvedOperatName()));
        m_lines.push_back(KeyLine("Value1=", m_value1));
        m_lines.push_back(KeyLine("Value2=", m_value2));
        m_lines.emplace_back();
    }

private:
    const QueryModel &m_model;
    StringList &m_lines;
    std::string m_value1;
    std::string m_value2;
};

} // namespace

void QueryModel::SaveToStrings(StringList &lines) const
{
    // Written aside: a value that fails to convert leaves the caller's list alone.
    StringList text;
    // Sized once: growing a list of a large tree's lines step by step costs
    // more than writing them.
    text.reserve(std::size_t(TitleCount) + 16 + m_description.size()
                 + 8 * std::size_t(m_qResult->RFields().Count() + 1)
                 + (m_root ? TextLineCount(*m_root) : 0));
    // The [Titles] section is written only when SaveTitles is set.
    if (SaveTitles) {
        text.emplace_back("[Titles]");
        for (int i = 0; i < TitleCount; ++i)
            text.push_back("Title" + std::to_string(i) + "=" + Title(i));
        text.emplace_back();
    }
    text.emplace_back("[Main]");
    text.emplace_back("Version=1.2");
    text.push_back("MainTable=" + m_mainTableName);
    text.push_back("RFieldCount=" + std::to_string(m_qResult->RFields().Count()));
    text.emplace_back();
    text.emplace_back("[Description]");
    text.insert(text.end(), m_description.begin(), m_description.end());
    text.emplace_back();
    m_qResult->RFields().SaveToStrings(text);
    if (m_root)
        RowWriter(*this, text).Write(*m_root);
    // The swap replaces the caller's lines only after every line has been written.
    lines.swap(text);
}

void QueryModel::LoadFromStrings(const StringList &lines)
{
    LoadFromLines(LineViews(lines.begin(), lines.end()));
}

void QueryModel::LoadFromText(std::string_view text)
{
    // With no file name, a rejected text is reported as "The text is not a query".
    LoadFromTextOf(text, nullptr);
}

void QueryModel::LoadFromTextOf(std::string_view text, const std::string *fileName)
{
    if (!m_dbStruct)
        throw Exception("DBStruct property must be specified");
    {
        // The stream makes a single pass over the lines. Finish gives nothing when the stream
        // could not settle the text, and the section index below then reads it. The braces end the
        // stream before that fallback runs.
        QueryTextStream stream(*this, m_titles);
        ForEachLineView(text, [&stream](std::string_view line) { stream.Line(line); });
        if (std::optional<QueryTextStream::Result> read = stream.Finish()) {
            AdoptRead(std::move(read->Head), *read->Top, read->HasTop, read->ResultFields);
            return;
        }
    }
    LoadFromLines(SplitLineViews(text), fileName);
}

void QueryModel::LoadFromLines(std::span<const std::string_view> lines,
                                  const std::string *fileName)
{
    if (!m_dbStruct)
        throw Exception("DBStruct property must be specified");

    // Everything is read aside first; the model changes only once the whole
    // text has been read.
    const QuerySections index(lines);
    // Every query text has both; a structure file or any other text has
    // neither, and would otherwise fail on a key it lacks.
    if (!index.Find("RFields") && !index.Find("Row"))
        throw Exception(fileName ? "\"" + *fileName + "\" is not a query file"
                                 : std::string("The text is not a query"));
    QueryHead head = ReadQueryHead(index, m_titles, SaveTitles);
    // The first title must contain '@'; without it the whole text is rejected before the model
    // changes.
    if (head.Titles[0].find('@') == std::string::npos)
        throw Exception("Invalid filter title");
    TFilterBracket top(this, head.Titles[1]);
    // Version 1.2 is what SaveToStrings writes, so any text it saved reads with this flag set.
    RowBuilder builder(*this, head.Titles[1], head.Version >= 1.2);
    const bool hasTop = RowReader(builder, index).ReadTop(top);

    // When no result field sections are picked out, every line of the text goes to the result
    // field list.
    const std::optional<StringList> resultFields = ResultFieldSections(index, lines.size());
    AdoptRead(std::move(head), top, hasTop,
              resultFields ? *resultFields : StringList(lines.begin(), lines.end()));
}

// m_readingQuery is set only while the result fields load, and it is cleared whether that load
// returns or throws. The model is deactivated while its head and rows are replaced, then activated
// again after the observers hear of the change.
void QueryModel::AdoptRead(QueryHead &&head, TFilterBracket &top, bool hasTop,
                              const StringList &resultFields)
{
    // Reads all or nothing itself; the last step that can fail.
    m_readingQuery = true;
    try {
        m_qResult->RFields().LoadFromStrings(resultFields);
    } catch (...) {
        m_readingQuery = false;
        throw;
    }
    m_readingQuery = false;

    SetActive(false);
    // The titles are compared before the swap, so TitlesChanged fires only when they actually
    // differ.
    const bool titlesChanged = head.Titles != m_titles;
    m_titles.swap(head.Titles);
    m_version = head.Version;
    m_mainTableName = std::move(head.MainTableName);
    m_mainTable = m_dbStruct->FindTable(m_mainTableName);
    m_description.swap(head.Description);

    m_root->Clear();
    // Without a top section, the root keeps whatever link type Clear gave it.
    if (hasTop)
        m_root->SetLinkType(top.LinkType());
    m_root->m_rows.reserve(top.m_rows.size());
    // Each row is moved under the root and given the root as its parent. Top is then emptied,
    // leaving it only moved-from slots.
    for (auto &row : top.m_rows) {
        row->m_parent = m_root.get();
        m_root->m_rows.push_back(std::move(row));
    }
    top.m_rows.clear();
    // Notifications start only after every row is attached, so each one sees the finished tree.
    for (auto &row : m_root->m_rows)
        NotifyRowCreatedTree(*row);

    if (titlesChanged)
        ForEachObserver([](QueryObserver &o) { o.TitlesChanged(); });
    ForEachObserver([](QueryObserver &o) { o.ResultFieldsChanged(); });
    ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
    SetActive(true);
}

// SaveToStrings throws before any file is written, so a value that fails to convert leaves the
// file alone.
void QueryModel::SaveToFile(const std::string &fileName) const
{
    StringList lines;
    SaveToStrings(lines);
    WriteLinesToFile(lines, fileName);
}

void QueryModel::LoadFromFile(const std::string &fileName)
{
    // Read through a small buffer and taken a line at a time: a large query
    // is then never held whole. A file that is not UTF-8 (its code page is
    // known only at its end) is read again whole and decoded; one the stream
    // hands over goes to the section index.
    bool plainUtf8 = true;
    // Without a structure the stream is skipped. The whole file is then read, and LoadFromLines
    // throws its DBStruct message.
    if (m_dbStruct) {
        QueryTextStream stream(*this, m_titles);
        const bool streamed = ReadFileInPieces(fileName, [&](std::string_view piece) {
            // A piece holding a NUL byte or invalid UTF-8 stops the piecewise read. The file is
            // then read again whole.
            if (std::memchr(piece.data(), 0, piece.size()) || !IsValidUtf8(piece)) {
                plainUtf8 = false;
                return false;
            }
            ForEachLineView(piece, [&stream](std::string_view line) { stream.Line(line); });
            // Returning false also stops the read once the stream says it needs the whole text.
            return !stream.NeedsWholeText();
        });
        if (streamed) {
            if (std::optional<QueryTextStream::Result> read = stream.Finish()) {
                AdoptRead(std::move(read->Head), *read->Top, read->HasTop, read->ResultFields);
                return;
            }
        }
    }
    const std::string text = ReadTextFromFile(fileName);
    // Valid UTF-8 goes straight to the section index. Any other text goes through LoadFromTextOf,
    // which tries the stream once more over the whole text before falling back to the index.
    if (plainUtf8)
        LoadFromLines(SplitLineViews(text), &fileName);
    else
        LoadFromTextOf(text, &fileName);
}

} // namespace tessera
