#pragma once

#include <QVariant>

#include <string>
#include <string_view>

namespace tessera {

/// Appends the plain text of a value read from a database to out, in UTF-8:
/// the one form in which Tessera writes result values out (tessera-sql's
/// --run and Tessera Bench's CSV export), the same on every engine and in
/// every locale, so that a file written from one engine compares equal with
/// one written from another.
/// - NULL: nothing (an empty field).
/// - Whole numbers: plain digits with a minus sign, no grouping.
/// - Floating-point numbers: plain decimals, the shortest that read back as
///   the same number; an exponent only below 1e-6 and from 1e16 up.
/// - Dates "yyyy-MM-dd", times "HH:mm:ss" (".zzz" added when the
///   milliseconds are not 0), date-times the two joined by a blank.
/// - true and false for truth values.
/// - Bytes that are UTF-8 text without NUL as that text (Qt's MariaDB
///   driver hands over text of a binary collation as bytes); other bytes as
///   "\x" and hexadecimal digits, as PostgreSQL shows them.
/// - Anything else (texts, decimals the driver gives as text) as its text.
void AppendValueText(std::string &out, const QVariant &value);

/// Appends text as one field of a CSV file (RFC 4180): in double quotes,
/// with quotes doubled, when it holds a comma, a quote or a line break; as
/// it stands otherwise.
void AppendCsvField(std::string &out, std::string_view text);

} // namespace tessera
