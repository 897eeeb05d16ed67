#pragma once

#include <map>
#include <string>
#include <string_view>
#include <textroutines.h>

namespace tessera {

// Finds sections of a stored text the way ReadSection does (first header
// whose trimmed line is "[name]", letter case counting; lines up to the next
// line whose trimmed text begins with "["; one trailing blank line dropped),
// after one pass over the lines, so a text of many sections reads in linear time.
// The lines must outlive the index.
class SectionReader
{
public:
    explicit SectionReader(const StringList &lines);
    // Clears the output; a missing section leaves it empty.
    void ReadSection(std::string_view name, StringList &section) const;
    bool HasSection(std::string_view name) const;

private:
    const StringList &m_lines;
    std::map<std::string, size_t, std::less<>> m_headers; // "[name]" -> line after the header
};

} // namespace tessera
