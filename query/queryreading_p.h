#pragma once

#include <tessera/filterrow.h>
#include <tessera/textroutines.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessera {

class QuerySections;
class TDSField;
class TDSOperat;
class TOxDBStructure;
class QueryModel;

// What a query text holds besides its rows and result fields.
struct QueryHead
{
    StringList Titles;
    double Version = 1.1;
    std::string MainTableName;
    StringList Description;
};

// The head as the sections give it; titles the text lacks stay those given.
QueryHead ReadQueryHead(const QuerySections &index, const StringList &titles, bool withTitles);

// The result field sections alone, when the text has every one its Count
// promises: the result field list then reads just what it needs instead of
// going over every row section of a large query once more. Empty when the
// list has to go over the whole text, so that its errors stay its own.
std::optional<StringList> ResultFieldSections(const QuerySections &index, std::size_t lineCount);

// The keys of a row section, in the order the query model writes them.
inline constexpr std::array<std::string_view, 7> RowKeys { "RowType",  "LinkType", "RowCount",
                                                           "FldName",  "Operator", "Value1",
                                                           "Value2" };
using RowValues = std::array<std::string_view, RowKeys.size()>;

// Makes the rows of a query text, one row section at a time, into a bracket
// that is not yet the model's root, so a text that fails half way changes
// nothing. Both readers of query texts go through it, so that a row reads
// the same whichever way the text came.
class RowBuilder
{
public:
    RowBuilder(QueryModel &model, const std::string &bracketTitle, bool storedValues);

    // Reads one non-empty row section into target, or with a null target the
    // top row section into top. Returns the bracket read, with its row
    // count, or null for a condition.
    TFilterBracket *Add(const RowValues &values, std::string_view sectionName,
                        TFilterBracket *target, TFilterBracket &top, int depth, int &rowCount);

private:
    TDSField *FindField(std::string_view name);
    TDSOperat *FindOperation(std::string_view name);

    QueryModel &m_model;
    TOxDBStructure &m_structure;
    const std::string &m_bracketTitle;
    bool m_storedValues;
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>()(name);
        }
    };
    template<typename T>
    using NameMap = std::unordered_map<std::string, T *, NameHash, std::equal_to<>>;
    // A query names the same few fields and operations over and over. Keys
    // are owned: the text may be read a piece at a time.
    NameMap<TDSField> m_fields;
    NameMap<TDSOperat> m_operations;
};

} // namespace tessera
