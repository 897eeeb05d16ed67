#pragma once

#include <tessera/databaseconnections.h>

#include <QSqlQueryModel>

#include <memory>

namespace tessera {

/// The rows of a SELECT statement for a grid view. Rows are fetched as the
/// view scrolls to them (QSqlQueryModel's fetchMore), never the whole result
/// at once, where the engine's driver allows it: SQLite does; the PostgreSQL
/// and MariaDB drivers of Qt hand over the whole result of a scrollable query.
///
/// Column titles are set by position after Open and default to the column
/// names of the result. Open throws tessera::Exception (bad database name,
/// refused or failed statement); the model is then empty. Apart from
/// SetColumnTitle with a bad position and the constructor, nothing else
/// throws, so views may call the model freely. Read-only.
class ResultGridModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    /// An empty model over shared connections, which it keeps alive while its
    /// query runs on them. Throws tessera::Exception "A result grid model
    /// needs the database connections" when connections is null. Qt
    /// parent-child ownership as usual.
    explicit ResultGridModel(std::shared_ptr<DatabaseConnections> connections,
                             QObject *parent = nullptr);
    /// Drops the query before the connections may close.
    ~ResultGridModel() override;

    /// Runs the statement given as lines (joined by line breaks), with the
    /// values bound to its placeholders, on the named database
    /// (DatabaseConnections::RunScrollable, with its checks and messages) and
    /// shows its first rows. A result open before is closed first.
    void Open(const QString &databaseName, const QStringList &lines,
              const std::vector<BoundValue> &values = {});
    /// Empties the model; it may be opened again.
    void Close();
    /// Whether a result is shown.
    bool IsOpen() const { return m_open; }

    /// Sets the title of a column of the open result; throws EListError
    /// ("List index out of bounds (n)") for a position outside it.
    void SetColumnTitle(int column, const QString &title);
    /// The title of a column; empty for a position outside the result.
    QString ColumnTitle(int column) const;

private:
    std::shared_ptr<DatabaseConnections> m_connections;
    bool m_open = false;
};

} // namespace tessera
