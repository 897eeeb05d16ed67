/*
 * Runs a CSV export on a QThread of its own. The constructor copies what the worker needs,
 * including the given connections' time limit and password provider. Run opens its own
 * DatabaseConnections and streams the statement through WriteCsv. Cancel sets an atomic flag, read
 * by the progress callback and the password wait, and stops the statement through a RunCanceller
 * that Run publishes under the mutex. Progress and Finished are emitted through queued calls on
 * the object's thread.
 */
#include "exportjob.h"

#include "csvexport.h"

#include <tessera/exceptions.h>

#include <QSqlQuery>
#include <QThread>

namespace tessera {

ExportJob::ExportJob(const DatabaseConnections &connections, QString database, QString statement,
                     std::vector<BoundValue> values, QStringList header, QString fileName,
                     QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_statement(std::move(statement))
    , m_values(std::move(values))
    , m_header(std::move(header))
    , m_fileName(std::move(fileName))
    , m_limit(connections.StatementTimeLimit())
    , m_provider(connections.CurrentPasswordProvider())
{
}

ExportJob::~ExportJob()
{
    // Cancel before wait: the thread may be blocked on the server or on a password answer, and the
    // cancel releases both.
    Cancel();
    if (m_thread)
        m_thread->wait();
}

void ExportJob::Start()
{
    // A second Start does nothing, so the job runs at most once.
    if (m_thread)
        return;
    m_thread = QThread::create([this] { Run(); });
    m_thread->setParent(this);
    m_running = true;
    m_thread->start();
}

void ExportJob::Cancel()
{
    m_cancelled = true;
    std::shared_ptr<RunCanceller> canceller;
    {
        const std::lock_guard lock(m_mutex);
        // Copied under the lock and cancelled outside it, so the thread can still take the mutex
        // to clear it meanwhile.
        canceller = m_canceller;
    }
    m_answered.notify_all();
    if (canceller)
        canceller->Cancel();
}

QString ExportJob::AskPassword(const QString &database, const QString &message)
{
    // Asked on the object's thread, where a dialog may show; the export
    // waits, giving up when cancelled.
    QMetaObject::invokeMethod(this, [this, database, message] {
        // Runs on the object's thread; a cancel that came first answers with an empty password.
        const QString password = m_cancelled || !m_provider
            ? QString()
            : m_provider(database, ResolveDatabaseName(database), message);
        const std::lock_guard lock(m_mutex);
        m_password = password;
        m_answered.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    // Polls every 100 ms besides waiting for the notification, so a cancel is noticed even if its
    // notify came before this wait began.
    while (!m_password && !m_cancelled)
        m_answered.wait_for(lock, std::chrono::milliseconds(100));
    const QString password = m_password.value_or(QString());
    // Reset so that the next request waits for a fresh answer.
    m_password.reset();
    return password;
}

void ExportJob::Run()
{
    bool written = false;
    QString error;
    {
        DatabaseConnections connections;
        connections.SetStatementTimeLimit(m_limit);
        if (m_provider)
            connections.SetPasswordProvider(
                [this](const QString &name, const DatabaseLocation &, const QString &message) {
                    return AskPassword(name, message);
                });
        try {
            const std::shared_ptr<RunCanceller> canceller = connections.Canceller(m_database);
            {
                const std::lock_guard lock(m_mutex);
                m_canceller = canceller;
            }
            // A cancel that came before the canceller was published had nothing to stop; this
            // check catches it.
            if (!m_cancelled) {
                QSqlQuery query = connections.Run(m_database, m_statement, m_values);
                written = WriteCsv(query, m_header, m_fileName, [this](qint64 rows) {
                    QMetaObject::invokeMethod(this, [this, rows] { emit Progress(rows); },
                                              Qt::QueuedConnection);
                    return !m_cancelled.load();
                });
            }
        } catch (const Exception &failure) {
            error = QString::fromStdString(failure.Message());
        }
        const std::lock_guard lock(m_mutex);
        // Cleared while the connections still exist, before they close at the block's end.
        m_canceller.reset();
    }
    // A statement stopped on request fails; that is no error to show. A
    // file complete before the request stays.
    if (m_cancelled && !written)
        error.clear();
    QMetaObject::invokeMethod(this, [this, written, error] {
        m_running = false;
        emit Finished(written, error);
    }, Qt::QueuedConnection);
}

} // namespace tessera
