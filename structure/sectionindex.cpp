#include "sectionindex_p.h"

namespace tessera {

namespace {

std::string_view TrimmedView(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

SectionIndex::SectionIndex(const StringList &lines)
    : m_lines(lines)
{
    std::string_view header;
    std::size_t start = 0;
    bool open = false;
    const auto close = [&](std::size_t end) {
        if (open)
            m_sections.try_emplace(header, start, end);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = TrimmedView(lines[i]);
        if (trimmed.empty() || trimmed.front() != '[')
            continue;
        close(i);
        header = trimmed;
        start = i + 1;
        open = true;
    }
    close(lines.size());
}

SectionLines SectionIndex::Section(std::string_view name) const
{
    std::string header;
    header.reserve(name.size() + 2);
    header += '[';
    header += name;
    header += ']';
    const auto it = m_sections.find(header);
    if (it == m_sections.end())
        return {};
    auto [begin, end] = it->second;
    if (end > begin && TrimmedView(m_lines[end - 1]).empty())
        --end;
    return SectionLines(m_lines.data() + begin, end - begin);
}

std::string KeyValueIn(SectionLines section, std::string_view key)
{
    for (const std::string &line : section) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return {};
}

KeyIndex::KeyIndex(SectionLines section)
{
    for (const std::string &line : section) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        m_values.try_emplace(LowerCase(std::string_view(line).substr(0, eq)),
                             std::string_view(line).substr(eq + 1));
    }
}

std::string KeyIndex::Value(std::string_view key) const
{
    const auto it = m_values.find(LowerCase(key));
    return it == m_values.end() ? std::string() : std::string(it->second);
}

} // namespace tessera
