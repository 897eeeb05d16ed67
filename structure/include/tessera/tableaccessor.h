#pragma once

#include <string>

namespace tessera {

/// What the database layer tells about one column of a table.
struct ColumnInfo
{
    int FieldType = 0; ///< Field type code 0 to 22.
    int FieldSize = 0; ///< Size in characters for text columns, else 0.
};

/// The structure's only way into a database: the database layer implements it,
/// tests use a fake. Errors (no such table, no such column) are thrown as
/// tessera::Exception with the database layer's message.
class TableAccessor
{
public:
    virtual ~TableAccessor() = default;
    /// Type and size of the column fieldName of the table in the named database.
    virtual ColumnInfo FieldInfo(const std::string &databaseName, const std::string &tableName,
                                 const std::string &fieldName)
        = 0;
};

} // namespace tessera
