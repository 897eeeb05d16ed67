#pragma once

#include "queryreading_p.h"

#include <tessera/filterrow.h>
#include <tessera/textroutines.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessera {

class QueryModel;

// Reads a query text a line at a time, as it comes: no list of lines and no
// index of sections is made, which on a large query touched more memory than
// the rows themselves. It reads the texts the query model writes (the head
// before the rows, row sections in tree order) exactly as the section index
// does, and finds out from the text itself when a text is not one of them;
// the caller then reads that text whole with the index, which takes any
// order. An error waits until the text is known to be one this reader reads,
// so that both ways fail with the same message.
class QueryTextStream
{
public:
    // Titles the text lacks stay those given.
    QueryTextStream(QueryModel &model, const StringList &titles);
    ~QueryTextStream();
    QueryTextStream(const QueryTextStream &) = delete;
    QueryTextStream &operator=(const QueryTextStream &) = delete;

    void Line(std::string_view line);
    // Whether the text has turned out to need the whole-text reader; later
    // lines are then passed over.
    bool NeedsWholeText() const { return m_whole; }

    struct Result
    {
        QueryHead Head;
        std::unique_ptr<TFilterBracket> Top;
        bool HasTop = false;
        StringList ResultFields;
    };
    // After the last line: the text read, or nothing when the whole-text
    // reader must read it. Throws the text's first error.
    std::optional<Result> Finish();

private:
    enum class Kind { None, Skipped, Named, Row };
    // A row section on the path from the top row section to the one read
    // last: what its children need to know.
    struct Level
    {
        std::string Name;
        int LastChild = 0;
        TFilterBracket *Bracket = nullptr; // null unless read as a bracket
        int RowCount = 0;
    };

    void Header(std::string_view trimmed);
    void RowHeader(std::string_view name, std::string_view parent, int number, int depth);
    void StartRow(int depth, int number);
    void RowLine(std::string_view line);
    void CloseRow();
    bool HasNamed(const std::string &name) const;
    void StartRows();
    void Fail();
    // The sections other than rows as a text of their own, first of each
    // name only, each as read: the section index reads the head from it.
    StringList NamedText() const;

    QueryModel &m_model;
    const StringList &m_titles;
    bool m_whole = false;
    std::exception_ptr m_error;
    std::size_t m_lineCount = 0;

    Kind m_kind = Kind::None;
    std::vector<std::pair<std::string, StringList>> m_named;
    std::unordered_set<std::string> m_namedNames;

    // The rows, once the top row section is reached.
    std::vector<Level> m_levels;
    std::optional<QueryHead> m_head;
    std::optional<RowBuilder> m_builder;
    std::unique_ptr<TFilterBracket> m_top;
    bool m_hasTop = false;

    // The row section being read.
    int m_rowDepth = 0;
    int m_rowNumber = 0;
    int m_rowLines = 0;
    bool m_lastBlank = false;
    std::size_t m_missing = 0;
    std::size_t m_nextKey = 0;
    std::array<std::string, RowKeys.size()> m_values;
    std::array<bool, RowKeys.size()> m_found {};
};

} // namespace tessera
