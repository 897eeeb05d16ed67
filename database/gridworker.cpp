/*
 * Runs one statement on a worker thread with its own DatabaseConnections and streams the result to
 * a grid model in blocks through signals. Start opens the connection, hands its canceller to the
 * shared GridRunControl and sends the columns and first block; each Fetch sends another block;
 * Finish lets go of everything and quits the thread.
 */
#include "gridworker_p.h"

#include <tessera/exceptions.h>
#include <tessera/resultgridmodel.h>

#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>

namespace tessera {

GridWorker::GridWorker(QString database, QString statement, std::vector<BoundValue> values,
                       std::chrono::milliseconds limit, bool askPasswords,
                       std::shared_ptr<GridRunControl> control)
    : m_database(std::move(database))
    , m_statement(std::move(statement))
    , m_values(std::move(values))
    , m_limit(limit)
    , m_askPasswords(askPasswords)
    , m_control(std::move(control))
{
}

GridWorker::~GridWorker()
{
    Release();
}

void GridWorker::Release()
{
    // The query before the connection it reads from.
    m_query = QSqlQuery();
    // The control's canceller is cleared so that a later Stop no longer reaches this worker's
    // connection.
    m_control->SetCanceller(nullptr);
    m_connections.reset();
}

void GridWorker::Start()
{
    try {
        m_connections = std::make_unique<DatabaseConnections>();
        m_connections->SetStatementTimeLimit(m_limit);
        if (m_askPasswords)
            m_connections->SetPasswordProvider(
                [this](const QString &name, const DatabaseLocation &, const QString &message) {
                    emit PasswordNeeded(name, message);
                    return m_control->WaitForPassword();
                });
        m_control->SetCanceller(m_connections->Canceller(m_database));
        // A Stop that came before the canceller was set had nothing to cancel, so the flag is
        // checked before the statement starts.
        if (m_control->Stopped)
            return;
        // Read from the engine a block at a time as the view asks for it,
        // so that the worker holds no more than the block it hands over.
        m_query = m_connections->RunInBlocks(m_database, m_statement, m_values,
                                             ResultGridModel::BlockSize);
    } catch (const Exception &error) {
        emit Failed(QString::fromStdString(error.Message()));
        return;
    }
    const QSqlRecord record = m_query.record();
    m_columnCount = record.count();
    emit Columns(record);
    Fetch(ResultGridModel::BlockSize);
}

void GridWorker::Fetch(int count)
{
    if (!m_query.isActive())
        return;
    const int wanted = std::max(count, 1);
    QList<QVariantList> rows;
    rows.reserve(wanted);
    while (rows.size() < wanted && !m_control->Stopped && m_query.next()) {
        QVariantList row;
        row.reserve(m_columnCount);
        for (int i = 0; i < m_columnCount; ++i)
            row.append(m_query.value(i));
        rows.append(std::move(row));
    }
    const QSqlError error = m_query.lastError();
    // A short block ends the result: asking for 100 rows and getting 37, or stopping, gives more =
    // false and the query is dropped, ending its run.
    const bool more = rows.size() == wanted && !error.isValid();
    emit Rows(rows, more);
    if (error.isValid() && !m_control->Stopped)
        emit Failed(m_connections->RunErrorText(m_database, error));
    if (!more)
        m_query = QSqlQuery();
}

void GridWorker::Finish()
{
    Release();
    QThread::currentThread()->quit();
}

} // namespace tessera
