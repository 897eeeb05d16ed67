/*
 * Looks up a column's type code and size in a named database's table, through a shared
 * DatabaseConnections that finds the table and reads its columns.
 */
#include <tessera/databasetableaccessor.h>

#include <tessera/exceptions.h>
#include <tessera/sqlidentifier.h>

namespace tessera {

DatabaseTableAccessor::DatabaseTableAccessor(std::shared_ptr<DatabaseConnections> connections)
    : m_connections(std::move(connections))
{
    // Every lookup dereferences m_connections, so a null pointer is refused here instead of at the
    // first lookup.
    if (!m_connections)
        throw Exception("A table accessor needs the database connections");
}

ColumnInfo DatabaseTableAccessor::FieldInfo(const std::string &databaseName,
                                            const std::string &tableName,
                                            const std::string &fieldName)
{
    const QString database = QString::fromStdString(databaseName);
    const QString table = QString::fromStdString(tableName);
    const QString field = NameFromSqlIdentifier(QString::fromStdString(fieldName));
    const std::vector<ColumnDescription> columns = m_connections->Columns(database, table);
    // An exact spelling wins at once; a name equal ignoring case counts only when it is the sole
    // one, so columns "Id" and "ID" asked for as "id" reach the throw.
    const ColumnDescription *match = nullptr;
    int foldedMatches = 0;
    for (const ColumnDescription &column : columns) {
        if (column.Name == field)
            return column.Type;
        if (column.Name.compare(field, Qt::CaseInsensitive) == 0) {
            match = &column;
            ++foldedMatches;
        }
    }
    if (foldedMatches == 1)
        return match->Type;
    throw Exception("Field " + fieldName + " not found in table " + tableName);
}

} // namespace tessera
