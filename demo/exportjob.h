#pragma once

#include <tessera/boundvalue.h>
#include <tessera/databaseconnections.h>

#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;

namespace tessera {

// Writes every row of a statement to a CSV file (WriteCsv) on a thread of
// its own, with a connection of its own, so that the window answers
// meanwhile. Progress reports the rows written; Cancel stops the statement
// on the server too, and no file is written. The connections given lend
// their time limit and password provider (asked on this object's thread).
class ExportJob : public QObject
{
    Q_OBJECT

public:
    ExportJob(const DatabaseConnections &connections, QString database, QString statement,
              std::vector<BoundValue> values, QStringList header, QString fileName,
              QObject *parent = nullptr);
    // Cancels the export and waits for its thread.
    ~ExportJob() override;

    void Start();
    void Cancel();
    bool IsRunning() const { return m_running; }
    QString FileName() const { return m_fileName; }

signals:
    void Progress(qint64 rowsWritten);
    // written: the file is complete; error: why it is not (empty when
    // cancelled).
    void Finished(bool written, const QString &error);

private:
    void Run();
    QString AskPassword(const QString &database, const QString &message);

    QString m_database;
    QString m_statement;
    std::vector<BoundValue> m_values;
    QStringList m_header;
    QString m_fileName;
    std::chrono::milliseconds m_limit;
    DatabaseConnections::PasswordProvider m_provider;
    QThread *m_thread = nullptr; // Child of this object.
    bool m_running = false;

    // Shared with the thread.
    std::atomic<bool> m_cancelled { false };
    std::mutex m_mutex;
    std::shared_ptr<RunCanceller> m_canceller;
    std::condition_variable m_answered;
    std::optional<QString> m_password;
};

} // namespace tessera
