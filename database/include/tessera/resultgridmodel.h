#pragma once

#include <tessera/databaseconnections.h>

#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <vector>

class QThread;
class QTimer;

namespace tessera {

class GridWorker;
class QueryModel;
struct GridRunControl;

/// The rows of a SELECT statement for a grid view, run off the caller's
/// thread: the statement runs and its rows are read on a worker thread with
/// a connection of its own (Qt SQL connections belong to one thread), and
/// reach the model in blocks, so that the window stays responsive while the
/// engine works. The first block comes with the result's columns; further
/// blocks are fetched as the view scrolls to them (fetchMore), from the
/// engine too: the worker reads a block from the server only when it is
/// asked for (DatabaseConnections::RunInBlocks), and the time limit does not
/// count the pauses between. The model holds the rows handed over so far,
/// never more.
///
/// Open returns at once. RunningChanged tells when the statement starts
/// and when it is done (its first rows shown, failed or stopped); Opened
/// that the columns and first rows are in; RunFailed gives the message of a
/// run that failed or was stopped (the engine's message,
/// DatabaseConnections::TimeLimitMessage's text, or
/// DatabaseConnections::StoppedMessage's). Stop asks the engine to stop the
/// statement on the server as well. Opening again stops a run still going.
///
/// Errors are reported the Qt way, never thrown: Open returns false when it
/// cannot start (a name that resolves to no database, a statement the check
/// refuses, a query that does not build), and lastError() then says why, as
/// it does after a run that failed or was stopped.
///
/// The worker's connection takes the time limit the shared connections
/// have when Open is called. The model keeps the shared connections alive.
/// Column titles are set by position and default to the column names of the
/// result. Nothing throws, so views and slots may call the model freely.
/// Read-only. Not supported: sorting, several views fetching at different
/// speeds (they share the rows).
class ResultGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// Rows a block holds.
    static constexpr int BlockSize = 256;

    /// An empty model over shared connections. Without connections (null)
    /// every Open fails with "A result grid model needs the database
    /// connections". Qt parent-child ownership as usual.
    explicit ResultGridModel(std::shared_ptr<DatabaseConnections> connections,
                             QObject *parent = nullptr);
    /// Stops a run still going and waits for its worker to end.
    ~ResultGridModel() override;

    /// Starts running the statement given as lines (joined by line breaks),
    /// with the values bound to its placeholders, on the named database, read
    /// only (DatabaseConnections::RunInBlocks, with its checks and messages), and
    /// returns at once; a run still going is stopped first and the model
    /// emptied. Titles name the columns by position, where not empty.
    /// Returns false, with lastError() set (QSqlError::ConnectionError), for
    /// a name that resolves to no database, and (QSqlError::StatementError)
    /// for a statement the check refuses; everything the engine says comes
    /// later, through RunFailed and lastError().
    bool Open(const QString &databaseName, const QStringList &lines,
              const std::vector<BoundValue> &values = {}, const QStringList &titles = {});
    /// Builds the query for the named database
    /// (DatabaseConnections::BuildStatement: its dialect, its values bound)
    /// and opens it as above, the columns titled with the result fields'
    /// captions. Returns false for the build's errors as well, with their
    /// message in lastError() (QSqlError::StatementError).
    bool Open(const QString &databaseName, QueryModel &query);
    /// Stops the run, on the server too; the rows shown stay. Nothing when
    /// nothing runs.
    void Stop();
    /// Stops a run and empties the model; it may be opened again.
    void Close();
    /// Whether a result is shown (its columns have arrived).
    bool IsOpen() const { return m_open; }
    /// Whether the statement runs, from Open until its first rows arrive or
    /// it fails or is stopped.
    bool IsRunning() const { return m_running; }
    /// Why the last Open failed, or the last run failed or was stopped (its
    /// text is the message RunFailed gave); no error (QSqlError::NoError)
    /// after an Open that started and a run that went well.
    QSqlError lastError() const { return m_error; }
    /// Processes events until the run is done and no block asked for is
    /// still on its way, or the time is up; returns whether it is done. For
    /// programs without an event loop of their own, and tests.
    bool WaitForRows(std::chrono::milliseconds timeout = std::chrono::seconds(60));

    /// Sets the title of a column of the open result; returns false, with
    /// nothing changed, for a position outside it.
    bool SetColumnTitle(int column, const QString &title);
    /// The title of a column; empty for a position outside the result.
    QString ColumnTitle(int column) const;
    /// The result's columns with their names and types as the engine gave
    /// them; empty before the columns arrive.
    QSqlRecord record() const { return m_record; }

    /// The rows that have arrived so far.
    int rowCount(const QModelIndex &parent = {}) const override;
    /// The result's columns; 0 before they arrive.
    int columnCount(const QModelIndex &parent = {}) const override;
    /// A value of a row that has arrived (Qt::DisplayRole, Qt::EditRole).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// Column titles (ColumnTitle); rows are numbered as Qt numbers them.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// True while the run has rows the view has not asked for yet.
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    /// Asks the worker for the next block of rows; they arrive later.
    void fetchMore(const QModelIndex &parent = {}) override;

signals:
    /// The statement started (true) or is done (false).
    void RunningChanged(bool running);
    /// The columns and the first rows are in.
    void Opened();
    /// The run failed or was stopped, with the message to show.
    void RunFailed(const QString &message);

private:
    struct Worker
    {
        QPointer<QThread> Thread;
        QPointer<GridWorker> Object;
        std::shared_ptr<GridRunControl> Control;
        // The engine was asked to stop the statement: asked again until the
        // thread ends, for a request that came before the statement reached
        // the server does not stop it.
        bool Cancelled = false;
    };

    void OnColumns(const QSqlRecord &record);
    void OnRows(const QList<QVariantList> &rows, bool more);
    void OnFailed(const QString &message);
    void SetRunning(bool running);
    // Opens for the statement; may throw, for Open to turn into lastError().
    void Start(const QString &databaseName, const QStringList &lines,
               const std::vector<BoundValue> &values, const QStringList &titles);
    bool Fail(QSqlError::ErrorType type, const QString &message);
    // Stops the current worker (on the server too) and lets it end by itself.
    void Retire();
    // Asks again for every retired worker whose statement may still run.
    void CancelRetiredAgain();

    std::shared_ptr<DatabaseConnections> m_connections;
    Worker m_worker;
    std::vector<Worker> m_retired; // Stopped, ending on their own threads.
    QTimer *m_cancelAgain = nullptr; // Child of the model.
    quint64 m_run = 0; // Counts the runs, so that a retired worker's late news is dropped.
    QSqlRecord m_record;
    QStringList m_titles;
    std::vector<QVariantList> m_rows;
    int m_columns = 0;
    bool m_open = false;
    bool m_running = false;
    bool m_more = false;
    bool m_fetching = false;
    QSqlError m_error;
};

} // namespace tessera
