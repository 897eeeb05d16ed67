#pragma once

#include <QStringList>

class QSqlQuery;

namespace tessera {

// Writes the header line and every row the active query gives, read one by
// one, to a CSV file (RFC 4180: comma-separated, fields with a comma, a quote
// or a line break quoted, CRLF line ends, UTF-8). NULL is an empty field.
// The file appears only once complete. Throws tessera::Exception when the
// file cannot be written or the query fails while reading.
void WriteCsv(QSqlQuery &query, const QStringList &header, const QString &fileName);

} // namespace tessera
