/*
 * Indexes the header lines of a sectioned text in one pass, so each section is found by name
 * instead of by rescanning all the lines.
 */
#include "sectionreader.h"

namespace tessera {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Bytes up to 32, which are the space and control characters, count as blank at both ends.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

} // namespace

SectionReader::SectionReader(const StringList &lines)
    : m_lines(lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = Trimmed(lines[i]);
        // The stored value is the index of the line after the header, where the section body
        // starts.
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
            m_headers.emplace(std::string(trimmed), i + 1); // keeps the first occurrence
    }
}

bool SectionReader::HasSection(std::string_view name) const
{
    return m_headers.find("[" + std::string(name) + "]") != m_headers.end();
}

void SectionReader::ReadSection(std::string_view name, StringList &section) const
{
    section.clear();
    const auto found = m_headers.find("[" + std::string(name) + "]");
    if (found == m_headers.end())
        return;
    for (size_t i = found->second; i < m_lines.size(); ++i) {
        const std::string_view trimmed = Trimmed(m_lines[i]);
        // Any line starting with "[" ends the body, even one that is not a complete header.
        if (!trimmed.empty() && trimmed.front() == '[')
            break;
        section.push_back(m_lines[i]);
    }
    // Only one trailing blank line is dropped: the separator a writer puts after each section.
    if (!section.empty() && Trimmed(section.back()).empty())
        section.pop_back();
}

} // namespace tessera
