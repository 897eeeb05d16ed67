#pragma once

#include <tessera/textroutines.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

/// The lines of one section, viewed in place (no copies).
using SectionLines = std::span<const std::string>;

/// Finds every section of a text in one pass, so that reading a structure with
/// many sections stays linear in the size of the text. The lookups give the
/// same lines as ReadSection: the first header wins, letter case counts, and
/// one trailing blank line is dropped.
///
/// The reader asks for sections mostly in the order they were written, so a
/// lookup first tries the header after the one found last and only then the
/// hash table; both keep memory access close to sequential on large texts.
///
/// Not supported: changing or destroying the lines while the index is in use
/// (it keeps views into them).
class SectionIndex
{
public:
    /// Indexes the sections of the lines, which must outlive the index.
    explicit SectionIndex(const StringList &lines);

    /// The lines of the section named name (without brackets); empty when the
    /// text has no such section.
    SectionLines Section(std::string_view name);

private:
    struct Header
    {
        std::string_view text; // the trimmed header line, "[Main]"
        std::size_t hash;
        std::size_t begin; // first line after the header
        std::size_t end; // the next header line, or the end of the text
        bool first; // no earlier header has the same text
    };

    std::size_t Find(std::string_view header, std::size_t hash) const;
    SectionLines LinesOf(const Header &header) const;

    const StringList &m_lines;
    std::vector<Header> m_headers;
    // Open addressing over m_headers: position + 1, or 0 for an empty slot.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_cursor = 0;
    std::string m_key; // reused for "[" + name + "]"
};

/// The key value rule (KeyValue) on a section viewed in place.
std::string KeyValueIn(SectionLines section, std::string_view key);

/// The values of several keys, each by the key value rule, found in one pass
/// over the section. The views point into the section's lines.
template<std::size_t N>
std::array<std::string_view, N> KeyValuesIn(SectionLines section,
                                            const std::array<std::string_view, N> &keys)
{
    std::array<std::string_view, N> values {};
    std::array<bool, N> found {};
    std::size_t missing = N;
    for (const std::string &line : section) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view key = std::string_view(line).substr(0, eq);
        for (std::size_t k = 0; k < N; ++k) {
            if (!found[k] && SameText(key, keys[k])) {
                found[k] = true;
                values[k] = std::string_view(line).substr(eq + 1);
                --missing;
            }
        }
        if (missing == 0)
            break;
    }
    return values;
}

/// Maps keys to the value of their first key line, ignoring ASCII letter case,
/// for the lookups that would otherwise search one section once per line.
/// Keeps views into the section's lines, which must outlive it.
class KeyIndex
{
public:
    /// Indexes the key lines of the section.
    explicit KeyIndex(SectionLines section);
    /// The value of the key by the key value rule; empty when there is none.
    std::string Value(std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string_view>> m_values; // sorted by key
};

} // namespace tessera
