#pragma once

#include <tessera/textroutines.h>

#include <array>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessera {

// The sections of a query text, found in one pass so that reading stays
// linear however many rows the text holds. Lookups follow ReadSection: the
// first header wins, a section runs to the next line that starts with "[",
// and one trailing blank line is not part of it.
//
// Row sections ("[Row2.13.]") are not looked up by name: each is linked to
// the section one level up ("[Row2.]") while the text is scanned, so reading
// the tree follows pointers. Texts written by the query model come in tree
// order and link without any lookup; other orders fall back to a name index.
//
// Not supported: changing the lines, or the text they view, while the index
// is in use (names are views into them).
class QuerySections
{
public:
    struct Section
    {
        std::string_view Name;
        std::size_t Begin = 0;
        std::size_t End = 0;
        // Row sections one level below, by their number, ascending: a list
        // threaded through the sections, as a large query has one per row.
        const Section *FirstChild = nullptr;
        const Section *NextSibling = nullptr;
        Section *LastChild = nullptr;
        // For a numbered row section ("Row2.13."): "Row2.", 13 and 2.
        std::string_view RowParent;
        int RowNumber = 0;
        int RowDepth = 0;
    };

    explicit QuerySections(std::span<const std::string_view> lines);

    // Whether the name is a numbered row section's; fills in its number,
    // depth and parent's name.
    static bool ReadRowName(std::string_view name, Section &row);

    // Any section but the numbered row sections ("Row", "Main", "RField1" ...).
    const Section *Find(std::string_view name) const;
    // The key value rule; empty without the section or the key.
    std::string Value(const Section *section, std::string_view key) const
    {
        return std::string(ValueView(section, key));
    }
    // The same as a view into the lines.
    std::string_view ValueView(const Section *section, std::string_view key) const;
    StringList Lines(const Section *section) const;
    // The values of several keys by the key value rule, found in one pass
    // over the section: a row section is read once, not once per key.
    template<std::size_t N>
    std::array<std::string_view, N> ValueViews(const Section *section,
                                               const std::array<std::string_view, N> &keys) const
    {
        std::array<std::string_view, N> values {};
        std::array<bool, N> found {};
        std::size_t missing = N;
        std::size_t next = 0;
        for (std::size_t i = section ? section->Begin : 0; section && i < section->End && missing;
             ++i) {
            const std::string_view line = m_lines[i];
            // Written texts hold the keys in the order asked for and in the
            // same letter case: the key after the last one found is tried
            // first, and letters are folded only when the bytes differ. The
            // keys hold no "=", so a line's key is one when the "=" follows it.
            for (std::size_t tried = 0; tried < N; ++tried, next = next + 1 == N ? 0 : next + 1) {
                const std::size_t k = next;
                const std::size_t size = keys[k].size();
                if (found[k] || line.size() <= size || line[size] != '=')
                    continue;
                const std::string_view key = line.substr(0, size);
                if (key == keys[k] || SameText(key, keys[k])) {
                    found[k] = true;
                    values[k] = line.substr(size + 1);
                    --missing;
                    next = k + 1 == N ? 0 : k + 1;
                    break;
                }
            }
        }
        return values;
    }

private:
    void Close(Section &section, std::size_t end);
    bool LinkInTreeOrder();
    void LinkByName();
    static void Append(Section &parent, Section &child);

    std::span<const std::string_view> m_lines;
    std::unordered_map<std::string_view, Section *> m_named; // first headers, row sections aside
    std::deque<Section> m_sections; // every named header, in text order
    std::vector<Section *> m_rowSections; // the numbered row sections, in text order
    Section m_ignored; // headers that name nothing
};

} // namespace tessera
