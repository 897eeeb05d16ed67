#include "querysections_p.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace tessera {

// "Row2.13." is row 13 of "Row2.": the parent's name, the number and the
// depth (the number of "."). Numbers count only in the form the writer gives
// them (no sign, no leading zero); anything else is no row section.
bool QuerySections::ReadRowName(std::string_view name, Section &row)
{
    if (name.size() < 5 || name.substr(0, 3) != "Row" || name.back() != '.')
        return false;
    // One pass from the end: the digits of the last number, then the dots
    // of the parent's part.
    std::size_t digitsAt = name.size() - 1;
    int number = 0;
    int scale = 1;
    while (digitsAt > 3 && IsDigit(name[digitsAt - 1]) && name.size() - digitsAt <= 9) {
        --digitsAt;
        number += (name[digitsAt] - '0') * scale;
        scale *= 10;
    }
    const std::size_t digitCount = name.size() - 1 - digitsAt;
    if (digitCount == 0 || digitCount > 9 || name[digitsAt] == '0'
        || (digitsAt > 3 && name[digitsAt - 1] != '.'))
        return false;
    row.RowNumber = number;
    row.RowParent = name.substr(0, digitsAt);
    row.RowDepth = 1 + int(std::count(name.begin(), name.begin() + std::ptrdiff_t(digitsAt), '.'));
    return true;
}

QuerySections::QuerySections(std::span<const std::string_view> lines)
    : m_lines(lines)
{
    Section *current = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Most lines are keys: a first character that is neither "[" nor
        // trimmed away settles it without trimming the line.
        if (lines[i].empty()
            || (lines[i].front() != '[' && static_cast<unsigned char>(lines[i].front()) > 32))
            continue;
        const std::string_view trimmed = TrimmedView(lines[i]);
        if (trimmed.empty() || trimmed.front() != '[')
            continue;
        if (current)
            Close(*current, i);
        current = &m_ignored;
        // A header that does not end with "]" matches no name but still ends a section.
        if (trimmed.size() >= 2 && trimmed.back() == ']') {
            current = &m_sections.emplace_back();
            current->Name = trimmed.substr(1, trimmed.size() - 2);
            if (ReadRowName(current->Name, *current))
                m_rowSections.push_back(current);
            else
                m_named.try_emplace(current->Name, current);
        }
        current->Begin = i + 1;
    }
    if (current)
        Close(*current, lines.size());
    if (!LinkInTreeOrder())
        LinkByName();
}

void QuerySections::Close(Section &section, std::size_t end)
{
    section.End = end;
    if (section.End > section.Begin && TrimmedView(m_lines[section.End - 1]).empty())
        --section.End;
}

// In tree order every row section's parent is the last row section seen one
// level up, and the numbers below a bracket ascend; a text that keeps to this
// (as written texts do) is linked without a single lookup. Returns false, with
// nothing linked, for any other text.
bool QuerySections::LinkInTreeOrder()
{
    auto top = m_named.find("Row");
    Section *root = top == m_named.end() ? nullptr : top->second;
    std::vector<Section *> lastAtDepth { root };
    for (Section *section : m_rowSections) {
        const Section &row = *section;
        Section *parent = nullptr;
        if (std::size_t(row.RowDepth) <= lastAtDepth.size()) {
            Section *candidate = lastAtDepth[std::size_t(row.RowDepth) - 1];
            if (candidate && (row.RowDepth == 1 || candidate->Name == row.RowParent))
                parent = candidate;
        }
        if (!parent || (parent->LastChild && parent->LastChild->RowNumber >= row.RowNumber)) {
            for (Section &s : m_sections)
                s.FirstChild = s.NextSibling = s.LastChild = nullptr;
            return false;
        }
        Append(*parent, *section);
        lastAtDepth.resize(std::size_t(row.RowDepth) + 1);
        lastAtDepth[std::size_t(row.RowDepth)] = section;
    }
    return true;
}

void QuerySections::LinkByName()
{
    std::unordered_map<std::string_view, Section *> rows;
    rows.reserve(m_rowSections.size());
    std::vector<std::pair<Section *, Section *>> children;
    children.reserve(m_rowSections.size());
    for (Section *section : m_rowSections)
        rows.try_emplace(section->Name, section);
    for (auto &[name, section] : rows) {
        const Section &row = *section;
        Section *parent = nullptr;
        if (row.RowDepth == 1) {
            auto it = m_named.find(row.RowParent);
            parent = it == m_named.end() ? nullptr : it->second;
        } else {
            auto it = rows.find(row.RowParent);
            parent = it == rows.end() ? nullptr : it->second;
        }
        if (parent)
            children.emplace_back(parent, section);
    }
    // Grouped by parent, each group by number: then every list is threaded
    // in ascending order. Equal numbers cannot meet, the names being unique.
    std::sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? std::less<const Section *>()(a.first, b.first)
                                  : a.second->RowNumber < b.second->RowNumber;
    });
    for (const auto &[parent, child] : children)
        Append(*parent, *child);
}

void QuerySections::Append(Section &parent, Section &child)
{
    if (parent.LastChild)
        parent.LastChild->NextSibling = &child;
    else
        parent.FirstChild = &child;
    parent.LastChild = &child;
}

const QuerySections::Section *QuerySections::Find(std::string_view name) const
{
    auto it = m_named.find(name);
    return it == m_named.end() ? nullptr : it->second;
}

std::string_view QuerySections::ValueView(const Section *section, std::string_view key) const
{
    if (!section)
        return std::string_view();
    for (std::size_t i = section->Begin; i < section->End; ++i) {
        const std::string_view line = m_lines[i];
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && SameText(line.substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return std::string_view();
}

StringList QuerySections::Lines(const Section *section) const
{
    if (!section)
        return StringList();
    return StringList(m_lines.begin() + std::ptrdiff_t(section->Begin),
                      m_lines.begin() + std::ptrdiff_t(section->End));
}

} // namespace tessera
