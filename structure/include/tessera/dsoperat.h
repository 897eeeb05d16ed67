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

    /// Why the template cannot be filled safely, naming the operation, or an
    /// empty text when it can. Read in plain SQL (outside literals, quoted
    /// names and comments), as written for any field and, with its quotes
    /// dropped, for a number field: it may hold no parameter token of an
    /// engine ("?", ":name", "$1", "@name", "#name", "@N" above ValueCount),
    /// no two values side by side, and no value right beside a literal, a
    /// quoted name or a word, since the literal and the placeholder form of
    /// the statement would then differ.
    std::string TemplateProblem() const;
};

} // namespace tessera
