#pragma once

#include <string>
#include <vector>

namespace tessera {

// The condition lines as one text, for a statement that is only written
// out: a string per line took more memory than the lines themselves. Line i
// ends at Ends[i] and starts where line i - 1 ends.
struct WhereText
{
    std::string Text;
    std::vector<std::size_t> Ends;
};

} // namespace tessera
