/*
 * Streams a query's rows into a CSV file through QSaveFile. The header names go out first. Then
 * each row read by next() has every value turned into text by AppendValueText and quoted as needed
 * by AppendCsvField, and one reused line buffer is flushed per row by WriteLine. The file replaces
 * its target only at commit; an early return or a throw leaves it uncommitted.
 */
#include "csvexport.h"

#include <tessera/exceptions.h>
#include <tessera/valuetext.h>

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace tessera {

namespace {

void WriteLine(QSaveFile &file, std::string &line)
{
    line += "\r\n";
    file.write(line.data(), qint64(line.size()));
    line.clear();
}

[[noreturn]] void CannotWrite(const QString &fileName, const QSaveFile &file)
{
    throw Exception("Cannot write " + fileName.toStdString() + ": "
                    + file.errorString().toStdString());
}

} // namespace

bool WriteCsv(QSqlQuery &query, const QStringList &header, const QString &fileName,
              const CsvProgress &progress)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(fileName, file);
    std::string line;
    std::string text;
    for (int i = 0; i < header.size(); ++i) {
        if (i > 0)
            line += ',';
        AppendCsvField(line, header.at(i).toStdString());
    }
    WriteLine(file, line);
    // Every row writes this many fields, whatever the header's length.
    const int columns = query.record().count();
    qint64 rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                line += ',';
            text.clear();
            AppendValueText(text, query.value(i));
            AppendCsvField(line, text);
        }
        WriteLine(file, line);
        // QSaveFile drops what it wrote when it goes uncommitted.
        if (++rows % CsvProgressRows == 0 && progress && !progress(rows))
            return false;
    }
    // next() returns false both at the end and on a fetch error; only lastError tells them apart,
    // and the throw leaves the file uncommitted.
    if (query.lastError().isValid())
        throw Exception(query.lastError().text().toStdString());
    if (!file.commit())
        CannotWrite(fileName, file);
    if (progress)
        progress(rows);
    return true;
}

} // namespace tessera
