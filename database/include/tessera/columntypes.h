#pragma once

#include <tessera/tableaccessor.h>

#include <QString>

namespace tessera {

/// The field type code (0 to 22) and size of a column from its declared SQL
/// type, the same for every engine:
///
/// | declared type          | field type     |
/// |------------------------|----------------|
/// | char/varchar(n)        | String (1), size n |
/// | text                   | Memo (16)      |
/// | smallint, tinyint      | Smallint (2)   |
/// | integer/int, bigint    | Integer (3)    |
/// | serial                 | AutoInc (14)   |
/// | boolean                | Boolean (5)    |
/// | real/double/float      | Float (6)      |
/// | money                  | Currency (7)   |
/// | numeric/decimal        | BCD (8)        |
/// | date                   | Date (9)       |
/// | time                   | Time (10)      |
/// | timestamp/datetime     | DateTime (11)  |
/// | blob/bytea             | Blob (15)      |
/// | anything else          | Unknown (0)    |
///
/// with the engines' other spellings of these types (character varying,
/// double precision, int4, float8, time with time zone, longtext, longblob,
/// MariaDB's tinyint(1) for boolean...). Letter case, a length or precision
/// in brackets and "unsigned" do not matter. The size is the declared length
/// of character columns and 0 for every other type.
///
/// A column that the engine numbers by itself (SQLite's AUTOINCREMENT,
/// MariaDB's auto_increment, a PostgreSQL identity or nextval default) is
/// AutoInc whatever its declared type: pass autoIncrement = true.
ColumnInfo ColumnTypeFromDeclared(const QString &declaredType, bool autoIncrement = false);

} // namespace tessera
