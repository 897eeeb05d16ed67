#include "csvexport.h"

#include <tessera/exceptions.h>

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace tessera {

namespace {

void AppendField(QString &line, const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text)
        if (special.contains(c)) {
            quote = true;
            break;
        }
    if (!quote) {
        line += text;
        return;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    line += QLatin1Char('"') + quoted + QLatin1Char('"');
}

void WriteLine(QSaveFile &file, const QStringList &fields)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        AppendField(line, fields.at(i));
    }
    line += QLatin1String("\r\n");
    file.write(line.toUtf8());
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
    WriteLine(file, header);
    const int columns = query.record().count();
    QStringList fields;
    qint64 rows = 0;
    while (query.next()) {
        fields.clear();
        for (int i = 0; i < columns; ++i) {
            const QVariant value = query.value(i);
            fields.append(value.isNull() ? QString() : value.toString());
        }
        WriteLine(file, fields);
        // QSaveFile drops what it wrote when it goes uncommitted.
        if (++rows % CsvProgressRows == 0 && progress && !progress(rows))
            return false;
    }
    if (query.lastError().isValid())
        throw Exception(query.lastError().text().toStdString());
    if (!file.commit())
        CannotWrite(fileName, file);
    if (progress)
        progress(rows);
    return true;
}

} // namespace tessera
