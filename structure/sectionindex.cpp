/*
 * Finds the section headers, which are lines whose trimmed text starts with '[', in one pass and
 * records the range of lines each one covers. It then builds an open-addressing hash table whose
 * slots hold a header's position plus one. Section turns a name into "[name]", tries the header
 * after the previous hit before hashing, and returns a span over that section's lines. A repeated
 * header never enters the table, so lookups give the first one. KeyValueIn and KeyIndex read
 * key=value lines from such a span.
 */
#include <tessera/sectionindex.h>

#include <algorithm>
#include <functional>

namespace tessera {

namespace {

std::size_t HashOf(std::string_view text)
{
    return std::hash<std::string_view> {}(text);
}

} // namespace

SectionIndex::SectionIndex(const StringList &lines)
    : m_lines(lines)
{
    // A section ends at the line where the next header starts; the last section runs to the end of
    // the lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = TrimmedView(lines[i]);
        if (trimmed.empty() || trimmed.front() != '[')
            continue;
        if (!m_headers.empty())
            m_headers.back().end = i;
        // begin skips the header line itself, end is provisional until a later header closes it,
        // and first is cleared below for repeats.
        m_headers.push_back({ trimmed, HashOf(trimmed), i + 1, lines.size(), true });
    }

    // The slot count is a power of two at least twice the header count, so the mask acts as a
    // modulo and at least half the slots stay empty, which ends every probe; for example, 20
    // headers go 16, 32, 64.
    std::size_t slotCount = 16;
    while (slotCount < m_headers.size() * 2)
        slotCount *= 2;
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < m_headers.size(); ++i) {
        Header &header = m_headers[i];
        std::size_t slot = header.hash & mask;
        for (;; slot = (slot + 1) & mask) {
            const std::uint32_t taken = m_slots[slot];
            if (taken == 0) {
                // Slots store the index plus one, so zero marks an empty slot.
                m_slots[slot] = std::uint32_t(i + 1);
                break;
            }
            const Header &other = m_headers[taken - 1];
            // A repeat of an earlier header is flagged and left out of the table, so Find can only
            // ever reach the first one.
            if (other.hash == header.hash && other.text == header.text) {
                header.first = false;
                break;
            }
        }
    }
}

std::size_t SectionIndex::Find(std::string_view header, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t taken = m_slots[slot];
        // An empty slot means the header is absent; the header count serves as the not-found
        // value.
        if (taken == 0)
            return m_headers.size();
        const Header &candidate = m_headers[taken - 1];
        if (candidate.hash == hash && candidate.text == header)
            return taken - 1;
    }
}

SectionLines SectionIndex::Section(std::string_view name)
{
    m_key.assign(1, '[');
    m_key += name;
    m_key += ']';
    std::size_t position = m_headers.size();
    // The header right after the previous hit is taken without hashing only if it is a first
    // occurrence, or a repeated header would win over the earlier one.
    if (m_cursor < m_headers.size() && m_headers[m_cursor].first
        && m_headers[m_cursor].text == m_key) {
        position = m_cursor;
    } else {
        position = Find(m_key, HashOf(m_key));
        if (position == m_headers.size())
            return {};
    }
    m_cursor = position + 1;
    return LinesOf(m_headers[position]);
}

SectionLines SectionIndex::LinesOf(const Header &header) const
{
    std::size_t end = header.end;
    // Drops one trailing blank line, as ReadSection does; a section with no lines gives an empty
    // span.
    if (end > header.begin && TrimmedView(m_lines[end - 1]).empty())
        --end;
    return SectionLines(m_lines.data() + header.begin, end - header.begin);
}

std::string KeyValueIn(SectionLines section, std::string_view key)
{
    for (const std::string &line : section) {
        const auto eq = line.find('=');
        // The whole text before '=' must match the key ignoring ASCII case, untrimmed. A missing
        // key and an empty value both give "".
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return {};
}

KeyIndex::KeyIndex(SectionLines section)
{
    m_values.reserve(section.size());
    for (const std::string &line : section) {
        // Each entry pairs a lowercased copy of the key with a view of the value inside the line,
        // so the lines must outlive the index.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            m_values.emplace_back(LowerCase(std::string_view(line).substr(0, eq)),
                                  std::string_view(line).substr(eq + 1));
    }
    // Stable, so that among equal keys the first line stays first.
    std::stable_sort(m_values.begin(), m_values.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

std::string KeyIndex::Value(std::string_view key) const
{
    const std::string lower = LowerCase(key);
    const auto it
        = std::lower_bound(m_values.begin(), m_values.end(), lower,
                           [](const auto &entry, const std::string &k) { return entry.first < k; });
    // lower_bound lands on the first entry with this key, which the stable sort keeps as the
    // earliest line.
    return it != m_values.end() && it->first == lower ? std::string(it->second) : std::string();
}

} // namespace tessera
