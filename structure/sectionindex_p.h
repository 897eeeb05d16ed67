#pragma once

#include "textroutines.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessera {

// The lines of one section, viewed in place (no copies).
using SectionLines = std::span<const std::string>;

// Finds every section of a text in one pass, so that reading a structure with
// many sections stays linear in the size of the text. The lookups give the
// same lines as ReadSection: the first header wins, letter case counts, and
// one trailing blank line is dropped.
//
// Not supported: changing the lines while the index is in use (it keeps views
// into them).
class SectionIndex
{
public:
    explicit SectionIndex(const StringList &lines);

    // Empty when the text has no such section.
    SectionLines Section(std::string_view name) const;

private:
    const StringList &m_lines;
    // Trimmed header line ("[Main]") -> first line after it and end of the section.
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> m_sections;
};

// The key value rule on a section viewed in place.
std::string KeyValueIn(SectionLines section, std::string_view key);

// Maps keys to the value of their first key line, ignoring ASCII letter case,
// for the lookups that would otherwise search one section once per line.
class KeyIndex
{
public:
    explicit KeyIndex(SectionLines section);
    std::string Value(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string_view> m_values;
};

} // namespace tessera
