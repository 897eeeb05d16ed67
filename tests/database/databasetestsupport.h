#pragma once

#include <tessera/databaseconnections.h>
#include <tessera/exceptions.h>
#include <tessera/textroutines.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include "../qstringprinting.h"

namespace tessera {

// Names the engine in test names and failure output.
inline void PrintTo(DatabaseEngine engine, std::ostream *out)
{
    *out << (engine == DatabaseEngine::SQLite       ? "SQLite"
                 : engine == DatabaseEngine::PostgreSQL ? "PostgreSQL"
                                                        : "MariaDB");
}

} // namespace tessera

namespace tessera::testing {

// Runs a call that should throw tessera::Exception and returns its message,
// or "no exception" when it returns.
inline std::string MessageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &error) {
        return error.Message();
    }
    return "no exception";
}

inline const char *EngineName(DatabaseEngine engine)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        return "SQLite";
    case DatabaseEngine::PostgreSQL:
        return "PostgreSQL";
    case DatabaseEngine::MariaDB:
        return "MariaDB";
    }
    return "";
}

// Points TESSERA_DATABASES at a file for the life of the object.
class AliasesFile
{
public:
    explicit AliasesFile(const QByteArray &content)
        : m_previous(qgetenv("TESSERA_DATABASES"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TESSERA_DATABASES"))
    {
        m_path = m_dir.filePath(QStringLiteral("databases.ini"));
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw Exception("cannot write the aliases fixture");
        qputenv("TESSERA_DATABASES", m_path.toLocal8Bit());
    }
    ~AliasesFile()
    {
        if (m_hadPrevious)
            qputenv("TESSERA_DATABASES", m_previous);
        else
            qunsetenv("TESSERA_DATABASES");
    }
    QString Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// A database of one engine to test against: a fresh SQLite file, or the
// server that scripts/dbservers.sh started (its URL in the environment).
// Fixtures that need a server call Available() in SetUp and skip with its
// reason when it returns false.
class TestDatabase
{
public:
    explicit TestDatabase(DatabaseEngine engine)
        : m_engine(engine)
    {
        if (engine == DatabaseEngine::SQLite) {
            m_name = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("test.sqlite"));
            return;
        }
        const char *variable = engine == DatabaseEngine::PostgreSQL ? "TESSERA_TEST_PGSQL_URL"
                                                                    : "TESSERA_TEST_MARIADB_URL";
        m_name = qEnvironmentVariable(variable);
        if (m_name.isEmpty())
            m_skipReason = std::string(variable)
                + " is not set: scripts/test.sh starts the test servers and sets it";
    }
    // A database of the test's own, empty at the start: a fresh SQLite file
    // as above, or the database "own" made anew on the test server, for tests
    // that read a whole database and must not meet the tables of others.
    // The servers keep it after the test, for a look at what it left.
    TestDatabase(DatabaseEngine engine, const QString &own)
        : TestDatabase(engine)
    {
        if (engine == DatabaseEngine::SQLite || !Available())
            return;
        if (engine == DatabaseEngine::PostgreSQL)
            Write({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(own),
                    QStringLiteral("CREATE DATABASE %1").arg(own) });
        else
            Write({ QStringLiteral("DROP DATABASE IF EXISTS %1").arg(own),
                    QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(own) });
        QSqlDatabase::removeDatabase(m_writerName);
        m_writer = false;
        m_name = m_name.left(m_name.lastIndexOf(QLatin1Char('/')) + 1) + own;
    }
    ~TestDatabase()
    {
        if (m_writer)
            QSqlDatabase::removeDatabase(m_writerName);
    }

    bool Available() const { return m_skipReason.empty(); }
    const std::string &SkipReason() const { return m_skipReason; }
    // The database name to give the layer under test.
    const QString &Name() const { return m_name; }
    DatabaseEngine Engine() const { return m_engine; }

    // A writable connection of its own, to set up tables.
    QSqlDatabase Writer()
    {
        if (!m_writer) {
            m_writerName = QStringLiteral("test-writer-%1").arg(++WriterCount());
            OpenDatabase(ResolveDatabaseName(m_name), m_writerName, AccessMode::ReadWrite);
            m_writer = true;
        }
        return QSqlDatabase::database(m_writerName, false);
    }

    // Runs statements on the Writer connection.
    void Write(const QStringList &statements)
    {
        QSqlDatabase db = Writer();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                throw Exception((statement + QStringLiteral(": ") + query.lastError().text())
                                    .toStdString());
        }
    }

    // Drops the tables (if they exist), children first.
    void Drop(const QStringList &tables)
    {
        QStringList statements;
        for (const QString &table : tables)
            statements << QStringLiteral("DROP TABLE IF EXISTS ") + table;
        Write(statements);
    }

private:
    static int &WriterCount()
    {
        static int count = 0;
        return count;
    }

    DatabaseEngine m_engine;
    QTemporaryDir m_dir;
    QString m_name;
    std::string m_skipReason;
    QString m_writerName;
    bool m_writer = false;
};

// Waits up to ten seconds for the condition, handling the events that carry
// a worker thread's news meanwhile.
inline bool Eventually(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// A count over a thousand million combinations, which every engine takes
// far longer than any test waits or any limit a test sets (MariaDB stops a
// recursion after 1,000 steps, so the slowness comes from the joins).
constexpr const char *SlowStatement
    = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
      "SELECT COUNT(*) FROM c a, c b, c d";

// The lines of a built statement as one text, each ended by a line feed.
inline std::string Statement(const StringList &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

inline std::string EngineParamName(const ::testing::TestParamInfo<DatabaseEngine> &info)
{
    return EngineName(info.param);
}

#define TESSERA_ALL_ENGINES                                                                      \
    ::testing::Values(::tessera::DatabaseEngine::SQLite, ::tessera::DatabaseEngine::PostgreSQL,  \
                      ::tessera::DatabaseEngine::MariaDB)

} // namespace tessera::testing
