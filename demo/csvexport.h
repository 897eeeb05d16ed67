#pragma once

#include <QStringList>

#include <functional>

class QSqlQuery;

namespace tessera {

// Writes the header line and every row the active query gives, read one by
// one, to a CSV file (RFC 4180: comma-separated, fields with a comma, a quote
// or a line break quoted, CRLF line ends, UTF-8), each value in the one plain
// form tessera-sql writes too (AppendValueText): NULL an empty field, dates
// and numbers locale-free.
// The file appears only once complete. Throws tessera::Exception when the
// file cannot be written or the query fails while reading.
//
// Progress, when given, gets the number of rows written every
// CsvProgressRows rows; returning false stops the export, and WriteCsv then
// returns false with no file written (nor one that was there replaced).
constexpr int CsvProgressRows = 256;
using CsvProgress = std::function<bool(qint64 rowsWritten)>;
bool WriteCsv(QSqlQuery &query, const QStringList &header, const QString &fileName,
              const CsvProgress &progress = {});

} // namespace tessera
