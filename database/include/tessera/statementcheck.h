#pragma once

#include <tessera/databaselocation.h>

#include <QString>

namespace tessera {

/// Checks that a text is exactly one SELECT statement as the given engine
/// reads it, and returns the statement without a final ';' and what follows
/// it (blanks and comments only). Throws tessera::Exception with:
/// - "The statement is empty" for a text of blanks and comments only;
/// - "Only one statement can be run: the text holds more than one" when
///   anything but blanks and closed comments follows a ';' outside a literal;
/// - "Only a SELECT statement can be run" when the first word is not SELECT or
///   WITH, the statement a WITH list belongs to is no SELECT, or the
///   statement writes its rows somewhere (SELECT ... INTO);
/// - "Only a SELECT statement can be run: the text holds a statement that
///   writes" for INSERT, UPDATE, DELETE, MERGE or REPLACE as the statement
///   after a WITH list, and for DELETE or UPDATE right after "(" (PostgreSQL's
///   data-modifying WITH queries);
/// - "Only a SELECT statement that reads can be run: the text locks rows" for
///   FOR UPDATE, FOR NO KEY UPDATE, FOR [KEY] SHARE and LOCK IN SHARE MODE;
/// - "Executable comments (/*! */) are not allowed in a statement" for
///   MariaDB's /*! */ and /*M! */ comments, whose text the server runs or
///   skips depending on its version;
/// - "The statement holds a NUL character".
///
/// The check reads string literals, quoted names and comments the way each
/// engine does: SQLite's '', "", back-tick and [] quoting and "--" comments
/// ending at a line feed; PostgreSQL's E'' strings with backslash escapes,
/// dollar quoting, nested block comments and "--" comments ending at a line
/// feed or carriage return; MariaDB's backslash escapes in '' and "" strings,
/// # comments and "--" comments before a blank or control character, both
/// ending at a line feed. It assumes the session settings the connections
/// set: standard_conforming_strings on for PostgreSQL, and the fixed sql_mode
/// of MariaDB (neither ANSI_QUOTES nor NO_BACKSLASH_ESCAPES).
/// Where unsure it reads a character as statement text, so that it refuses
/// rather than lets a second statement through.
QString CheckSingleSelect(const QString &statement, DatabaseEngine engine);

/// The statement with every literal, quoted name and comment blanked out
/// (same length, so positions match the original). What the check reads.
QString StatementCodeOnly(const QString &statement, DatabaseEngine engine);

} // namespace tessera
