#include <tessera/databaseconnections.h>

#include "enginehandles_p.h"

#include <QSqlDriver>

#include <mariadb/mysql.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <mutex>
#include <string>

namespace tessera {

// What a cancel request needs, taken from the connection by the thread that
// owns it. The mutex keeps the handles from being closed while another
// thread uses them.
struct RunCanceller::Target
{
    std::mutex Mutex;
    DatabaseEngine Engine = DatabaseEngine::SQLite;
    sqlite3 *Sqlite = nullptr;
    PGcancel *Postgres = nullptr; // Owned; independent of the connection once made.
    MYSQL *MariaDb = nullptr; // Not owned: the Qt driver's handle.
    unsigned long MariaDbThread = 0;
};

RunCanceller::RunCanceller()
    : m_target(std::make_unique<Target>())
{
}

RunCanceller::~RunCanceller()
{
    Detach();
}

void RunCanceller::Attach(const QSqlDatabase &db, DatabaseEngine engine)
{
    Detach();
    const std::lock_guard lock(m_target->Mutex);
    m_target->Engine = engine;
    switch (engine) {
    case DatabaseEngine::SQLite:
        m_target->Sqlite = SqliteHandle(db);
        break;
    case DatabaseEngine::PostgreSQL:
        if (PGconn *connection = PostgresHandle(db))
            m_target->Postgres = PQgetCancel(connection);
        break;
    case DatabaseEngine::MariaDB:
        m_target->MariaDb = MariaDbHandle(db);
        if (m_target->MariaDb)
            m_target->MariaDbThread = mysql_thread_id(m_target->MariaDb);
        break;
    }
}

void RunCanceller::Detach()
{
    const std::lock_guard lock(m_target->Mutex);
    if (m_target->Postgres)
        PQfreeCancel(m_target->Postgres);
    m_target->Postgres = nullptr;
    m_target->Sqlite = nullptr;
    m_target->MariaDb = nullptr;
    m_target->MariaDbThread = 0;
}

void RunCanceller::Cancel()
{
    const std::lock_guard lock(m_target->Mutex);
    switch (m_target->Engine) {
    case DatabaseEngine::SQLite:
        if (m_target->Sqlite)
            sqlite3_interrupt(m_target->Sqlite);
        break;
    case DatabaseEngine::PostgreSQL:
        if (m_target->Postgres) {
            char error[256];
            PQcancel(m_target->Postgres, error, int(sizeof error));
        }
        break;
    case DatabaseEngine::MariaDB: {
        if (!m_target->MariaDb)
            break;
        // The connection that runs the statement waits for its result: the
        // request goes over a second one, made with the same login (which
        // may stop its own statements without any privilege). The client
        // library holds what it connected with; reading it does not touch
        // the first connection's traffic.
        const MYSQL &running = *m_target->MariaDb;
        MYSQL *killer = mysql_init(nullptr);
        if (!killer)
            break;
        const unsigned int timeout = 5;
        mysql_optionsv(killer, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        mysql_optionsv(killer, MYSQL_OPT_READ_TIMEOUT, &timeout);
        mysql_optionsv(killer, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
        if (mysql_real_connect(killer, running.host, running.user, running.passwd, nullptr,
                               running.port, running.unix_socket, 0)) {
            const std::string kill = "KILL QUERY " + std::to_string(m_target->MariaDbThread);
            mysql_real_query(killer, kill.data(), kill.size());
        }
        mysql_close(killer);
        break;
    }
    }
}

} // namespace tessera
