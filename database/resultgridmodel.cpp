/*
 * Runs one SELECT on a worker thread and shows its rows as a Qt table model that grows block by
 * block as views ask for more. Open checks the statement, starts a GridWorker on its own QThread
 * and keeps it in m_worker; the worker's signals come back queued to this thread and count only
 * while their run number still equals m_run. Stop, Close, a failure or a new Open retire the
 * worker: m_run moves on, so late signals are dropped, and the engine is asked to cancel only
 * while it is still working. Retired workers wait in m_retired until their threads end.
 */
#include <tessera/resultgridmodel.h>

#include "gridworker_p.h"

#include <tessera/exceptions.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>
#include <tessera/statementcheck.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace tessera {

namespace {

QString NoConnectionsMessage()
{
    return QStringLiteral("A result grid model needs the database connections");
}

} // namespace

ResultGridModel::ResultGridModel(std::shared_ptr<DatabaseConnections> connections,
                                 QObject *parent)
    : QAbstractTableModel(parent)
    , m_connections(std::move(connections))
    , m_cancelAgain(new QTimer(this))
{
    // While any retired run still runs on the engine, its cancel request is sent again every 300
    // ms.
    m_cancelAgain->setInterval(std::chrono::milliseconds(300));
    connect(m_cancelAgain, &QTimer::timeout, this, &ResultGridModel::CancelRetiredAgain);
}

ResultGridModel::~ResultGridModel()
{
    Retire();
    // The threads must be done before their objects go; the statements are
    // stopped on the server, so they end soon.
    for (Worker &worker : m_retired) {
        if (worker.Thread) {
            // A cancelled run is asked to stop again after each 300 ms wait, as CancelRetiredAgain
            // does while the model lives.
            while (!worker.Thread->wait(300))
                if (worker.Cancelled)
                    worker.Control->Stop();
            delete worker.Object;
            delete worker.Thread;
        }
    }
}

// Builds the statement from the query model, then runs it through the other Open with the query's
// parameters and its field captions as column titles. Returns false with error() set when a step
// fails.
bool ResultGridModel::Open(const QString &databaseName, QueryModel &query)
{
    Close();
    m_error = QSqlError();
    if (!m_connections)
        return Fail(QSqlError::ConnectionError, NoConnectionsMessage());
    QString statement;
    try {
        // Resolved first, so that an unknown name is told apart from a query
        // that does not build.
        ResolveDatabaseName(databaseName);
    } catch (const std::exception &e) {
        // A name that cannot be resolved counts as a connection error; a query that does not build
        // counts as a statement error.
        return Fail(QSqlError::ConnectionError, QString::fromUtf8(e.what()));
    }
    try {
        statement = m_connections->BuildStatement(databaseName, query);
    } catch (const std::exception &e) {
        return Fail(QSqlError::StatementError, QString::fromUtf8(e.what()));
    }
    QStringList titles;
    const TRFieldList &fields = query.QResult().RFields();
    for (int i = 0; i < fields.Count(); ++i)
        titles.append(QString::fromStdString(fields.Items(i)->Caption()));
    return Open(databaseName, statement.split(QLatin1Char('\n')), query.QResult().Parameters,
                titles);
}

// Returns true as soon as the worker thread has started; rows arrive later through OnColumns and
// OnRows, and Opened or RunFailed says how the run ended. Any previous run is closed first.
bool ResultGridModel::Open(const QString &databaseName, const QStringList &lines,
                           const std::vector<BoundValue> &values, const QStringList &titles)
{
    Close();
    m_error = QSqlError();
    if (!m_connections)
        return Fail(QSqlError::ConnectionError, NoConnectionsMessage());
    const QString statement = lines.join(QLatin1Char('\n'));
    DatabaseEngine engine;
    try {
        engine = ResolveDatabaseName(databaseName).Engine;
    } catch (const std::exception &e) {
        return Fail(QSqlError::ConnectionError, QString::fromUtf8(e.what()));
    }
    try {
        // Refused here, where the caller hears of it at once; the worker's
        // run checks again.
        CheckSingleSelect(statement, engine);
    } catch (const std::exception &e) {
        return Fail(QSqlError::StatementError, QString::fromUtf8(e.what()));
    }
    m_titles = titles;
    // Each run gets a new number, so signals that a retired worker sent before it stopped are told
    // apart and ignored.
    const quint64 run = ++m_run;
    auto control = std::make_shared<GridRunControl>();
    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("ResultGridModel run"));
    const DatabaseConnections::PasswordProvider provider = m_connections->CurrentPasswordProvider();
    auto *worker = new GridWorker(databaseName, statement, values,
                                  m_connections->StatementTimeLimit(), bool(provider), control);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &GridWorker::Start);
    // Both go once the thread has ended, whether or not the model is still
    // there, and on this thread, so that the model's guarded pointers to
    // them never change under it.
    connect(thread, &QThread::finished, thread, [thread, worker] {
        delete worker;
        thread->deleteLater();
    });
    connect(worker, &GridWorker::Columns, this, [this, run](const QSqlRecord &record) {
        if (run == m_run)
            OnColumns(record);
    });
    connect(worker, &GridWorker::Rows, this, [this, run](const QList<QVariantList> &rows, bool more) {
        if (run == m_run)
            OnRows(rows, more);
    });
    connect(worker, &GridWorker::Failed, this, [this, run](const QString &message) {
        if (run == m_run)
            OnFailed(message);
    });
    // Asked here, on the caller's thread, where a dialog may show; a run
    // stopped meanwhile gets an empty answer.
    connect(worker, &GridWorker::PasswordNeeded, this,
            [this, run, control, provider](const QString &name, const QString &message) {
                QString password;
                if (run == m_run && !control->Stopped)
                    password = provider(name, ResolveDatabaseName(name), message);
                // The worker always gets an answer, so it never waits for ever, even when the run
                // is stale.
                control->Answer(password);
            });
    m_worker = Worker { thread, worker, control };
    thread->start();
    SetRunning(true);
    return true;
}

bool ResultGridModel::Fail(QSqlError::ErrorType type, const QString &message)
{
    m_error = QSqlError(QString(), message, type);
    return false;
}

// Stopping while the first block is still awaited counts as a failure with the stopped message;
// stopping while a later block is fetched only ends fetching and keeps the rows shown.
void ResultGridModel::Stop()
{
    if (!m_worker.Control)
        return;
    const bool wasRunning = m_running;
    Retire();
    m_more = false;
    m_fetching = false;
    if (wasRunning) {
        m_error = QSqlError(QString(), DatabaseConnections::StoppedMessage(),
                            QSqlError::StatementError);
        SetRunning(false);
        emit RunFailed(m_error.text());
    }
}

// Retires the worker, then empties the model in one reset, so views see no rows and no columns.
void ResultGridModel::Close()
{
    Retire();
    beginResetModel();
    m_rows.clear();
    m_titles.clear();
    m_record = QSqlRecord();
    m_columns = 0;
    m_open = false;
    m_more = false;
    m_fetching = false;
    endResetModel();
    SetRunning(false);
}

// Runs on the timer; the timer stops itself once no cancelled retired thread is still running.
void ResultGridModel::CancelRetiredAgain()
{
    bool waiting = false;
    for (Worker &worker : m_retired) {
        if (worker.Cancelled && worker.Thread && worker.Thread->isRunning()) {
            worker.Control->Stop();
            waiting = true;
        }
    }
    if (!waiting)
        m_cancelAgain->stop();
}

// Ends the current run and moves its worker to m_retired; does nothing when there is none.
void ResultGridModel::Retire()
{
    if (!m_worker.Control)
        return;
    ++m_run;
    // The engine is asked only while it works for the worker: a cancel
    // request costs a connection of its own on PostgreSQL.
    if (m_running || m_fetching) {
        m_worker.Control->Stop();
        m_worker.Cancelled = true;
        m_cancelAgain->start();
    } else {
        // Nothing works on the engine, so the flag alone tells the worker to end without a cancel
        // request.
        m_worker.Control->Stopped = true;
    }
    if (m_worker.Object)
        QMetaObject::invokeMethod(m_worker.Object, &GridWorker::Finish, Qt::QueuedConnection);
    // Threads already gone need no more care.
    std::erase_if(m_retired, [](const Worker &worker) { return !worker.Thread; });
    m_retired.push_back(std::move(m_worker));
    m_worker = Worker();
}

// Waits by running this thread's events, which deliver the worker's queued signals, in steps of up
// to 20 ms. Returns false when the time runs out before the first block or a pending fetch has
// arrived.
bool ResultGridModel::WaitForRows(std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (m_running || m_fetching) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void ResultGridModel::SetRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit RunningChanged(running);
}

// Keeps given titles and fills empty or missing ones with field names; extra titles are dropped.
// Example: titles "Id" and "" with fields a, b, c give "Id", "b", "c".
void ResultGridModel::OnColumns(const QSqlRecord &record)
{
    beginResetModel();
    m_record = record;
    m_columns = record.count();
    for (int i = 0; i < m_columns; ++i) {
        if (i >= m_titles.size())
            m_titles.append(QString());
        if (m_titles.at(i).isEmpty())
            m_titles[i] = record.fieldName(i);
    }
    m_titles = m_titles.mid(0, m_columns);
    m_rows.clear();
    m_open = true;
    m_more = true;
    // The worker sends its first block without being asked, so a fetch counts as pending from
    // here.
    m_fetching = true;
    endResetModel();
}

void ResultGridModel::OnRows(const QList<QVariantList> &rows, bool more)
{
    // Only the first block arrives while the run is still marked running; it ends the opening and
    // emits Opened.
    const bool first = m_running;
    m_fetching = false;
    m_more = more;
    if (!rows.isEmpty()) {
        const int at = int(m_rows.size());
        beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
        endInsertRows();
    }
    // With the last row read, the worker is told to finish, so its run on the connection ends
    // without waiting for the model to close.
    if (!more && m_worker.Object)
        QMetaObject::invokeMethod(m_worker.Object, &GridWorker::Finish, Qt::QueuedConnection);
    if (first) {
        SetRunning(false);
        emit Opened();
    }
}

void ResultGridModel::OnFailed(const QString &message)
{
    m_error = QSqlError(QString(), message, QSqlError::StatementError);
    // Cleared before Retire, so a failure during a later fetch sends no cancel request; a failure
    // while opening still does, as m_running is still true.
    m_more = false;
    m_fetching = false;
    // The worker has nothing more to give.
    Retire();
    SetRunning(false);
    emit RunFailed(message);
}

bool ResultGridModel::SetColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_columns)
        return false;
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

QString ResultGridModel::ColumnTitle(int column) const
{
    return column >= 0 && column < m_columns ? m_titles.at(column) : QString();
}

int ResultGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ResultGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_columns
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A row shorter than the column count yields an empty QVariant for the missing cells.
    return m_rows[std::size_t(index.row())].value(index.column());
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ColumnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

// Asks for one block at a time: while a fetch is pending, further calls do nothing until OnRows
// clears m_fetching.
void ResultGridModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more || m_fetching || !m_worker.Object)
        return;
    m_fetching = true;
    // The call runs queued on the worker's thread; the pointer is tested again there, since the
    // worker may be gone by then.
    QMetaObject::invokeMethod(m_worker.Object, [worker = m_worker.Object] {
        if (worker)
            worker->Fetch(BlockSize);
    }, Qt::QueuedConnection);
}

} // namespace tessera
