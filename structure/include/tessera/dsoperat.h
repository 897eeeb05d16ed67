#pragma once

#include <tessera/fieldtypes.h>

#include <string>

namespace tessera {

// One operation of the structure's catalogue: an SQL template in which "@f"
// stands for the field and "@1", "@2" for the values.
class TDSOperat
{
public:
    std::string Name;        // key; fields and query files refer to it by this name
    std::string DisplayName; // "is equal to"
    std::string SQLName;     // "@f = '@1'"
    std::string ValFormat;   // text between the two value editors ("and"), or empty
    TFieldTypes AppliedTypes = 0;

    // The number of "@" in SQLName minus one: -1 for a template without "@".
    int ValueCount() const;
};

} // namespace tessera
