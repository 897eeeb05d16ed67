#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QSqlQueryModel;

namespace tessera {

// Where the window's statements run: the database layer, reached by the
// structure's database name. Failures throw tessera::Exception with the
// engine's message.

// The grid's model: rows are fetched as the grid scrolls to them.
QSqlQueryModel *NewResultModel(QObject *parent);
// Runs the statement into the model, replacing what it showed.
void RunIntoModel(QSqlQueryModel &model, const QString &databaseName, const QString &statement);
void SetColumnTitle(QSqlQueryModel &model, int column, const QString &title);
// Runs the statement again and writes every row it gives to a CSV file
// (RFC 4180), the header line first. Rows are streamed, never all held.
void WriteCsv(const QString &fileName, const QString &databaseName, const QString &statement,
              const QStringList &header);

} // namespace tessera
