#pragma once

#include <tessera/databaseconnections.h>

#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tessera {

// Shared by a grid model and its worker: the stop request, the canceller
// of the worker's connection once it is open, and a password the user gave
// on the model's thread.
struct GridRunControl
{
    std::atomic<bool> Stopped { false };

    void Answer(const QString &password)
    {
        const std::lock_guard lock(Mutex);
        Password = password;
        Answered.notify_all();
    }
    // On the worker's thread: the answer, or an empty text once stopped.
    QString WaitForPassword()
    {
        std::unique_lock lock(Mutex);
        while (!Password && !Stopped)
            Answered.wait_for(lock, std::chrono::milliseconds(100));
        const QString password = Password.value_or(QString());
        Password.reset();
        return password;
    }

    void SetCanceller(std::shared_ptr<RunCanceller> canceller)
    {
        const std::lock_guard lock(Mutex);
        Canceller = std::move(canceller);
    }
    // From any thread.
    void Stop()
    {
        Stopped = true;
        Answered.notify_all();
        std::shared_ptr<RunCanceller> canceller;
        {
            const std::lock_guard lock(Mutex);
            canceller = Canceller;
        }
        if (canceller)
            canceller->Cancel();
    }

private:
    std::mutex Mutex;
    std::shared_ptr<RunCanceller> Canceller;
    std::condition_variable Answered;
    std::optional<QString> Password;
};

// Runs one statement for a grid model on its own thread, with connections
// of its own, and hands the rows over in blocks as they are asked for. The
// model talks to it through queued calls only.
class GridWorker : public QObject
{
    Q_OBJECT

public:
    // askPasswords: a refused login asks the model (PasswordNeeded) and
    // waits for its answer.
    GridWorker(QString database, QString statement, std::vector<BoundValue> values,
               std::chrono::milliseconds limit, bool askPasswords,
               std::shared_ptr<GridRunControl> control);
    ~GridWorker() override;

    // Opens the connection, runs the statement and sends the columns and the
    // first block.
    void Start();
    // Sends the next block.
    void Fetch(int count);
    // Lets go of the result and the connection, then ends the thread.
    void Finish();

signals:
    void Columns(const QSqlRecord &record);
    // Rows read; more: whether the result has more.
    void Rows(const QList<QVariantList> &rows, bool more);
    void Failed(const QString &message);
    // The server refused the login without a password; answer through the
    // control.
    void PasswordNeeded(const QString &database, const QString &message);

private:
    void Release();

    QString m_database;
    QString m_statement;
    std::vector<BoundValue> m_values;
    std::chrono::milliseconds m_limit;
    bool m_askPasswords;
    std::shared_ptr<GridRunControl> m_control;
    std::unique_ptr<DatabaseConnections> m_connections; // Made and used on the worker's thread.
    QSqlQuery m_query;
    int m_columnCount = 0;
};

} // namespace tessera
