// Reading and writing the query text of the query model.
#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/localeservices.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryresult.h>
#include "querysections_p.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace tessera {

namespace {

constexpr int MaxRowDepth = 256;

bool IsDateTimeType(int fieldType)
{
    return fieldType == ftDate || fieldType == ftTime || fieldType == ftDateTime;
}

// Up to 15 significant digits, "." as separator whatever the C locale says.
std::string DayNumberText(double serial)
{
    char buffer[64];
    auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, serial, std::chars_format::general, 15);
    (void)ec;
    return std::string(buffer, end);
}

std::string StoredDateTime(const std::string &value, const LocaleServices &locale)
{
    if (value.empty())
        return value;
    if (std::optional<DateTimeValue> dt = locale.ParseDateTime(value); dt && IsValidDateTime(*dt))
        return DayNumberText(DateTimeToSerial(*dt));
    // A time alone is a time of day on day 0, as the platform reads it.
    if (std::optional<DateTimeValue> t = locale.ParseTime(value))
        return DayNumberText((t->Hour * 3600 + t->Minute * 60 + t->Second) / 86400.0);
    throw EConvertError("'" + value + "' is not a valid date and time");
}

std::string DisplayDateTime(const std::string &stored, const LocaleServices &locale)
{
    if (stored.empty())
        return stored;
    const double serial = StrToFloat(stored);
    std::optional<DateTimeValue> dt = SerialToDateTime(serial);
    if (!dt)
        throw EConvertError("'" + stored + "' is not a valid date and time");
    return locale.FormatDateTime(*dt, dt->HasTime());
}

// Builds the rows of a query text into a bracket that is not yet the
// model's root, so a text that fails half way changes nothing.
class RowReader
{
public:
    RowReader(TOxQueryModel &model, const QuerySections &index, const std::string &bracketTitle,
              bool storedValues)
        : m_model(model)
        , m_structure(*model.DbStruct())
        , m_index(index)
        , m_bracketTitle(bracketTitle)
        , m_storedValues(storedValues)
    { }

    // Returns whether the text has a top row section.
    bool ReadTop(TFilterBracket &top)
    {
        const QuerySections::Section *section = m_index.Find("Row");
        if (!section || section->Begin == section->End)
            return false;
        ReadRow(*section, nullptr, top, 0);
        return true;
    }

private:
    static std::string SectionName(const QuerySections::Section &section)
    {
        return "[" + std::string(section.Name) + "]";
    }

    void ReadRow(const QuerySections::Section &section, TFilterBracket *target, TFilterBracket &top,
                 int depth)
    {
        if (section.Begin == section.End)
            return;
        static constexpr std::array<std::string_view, 7> keys { "RowType", "LinkType", "RowCount",
                                                                "FldName", "Operator", "Value1",
                                                                "Value2" };
        const auto [rowTypeText, linkTypeText, rowCountText, fieldName, operatName, value1Text,
                    value2Text]
            = m_index.ValueViews(&section, keys);
        const int rowType = StrToInt(rowTypeText);
        if (rowType == 1) {
            TFilterBracket *bracket = &top;
            if (target) {
                if (depth > MaxRowDepth)
                    throw Exception("Rows are nested deeper than " + std::to_string(MaxRowDepth)
                                    + " levels in section " + SectionName(section));
                auto made = std::make_unique<TFilterBracket>(&m_model, m_bracketTitle);
                bracket = made.get();
                target->AddRow(std::move(made));
            }
            const int linkType = StrToInt(linkTypeText);
            if (linkType < 0 || linkType > 255)
                throw Exception("Invalid link type " + std::to_string(linkType) + " in section "
                                + SectionName(section));
            bracket->SetLinkType(std::uint8_t(linkType));
            const int rowCount = StrToInt(rowCountText);
            for (const QuerySections::Section *child = section.FirstChild;
                 child && child->RowNumber <= rowCount; child = child->NextSibling)
                ReadRow(*child, bracket, top, depth + 1);
            return;
        }
        if (!target)
            throw Exception("The top row section [Row] must describe a bracket");
        TDSField *field = FindField(fieldName);
        TDSOperat *operat = FindOperation(operatName);
        auto made = std::make_unique<TFilterCond>(&m_model, field);
        TFilterCond *cond = made.get();
        target->AddRow(std::move(made));
        cond->SetOperat(operat);
        // Names the structure does not hold stay as text, written back as read.
        if (!field || !operat)
            cond->SetUnresolvedNames(field ? std::string() : std::string(fieldName),
                                     operat ? std::string() : std::string(operatName));
        const std::string value1(value1Text);
        const std::string value2(value2Text);
        if (m_storedValues) {
            m_model.SetStoredValues(value1, value2, *cond);
        } else {
            cond->SetValue(1, value1);
            cond->SetValue(2, value2);
        }
    }

    // A query names the same few fields and operations over and over.
    // Keyed by views into the text, which outlives the reader.
    TDSField *FindField(std::string_view name)
    {
        auto it = m_fields.find(name);
        if (it == m_fields.end())
            it = m_fields
                     .emplace(name,
                              m_structure.FindField(TDSNameKind::nkFullName, std::string(name)))
                     .first;
        return it->second;
    }

    TDSOperat *FindOperation(std::string_view name)
    {
        auto it = m_operations.find(name);
        if (it == m_operations.end())
            it = m_operations.emplace(name, m_structure.FindOperation(std::string(name))).first;
        return it->second;
    }

    TOxQueryModel &m_model;
    TOxDBStructure &m_structure;
    const QuerySections &m_index;
    const std::string &m_bracketTitle;
    bool m_storedValues;
    std::unordered_map<std::string_view, TDSField *> m_fields;
    std::unordered_map<std::string_view, TDSOperat *> m_operations;
};

// The result field sections alone, when the text has every one its Count
// promises: the result field list then reads just what it needs instead of
// indexing every row section of a large query once more. Any other text goes
// over whole, so its errors stay the list's own.
StringList ResultFieldText(const QuerySections &index, std::span<const std::string_view> lines)
{
    const auto whole = [lines] { return StringList(lines.begin(), lines.end()); };
    const QuerySections::Section *list = index.Find("RFields");
    if (!list)
        return whole();
    int count = 0;
    const std::string countText = Trim(index.Value(list, "Count"));
    const auto [end, ec]
        = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (ec != std::errc() || end != countText.data() + countText.size() || count < 0
        || std::size_t(count) > lines.size())
        return whole();
    StringList text { "[RFields]" };
    const StringList listLines = index.Lines(list);
    text.insert(text.end(), listLines.begin(), listLines.end());
    text.emplace_back();
    for (int i = 1; i <= count; ++i) {
        const std::string name = "RField" + std::to_string(i);
        const QuerySections::Section *field = index.Find(name);
        if (!field)
            return whole();
        text.push_back("[" + name + "]");
        const StringList fieldLines = index.Lines(field);
        text.insert(text.end(), fieldLines.begin(), fieldLines.end());
        text.emplace_back();
    }
    return text;
}

} // namespace

void TOxQueryModel::GetStoredValues(const TFilterCond &cond, std::string &value1,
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

void TOxQueryModel::SetStoredValues(const std::string &value1, const std::string &value2,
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
    if (!row.IsBracket())
        return 7;
    std::size_t count = 5;
    for (const auto &child : static_cast<const TFilterBracket &>(row).RowList())
        count += TextLineCount(*child);
    return count;
}

class RowWriter
{
public:
    RowWriter(const TOxQueryModel &model, StringList &lines)
        : m_model(model)
        , m_lines(lines)
    { }

    void Write(const TFilterRow &row)
    {
        std::string header;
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
        m_model.GetStoredValues(cond, m_value1, m_value2);
        m_lines.emplace_back("RowType=0");
        const TDSField *field = cond.Field();
        if (field && field->Table) {
            const std::string &table = field->Table->TableName();
            std::string line;
            line.reserve(8 + table.size() + 1 + field->FieldName.size());
            line.append("FldName=").append(table).append(".").append(field->FieldName);
            m_lines.push_back(std::move(line));
        } else {
            m_lines.push_back(KeyLine("FldName=", cond.FieldName()));
        }
        m_lines.push_back(KeyLine(
            "Operator=", cond.Operat() ? cond.Operat()->Name : cond.UnresolvedOperatName()));
        m_lines.push_back(KeyLine("Value1=", m_value1));
        m_lines.push_back(KeyLine("Value2=", m_value2));
        m_lines.emplace_back();
    }

private:
    const TOxQueryModel &m_model;
    StringList &m_lines;
    std::string m_value1;
    std::string m_value2;
};

} // namespace

void TOxQueryModel::SaveToStrings(StringList &lines) const
{
    // Written aside: a value that fails to convert leaves the caller's list alone.
    StringList text;
    // Sized once: growing a list of a large tree's lines step by step costs
    // more than writing them.
    text.reserve(std::size_t(TitleCount) + 16 + m_description.size()
                 + 8 * std::size_t(m_qResult->RFields().Count() + 1)
                 + (m_root ? TextLineCount(*m_root) : 0));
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
    lines.swap(text);
}

void TOxQueryModel::LoadFromStrings(const StringList &lines)
{
    LoadFromLines(LineViews(lines.begin(), lines.end()));
}

void TOxQueryModel::LoadFromText(std::string_view text)
{
    LoadFromLines(SplitLineViews(text));
}

void TOxQueryModel::LoadFromLines(std::span<const std::string_view> lines)
{
    if (!m_dbStruct)
        throw Exception("DBStruct property must be specified");

    // Everything is read aside first; the model changes only once the whole
    // text has been read.
    const QuerySections index(lines);
    StringList titles = m_titles;
    if (SaveTitles) {
        const QuerySections::Section *section = index.Find("Titles");
        for (int i = 0; i < TitleCount; ++i) {
            std::string title = index.Value(section, "Title" + std::to_string(i));
            if (!title.empty())
                titles[std::size_t(i)] = std::move(title);
        }
    }
    const QuerySections::Section *mainSection = index.Find("Main");
    const std::string versionText = index.Value(mainSection, "Version");
    const double version = versionText.empty() ? 1.1 : StrToFloat(versionText);
    const std::string mainTableName = index.Value(mainSection, "MainTable");
    StringList description = index.Lines(index.Find("Description"));

    if (titles[0].find('@') == std::string::npos)
        throw Exception("Invalid filter title");
    TFilterBracket top(this, titles[1]);
    RowReader reader(*this, index, titles[1], version >= 1.2);
    const bool hasTop = reader.ReadTop(top);

    // Reads all or nothing itself; the last step that can fail.
    m_qResult->RFields().LoadFromStrings(ResultFieldText(index, lines));

    SetActive(false);
    const bool titlesChanged = titles != m_titles;
    m_titles.swap(titles);
    m_version = version;
    m_mainTableName = mainTableName;
    m_mainTable = m_dbStruct->FindTable(mainTableName);
    m_description.swap(description);

    m_root->Clear();
    if (hasTop)
        m_root->SetLinkType(top.LinkType());
    m_root->m_rows.reserve(top.m_rows.size());
    for (auto &row : top.m_rows) {
        row->m_parent = m_root.get();
        m_root->m_rows.push_back(std::move(row));
    }
    top.m_rows.clear();
    for (auto &row : m_root->m_rows)
        NotifyRowCreatedTree(*row);

    if (titlesChanged)
        ForEachObserver([](QueryObserver &o) { o.TitlesChanged(); });
    ForEachObserver([](QueryObserver &o) { o.QueryChanged(); });
    SetActive(true);
}

void TOxQueryModel::SaveToFile(const std::string &fileName) const
{
    StringList lines;
    SaveToStrings(lines);
    WriteLinesToFile(lines, fileName);
}

void TOxQueryModel::LoadFromFile(const std::string &fileName)
{
    // Read in one piece and parsed in place: on large queries a string per
    // line cost more than everything else the reading does.
    LoadFromText(ReadTextFromFile(fileName));
}

} // namespace tessera
