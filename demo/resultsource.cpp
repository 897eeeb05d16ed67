/*
 * Runs SQL statements on SQLite connections named after the database file, either into a grid
 * model or streamed into a CSV file. Connection opens a read-only connection registered under the
 * database name, or reuses one already registered. Each failure becomes a tessera::Exception
 * carrying the driver's message.
 */
#include "resultsource.h"

#include <tessera/exceptions.h>

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace tessera {

namespace {

// The database name serves as both the connection name and the file name, so a second call reuses
// the registered connection.
QSqlDatabase Connection(const QString &databaseName)
{
    QSqlDatabase db = QSqlDatabase::database(databaseName);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), databaseName);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    // A connection that is already open is returned as it is.
    if (!db.isOpen() && !db.open())
        throw Exception(db.lastError().text().toStdString());
    return db;
}

// Quotes a field only when it holds a quote, comma or line break, and doubles any quotes inside.
// For example, a"b becomes "a""b".
QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(','))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(CsvField(field));
    // Each line ends with CRLF and is encoded as UTF-8.
    return (quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

QSqlQueryModel *NewResultModel(QObject *parent)
{
    return new QSqlQueryModel(parent);
}

void RunIntoModel(QSqlQueryModel &model, const QString &databaseName, const QString &statement)
{
    model.setQuery(statement, Connection(databaseName));
    if (model.lastError().isValid())
        throw Exception(model.lastError().text().toStdString());
}

void SetColumnTitle(QSqlQueryModel &model, int column, const QString &title)
{
    model.setHeaderData(column, Qt::Horizontal, title);
}

void WriteCsv(const QString &fileName, const QString &databaseName, const QString &statement,
              const QStringList &header)
{
    QSqlQuery query(Connection(databaseName));
    // Forward-only keeps the query from holding rows it has already passed.
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw Exception(query.lastError().text().toStdString());
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a throw
    // before then leaves any existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception("Cannot write " + fileName.toStdString() + ": "
                        + file.errorString().toStdString());
    file.write(CsvLine(header));
    // The width comes from the result, not from the header, and the two counts are not compared.
    const int columns = query.record().count();
    QStringList fields;
    while (query.next()) {
        fields.clear();
        for (int i = 0; i < columns; ++i)
            fields.append(query.value(i).toString());
        file.write(CsvLine(fields));
    }
    // An error while fetching ends the loop like the last row, so it is checked only after the
    // loop.
    if (query.lastError().isValid())
        throw Exception(query.lastError().text().toStdString());
    if (!file.commit())
        throw Exception("Cannot write " + fileName.toStdString() + ": "
                        + file.errorString().toStdString());
}

} // namespace tessera
