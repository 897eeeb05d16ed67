#include <tessera/resultgridmodel.h>

#include <tessera/exceptions.h>

#include <QSqlError>

namespace tessera {

ResultGridModel::ResultGridModel(std::shared_ptr<DatabaseConnections> connections,
                                 QObject *parent)
    : QSqlQueryModel(parent)
    , m_connections(std::move(connections))
{
    if (!m_connections)
        throw Exception("A result grid model needs the database connections");
}

ResultGridModel::~ResultGridModel()
{
    // The query must go before the connections it runs on may close.
    clear();
}

void ResultGridModel::Open(const QString &databaseName, const QStringList &lines,
                           const std::vector<BoundValue> &values)
{
    Close();
    setQuery(m_connections->RunScrollable(databaseName, lines.join(QLatin1Char('\n')), values));
    if (lastError().isValid()) {
        const QString message = lastError().text().trimmed();
        Close();
        throw Exception(message.toStdString());
    }
    m_open = true;
}

void ResultGridModel::Close()
{
    clear();
    m_open = false;
}

void ResultGridModel::SetColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= columnCount())
        throw EListError(column);
    setHeaderData(column, Qt::Horizontal, title, Qt::DisplayRole);
}

QString ResultGridModel::ColumnTitle(int column) const
{
    return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace tessera
