// Reading and writing the query text of the query model.
#include "oxquerymodel.h"

#include "dsfield.h"
#include "dsoperat.h"
#include "exceptions.h"
#include "localeservices.h"
#include "oxdbstructure.h"
#include "queryresult.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace tessera {

namespace {

constexpr int MaxRowDepth = 256;

bool IsDateTimeType(int fieldType)
{
    return fieldType == 9 || fieldType == 10 || fieldType == 11;
}

// Up to 15 significant digits, "." as separator whatever the C locale says.
std::string DayNumberText(double serial)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, serial,
                                   std::chars_format::general, 15);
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

// The sections of a query text, found in one pass so that reading stays
// linear however many rows the text holds. Lookups follow ReadSection: the
// first header wins, a section runs to the next line that starts with "[",
// and one trailing blank line is not part of it.
class QuerySections
{
public:
    struct Section
    {
        std::size_t Begin = 0;
        std::size_t End = 0;
        // Row sections one level below ("Row2." holds "Row2.1.", "Row2.2." ...), by number.
        std::vector<std::pair<int, const Section *>> Children;
    };

    explicit QuerySections(const StringList &lines)
        : m_lines(lines)
    {
        Section *current = nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string trimmed = FirstNonBlank(lines[i]) == '[' ? Trim(lines[i]) : std::string();
            if (!trimmed.empty()) {
                if (current)
                    Close(*current, i);
                auto [it, inserted] = m_sections.try_emplace(trimmed);
                current = inserted ? &it->second : &m_ignored;
                current->Begin = i + 1;
            }
        }
        if (current)
            Close(*current, lines.size());
        LinkRowSections();
    }

    const Section *Find(const std::string &name) const
    {
        auto it = m_sections.find("[" + name + "]");
        return it == m_sections.end() ? nullptr : &it->second;
    }

    std::string Value(const Section *section, std::string_view key) const
    {
        if (!section)
            return std::string();
        for (std::size_t i = section->Begin; i < section->End; ++i) {
            const std::string &line = m_lines[i];
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key))
                return line.substr(eq + 1);
        }
        return std::string();
    }

    StringList Lines(const Section *section) const
    {
        if (!section)
            return StringList();
        return StringList(m_lines.begin() + std::ptrdiff_t(section->Begin),
                          m_lines.begin() + std::ptrdiff_t(section->End));
    }

private:
    static char FirstNonBlank(const std::string &line)
    {
        for (char c : line)
            if (static_cast<unsigned char>(c) > 32)
                return c;
        return 0;
    }

    void Close(Section &section, std::size_t end)
    {
        section.End = end;
        if (section.End > section.Begin && Trim(m_lines[section.End - 1]).empty())
            --section.End;
    }

    // "[Row2.13.]" is child 13 of "[Row2.]"; numbers are read only in the
    // form the writer gives them (no sign, no leading zero).
    void LinkRowSections()
    {
        for (auto &[header, section] : m_sections) {
            const std::string_view name = std::string_view(header).substr(1, header.size() - 2);
            if (name.size() < 5 || name.substr(0, 3) != "Row" || name.back() != '.')
                continue;
            const std::string_view body = name.substr(0, name.size() - 1);
            const std::size_t dot = body.rfind('.');
            const std::size_t digitsAt = dot == std::string_view::npos ? 3 : dot + 1;
            const std::string_view digits = body.substr(digitsAt);
            if (digits.empty() || digits.size() > 9 || digits[0] == '0'
                || !std::all_of(digits.begin(), digits.end(),
                                [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            auto parent = m_sections.find("[" + std::string(body.substr(0, digitsAt)) + "]");
            if (parent == m_sections.end())
                continue;
            parent->second.Children.emplace_back(std::stoi(std::string(digits)), &section);
        }
        for (auto &entry : m_sections)
            std::sort(entry.second.Children.begin(), entry.second.Children.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
    }

    const StringList &m_lines;
    std::unordered_map<std::string, Section> m_sections;
    Section m_ignored; // later headers of a name already seen
};

// Builds the rows of a query text into a bracket that is not yet the
// model's root, so a text that fails half way changes nothing.
class RowReader
{
public:
    RowReader(TOxQueryModel &model, const QuerySections &index, const std::string &bracketTitle,
              bool storedValues)
        : m_model(model)
        , m_index(index)
        , m_bracketTitle(bracketTitle)
        , m_storedValues(storedValues)
    {
    }

    // Returns whether the text has a top row section.
    bool ReadTop(TFilterBracket &top)
    {
        const QuerySections::Section *section = m_index.Find("Row");
        if (!section || section->Begin == section->End)
            return false;
        ReadRow(*section, "Row", nullptr, top, 0);
        return true;
    }

private:
    void ReadRow(const QuerySections::Section &section, const std::string &name,
                 TFilterBracket *target, TFilterBracket &top, int depth)
    {
        if (section.Begin == section.End)
            return;
        const int rowType = StrToInt(m_index.Value(&section, "RowType"));
        if (rowType == 1) {
            TFilterBracket *bracket = &top;
            if (target) {
                if (depth > MaxRowDepth)
                    throw Exception("Rows are nested deeper than " + std::to_string(MaxRowDepth)
                                    + " levels in section [" + name + "]");
                auto made = std::make_unique<TFilterBracket>(&m_model, m_bracketTitle);
                bracket = made.get();
                target->AddRow(std::move(made));
            }
            const int linkType = StrToInt(m_index.Value(&section, "LinkType"));
            if (linkType < 0 || linkType > 255)
                throw Exception("Invalid link type " + std::to_string(linkType) + " in section ["
                                + name + "]");
            bracket->SetLinkType(std::uint8_t(linkType));
            const int rowCount = StrToInt(m_index.Value(&section, "RowCount"));
            for (const auto &[k, child] : section.Children) {
                if (k > rowCount)
                    break;
                ReadRow(*child, name + std::to_string(k) + ".", bracket, top, depth + 1);
            }
            return;
        }
        if (!target)
            throw Exception("The top row section [Row] must describe a bracket");
        TFilterCond *cond = target->AddCond();
        TOxDBStructure *structure = m_model.DbStruct();
        const std::string fieldName = m_index.Value(&section, "FldName");
        const std::string operatName = m_index.Value(&section, "Operator");
        TDSField *field = structure->FindField(TDSNameKind::nkFullName, fieldName);
        cond->SetField(field);
        TDSOperat *operat = structure->FindOperation(operatName);
        cond->SetOperat(operat);
        // Names the structure does not hold stay as text, written back as read.
        cond->SetUnresolvedNames(field ? std::string() : fieldName,
                                 operat ? std::string() : operatName);
        const std::string value1 = m_index.Value(&section, "Value1");
        const std::string value2 = m_index.Value(&section, "Value2");
        if (m_storedValues) {
            m_model.SetStoredValues(value1, value2, *cond);
        } else {
            cond->SetValue(1, value1);
            cond->SetValue(2, value2);
        }
    }

    TOxQueryModel &m_model;
    const QuerySections &m_index;
    const std::string &m_bracketTitle;
    bool m_storedValues;
};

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

void WriteRow(const TOxQueryModel &model, const TFilterRow &row, StringList &lines)
{
    lines.push_back("[Row" + row.RowNo() + "]");
    if (row.IsBracket()) {
        const auto &bracket = static_cast<const TFilterBracket &>(row);
        lines.emplace_back("RowType=1");
        lines.push_back("LinkType=" + std::to_string(bracket.LinkType()));
        lines.push_back("RowCount=" + std::to_string(bracket.Count()));
        lines.emplace_back();
        for (int i = 0; i < bracket.Count(); ++i)
            WriteRow(model, *bracket.Rows(i), lines);
        return;
    }
    const auto &cond = static_cast<const TFilterCond &>(row);
    std::string value1, value2;
    model.GetStoredValues(cond, value1, value2);
    lines.emplace_back("RowType=0");
    lines.push_back("FldName=" + cond.FieldName());
    lines.push_back("Operator=" + cond.OperatName());
    lines.push_back("Value1=" + value1);
    lines.push_back("Value2=" + value2);
    lines.emplace_back();
}

} // namespace

void TOxQueryModel::SaveToStrings(StringList &lines) const
{
    // Written aside: a value that fails to convert leaves the caller's list alone.
    StringList text;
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
        WriteRow(*this, *m_root, text);
    lines.swap(text);
}

void TOxQueryModel::LoadFromStrings(const StringList &lines)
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
    m_qResult->RFields().LoadFromStrings(lines);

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
    LoadFromStrings(ReadLinesFromFile(fileName));
}

} // namespace tessera
