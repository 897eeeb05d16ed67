#pragma once

#include <tessera/databaselocation.h>

#include <QString>

namespace tessera {

/// Checks that a text is exactly one SELECT statement as the given engine
/// reads it, and returns the statement without a final ';' and what follows
/// it (blanks and comments only). Throws tessera::Exception with:
/// - "The statement is empty" for a text of blanks and comments only;
/// - "Only one statement can be run: the text holds more than one" when
///   anything but blanks and comments follows a ';' outside a literal;
/// - "Only a SELECT statement can be run" when the first word is not SELECT or
///   WITH, or the statement writes its rows somewhere (SELECT ... INTO).
///
/// The check reads string literals, quoted names and comments the way each
/// engine does: SQLite's '', "", back-tick and [] quoting; PostgreSQL's E'' strings
/// with backslash escapes, dollar quoting and nested block comments;
/// MariaDB's backslash escapes in '' and "" strings, # and "-- " comments and
/// /*! */ comments whose text the server runs. It assumes the session
/// settings the connections set: standard_conforming_strings on for
/// PostgreSQL, and neither ANSI_QUOTES nor NO_BACKSLASH_ESCAPES for MariaDB.
/// Where unsure it reads a character as statement text, so that it refuses
/// rather than lets a second statement through.
QString CheckSingleSelect(const QString &statement, DatabaseEngine engine);

/// The statement with every literal, quoted name and comment blanked out
/// (same length, so positions match the original). What the check reads.
QString StatementCodeOnly(const QString &statement, DatabaseEngine engine);

} // namespace tessera
