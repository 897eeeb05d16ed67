#pragma once

#include <tessera/databaseconnections.h>
#include <tessera/oxdbstructure.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace tessera {

/// A structure made from a database, with what could not go into it.
struct GeneratedStructure
{
    /// The structure; its DatabaseName is the database it was made from. It
    /// has no table accessor: set one (DatabaseTableAccessor) to add fields
    /// from the database later.
    std::unique_ptr<TOxDBStructure> Structure;
    /// One sentence for each foreign key, table or column that was left out
    /// and why, for the caller to show; empty when everything went in.
    QStringList Notes;
};

/// Makes a structure that offers every table, view and column of a database
/// (named as ResolveDatabaseName reads names: an alias, a URL or an SQLite
/// file), read with DatabaseConnections::Describe; StructureFromTables says
/// what it holds. Throws tessera::Exception with the database layer's
/// message when the database cannot be opened or read.
GeneratedStructure StructureFromDatabase(DatabaseConnections &connections,
                                         const QString &databaseName);

/// The structure for the tables of a database on the engine:
///
/// - Tables: every table and view in the order given (Describe sorts them
///   by name, ignoring case). TableName is the name as the engine's
///   statements write it: quoted when it is not a plain identifier
///   (SqlTableName: blanks, other characters than ASCII letters, digits and
///   "_", keywords, capitals on PostgreSQL), with its schema on PostgreSQL
///   outside "public". DisplayName is the name as the database spells it
///   (with its schema), followed by " (view)" for a view. Alias: the capitals
///   of the name's words ("O" for ORDERS, "OL" for order_lines or
///   OrderLines, at most three), then a number when that alias is taken or a
///   keyword (C, C1, C2); "T" when the name has no ASCII letter to start one.
/// - Fields: every column of every table, in table and column order.
///   FieldName is the column's name as statements write it (SqlIdentifier).
///   DisplayName is the column's name with "_" read as a blank (runs of them
///   as one, none at either end) and its letter case kept; when two tables
///   have columns of the same display name (ignoring case), each such field
///   is named after its table too, read the same way ("ORDERS CustNo"). FieldType and FieldSize
///   come from ColumnTypeFromDeclared. Dates and date-times have the custom
///   value editor (EditType 2, for the application's calendar), every other
///   field the free text editor.
/// - Operations: the catalogue of the sample structure (EqualTo "is equal
///   to" ... Between "is between", the same names, captions and templates)
///   and IsOnDay "is on day", which finds a date-time on the day of its
///   value whatever the time of day (SQLite: "date(@f) = date('@1')";
///   PostgreSQL and MariaDB: "cast(@f as date) = cast('@1' as date)"). Each
///   field is offered the operations of its type, and each operation's
///   AppliedTypes are the types it is offered for, so the structure editor
///   gives an added field the same ones:
///   | type                          | operations                          |
///   |-------------------------------|-------------------------------------|
///   | String, Memo, FmtMemo         | EqualTo, NotEqual, StartingWith, NotStartingWith, Contains, NotContains, InList, IsNull |
///   | numbers (NumericTypes)        | EqualTo, NotEqual, LessThan, LessOrEqual, GreaterThan, GreaterOrEqual, Between, InList, IsNull |
///   | Date, Time                    | EqualTo, NotEqual, LessThan, LessOrEqual, GreaterThan, GreaterOrEqual, Between, IsNull |
///   | DateTime                      | IsOnDay, then those of Date         |
///   | Boolean                       | EqualTo, NotEqual, IsNull           |
///   | any other type                | IsNull                              |
///   Texts are not compared by order (their order is each engine's
///   collation), and nothing but texts is matched with LIKE.
/// - Links: one inner join for each foreign key of one column, from the
///   table that holds the key (Table1, FldName1) to the table it refers to,
///   in table order and then by the key's column. Left out, each with a
///   note: keys of several columns, keys of a table to itself, a second key
///   between two tables that are linked already (the statement builder
///   would only ever take the first), and keys to a table that is not among
///   the tables.
/// - DefaultMainTable: the table that the most other tables link to; of
///   equals, the first (views only when there is no table).
///
/// Tables whose name differs only in letter case from an earlier one, and
/// tables and columns whose names hold a line break or (tables) "=", cannot
/// be told apart or kept in the structure text: they are left out with a
/// note. The structure's DatabaseName is set to databaseName.
GeneratedStructure StructureFromTables(const std::vector<TableDescription> &tables,
                                       DatabaseEngine engine, const QString &databaseName);

} // namespace tessera
