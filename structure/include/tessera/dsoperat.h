#pragma once

#include <tessera/fieldtypes.h>

#include <string>

namespace tessera {

/// One operation of the structure's catalogue: an SQL template in which "@f"
/// stands for the field and "@1", "@2" for the values. Owned by the structure.
class TDSOperat
{
public:
    std::string Name;        ///< Key; fields and query files refer to it by this name.
    std::string DisplayName; ///< What users read, "is equal to".
    std::string SQLName;     ///< The SQL template, "@f = '@1'".
    std::string ValFormat;   ///< Text between the two value editors ("and"), or empty.
    TFieldTypes AppliedTypes = 0; ///< Field type codes the operation is offered for.

    /// The number of "@" in SQLName minus one: -1 for a template without "@".
    int ValueCount() const;
};

} // namespace tessera
