#pragma once

#include <tessera/databaseconnections.h>
#include <tessera/tableaccessor.h>

#include <memory>

namespace tessera {

/// The structure's way into real databases: TOxDBStructure::AddField reads a
/// column's type code and size through it. Tables and columns are found by
/// their exact name first, else by the one name that equals it ignoring case
/// (PostgreSQL folds unquoted names to lower case); quoted names, as a
/// structure made from the database holds them, stand for the names inside
/// the quotes (DatabaseConnections::FindTable). Throws tessera::Exception
/// with "Table T not found in database D" or "Field F not found in table T",
/// and the connection's message when the database cannot be opened.
class DatabaseTableAccessor : public TableAccessor
{
public:
    /// An accessor over shared connections, which it keeps alive. Throws
    /// tessera::Exception "A table accessor needs the database connections"
    /// when connections is null.
    explicit DatabaseTableAccessor(std::shared_ptr<DatabaseConnections> connections);

    /// The column's type code and size (ColumnTypeFromDeclared), read from the
    /// database each time; the errors above.
    ColumnInfo FieldInfo(const std::string &databaseName, const std::string &tableName,
                         const std::string &fieldName) override;

private:
    std::shared_ptr<DatabaseConnections> m_connections;
};

} // namespace tessera
