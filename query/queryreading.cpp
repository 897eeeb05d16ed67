/*
 * Reads the parts of a sectioned query text into model pieces: the head, the result field sections
 * gathered into a text of their own, and the rows one section at a time. ReadQueryHead and
 * ResultFieldSections only look values up through the QuerySections index. RowBuilder::Add is
 * called once per row section, with a null target for the top section, and returns each bracket it
 * reads with that bracket's row count. Field and operation lookups are cached by name across
 * calls, so one builder serves a whole text.
 */
#include "queryreading_p.h"

#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include "querysections_p.h"

#include <charconv>

namespace tessera {

namespace {

// The deepest bracket nesting Add accepts; a text nested further is refused with an exception
// instead of being built.
constexpr int MaxRowDepth = 256;

std::string SectionHeader(std::string_view name)
{
    return "[" + std::string(name) + "]";
}

} // namespace

// Starts from the given titles and overwrites only those that a non-empty TitleN key supplies,
// with N counting from 0. Keys beyond the given count are never read, and a missing Version reads
// as 1.1.
QueryHead ReadQueryHead(const QuerySections &index, const StringList &titles, bool withTitles)
{
    QueryHead head;
    head.Titles = titles;
    if (withTitles) {
        const QuerySections::Section *section = index.Find("Titles");
        for (std::size_t i = 0; i < head.Titles.size(); ++i) {
            std::string title = index.Value(section, "Title" + std::to_string(i));
            if (!title.empty())
                head.Titles[i] = std::move(title);
        }
    }
    const QuerySections::Section *mainSection = index.Find("Main");
    const std::string versionText = index.Value(mainSection, "Version");
    head.Version = versionText.empty() ? 1.1 : StrToFloat(versionText);
    head.MainTableName = index.Value(mainSection, "MainTable");
    head.Description = index.Lines(index.Find("Description"));
    return head;
}

// Rebuilds a text holding only [RFields] and then [RField1] to [RFieldN], each section followed by
// an empty line. Count must parse as a whole non-negative integer no larger than lineCount, so the
// loop never runs more times than the text has lines.
std::optional<StringList> ResultFieldSections(const QuerySections &index, std::size_t lineCount)
{
    const QuerySections::Section *list = index.Find("RFields");
    if (!list)
        return std::nullopt;
    int count = 0;
    const std::string countText = Trim(index.Value(list, "Count"));
    const auto [end, ec]
        = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // Examples: "3 " is trimmed to "3" and accepted; "3x" leaves end short of the text and is
    // refused; "-1" is refused.
    if (ec != std::errc() || end != countText.data() + countText.size() || count < 0
        || std::size_t(count) > lineCount)
        return std::nullopt;
    StringList text { "[RFields]" };
    const StringList listLines = index.Lines(list);
    text.insert(text.end(), listLines.begin(), listLines.end());
    text.emplace_back();
    for (int i = 1; i <= count; ++i) {
        const std::string name = "RField" + std::to_string(i);
        const QuerySections::Section *field = index.Find(name);
        // A single missing RFieldi makes the whole result empty, so the caller reads the full text
        // instead.
        if (!field)
            return std::nullopt;
        text.push_back("[" + name + "]");
        const StringList fieldLines = index.Lines(field);
        text.insert(text.end(), fieldLines.begin(), fieldLines.end());
        text.emplace_back();
    }
    return text;
}

// Dereferences model.DbStruct(), so the model must already have a structure. The title is held by
// reference and must outlive the builder.
RowBuilder::RowBuilder(QueryModel &model, const std::string &bracketTitle, bool storedValues)
    : m_model(model)
    , m_structure(*model.DbStruct())
    , m_bracketTitle(bracketTitle)
    , m_storedValues(storedValues)
{ }

TFilterBracket *RowBuilder::Add(const RowValues &values, std::string_view sectionName,
                                TFilterBracket *target, TFilterBracket &top, int depth,
                                int &rowCount)
{
    const auto [rowTypeText, linkTypeText, rowCountText, fieldName, operatName, value1Text,
                value2Text]
        = values;
    // RowType 1 marks a bracket; any other value reads as a condition.
    const int rowType = StrToInt(rowTypeText);
    if (rowType == 1) {
        // With a null target, the top section's values go onto the caller's top bracket instead of
        // a new one, and depth is not checked.
        TFilterBracket *bracket = &top;
        if (target) {
            if (depth > MaxRowDepth)
                throw Exception("Rows are nested deeper than " + std::to_string(MaxRowDepth)
                                + " levels in section " + SectionHeader(sectionName));
            auto made = std::make_unique<TFilterBracket>(&m_model, m_bracketTitle);
            bracket = made.get();
            target->AddRow(std::move(made));
        }
        const int linkType = StrToInt(linkTypeText);
        // Checked before narrowing to uint8_t, so 256 throws instead of wrapping to 0.
        if (linkType < 0 || linkType > 255)
            throw Exception("Invalid link type " + std::to_string(linkType) + " in section "
                            + SectionHeader(sectionName));
        bracket->SetLinkType(std::uint8_t(linkType));
        // Tells the caller how many row sections belong to this bracket.
        rowCount = StrToInt(rowCountText);
        return bracket;
    }
    if (!target)
        throw Exception("The top row section [Row] must describe a bracket");
    // Unknown names come back null from the lookups, and the condition is still made.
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
    // Stored values go through the model's conversion; otherwise both values are set as read.
    if (m_storedValues) {
        m_model.SetStoredValues(value1, value2, *cond);
    } else {
        cond->SetValue(1, value1);
        cond->SetValue(2, value2);
    }
    return nullptr;
}

// The transparent hash and equal_to<> let a string_view look up the map without building a string.
// A miss stores the structure's answer, null included, so each unknown name is searched only once.
TDSField *RowBuilder::FindField(std::string_view name)
{
    auto it = m_fields.find(name);
    if (it == m_fields.end())
        it = m_fields
                 .emplace(name, m_structure.FindField(TDSNameKind::nkFullName, std::string(name)))
                 .first;
    return it->second;
}

TDSOperat *RowBuilder::FindOperation(std::string_view name)
{
    auto it = m_operations.find(name);
    if (it == m_operations.end())
        it = m_operations.emplace(name, m_structure.FindOperation(std::string(name))).first;
    return it->second;
}

} // namespace tessera
