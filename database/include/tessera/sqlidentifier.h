#pragma once

#include <tessera/databaselocation.h>
#include <tessera/sqlkeywords.h>

#include <QString>

namespace tessera {

/// True when the name can stand unquoted in a statement on the engine and
/// still mean that name: an ASCII letter or "_" followed by ASCII letters,
/// digits and "_", not a keyword (IsSqlKeyword) and, on PostgreSQL, without
/// capitals (an unquoted name is folded to lower case there).
bool IsPlainIdentifier(DatabaseEngine engine, const QString &name);

/// The name as a statement on the engine writes it: unchanged when
/// IsPlainIdentifier, else between the engine's quotes with each quote
/// character inside doubled ("Order Lines", "order", "CustNo" on PostgreSQL;
/// `Order Lines` on MariaDB).
QString SqlIdentifier(DatabaseEngine engine, const QString &name);

/// A table's name as a statement writes it: the schema and the name each as
/// SqlIdentifier writes it, joined by "." (sales."Order Lines"); the name
/// alone when the schema is empty.
QString SqlTableName(DatabaseEngine engine, const QString &schema, const QString &name);

/// The name that SqlIdentifier or SqlTableName wrote: every part between
/// double quotes or back-ticks is taken out of them, its doubled quotes made
/// single, and the parts are joined by "." ("sales.Order Lines" for
/// sales."Order Lines"). A text without quotes comes back as it stands.
QString NameFromSqlIdentifier(const QString &identifier);

} // namespace tessera
