#pragma once

#include <string>
#include <tessera/textroutines.h>

namespace tessera {

class QueryModel;

/// The names a query holds that its structure lacks, as a query made for
/// another structure (or for an older form of this one) has them. Reading
/// such a query keeps the names as text; this says which they are, so that
/// a program can tell the user at once instead of failing at the build.
struct MissingNames
{
    /// The main table's name when the structure has no table of that name.
    std::string MainTable;
    /// Field names (TableName "." FieldName) of conditions and result
    /// fields, each once ignoring ASCII letter case, in the order met:
    /// conditions in tree order, then result fields.
    StringList Fields;
    /// Operation names of conditions, each once, in the order met.
    StringList Operations;

    /// True when the structure holds every name.
    bool Empty() const { return MainTable.empty() && Fields.empty() && Operations.empty(); }
};

/// The names of the query that its structure lacks; every name is missing
/// when the query has no structure.
MissingNames FindMissingNames(const QueryModel &query);

/// The sentence that tells a user, for a query that is not Empty:
/// "The query names what the structure lacks: the main table CUSTOMER; the
/// fields CUSTOMER.Company and ORDERS.SaleDate; the operation IsOnDay. It was
/// made for another structure." At most maxNames names of each kind are
/// listed, the rest counted ("and 3 more"). Empty for an Empty one.
std::string MissingNamesMessage(const MissingNames &missing, int maxNames = 8);

} // namespace tessera
