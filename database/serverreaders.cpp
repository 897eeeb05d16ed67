#include "serverreaders_p.h"

#include "enginehandles_p.h"

#include <tessera/databaseconnections.h>
#include <tessera/statementcheck.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <mariadb/mysql.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tessera {

namespace {

using Clock = std::chrono::steady_clock;

// The base both readers share: a forward-only result handing out the rows
// of a run and ending it when done.
class ReaderResult : public QSqlResult, public RunReader
{
public:
    ReaderResult(const QSqlDatabase &db, std::shared_ptr<RunSession> session)
        : QSqlResult(db.driver())
        , m_db(db)
        , m_session(session)
    {
        setForwardOnly(true);
        setSelect(true);
    }

protected:
    bool reset(const QString &) override { return false; }
    bool fetch(int row) override { return row == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override { return false; }
    bool fetchNext() override
    {
        if (m_done || !NextRow()) {
            Finish();
            return false;
        }
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_record; }
    void detachFromResultSet() override { Finish(); }

    // Reads the next row; false at the end or on an error (set as lastError).
    virtual bool NextRow() = 0;
    // Gives the connection back; the rows are not read any further.
    virtual void LetGo() = 0;

    // Called once the run has rows pending on the connection.
    void Started(QSqlRecord record)
    {
        m_record = std::move(record);
        if (const std::shared_ptr<RunSession> session = m_session.lock())
            session->SetReader(this);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

    // Ends the run; also from the destructor of the derived class.
    void Finish()
    {
        if (m_done)
            return;
        m_done = true;
        LetGo();
        if (const std::shared_ptr<RunSession> session = m_session.lock())
            session->Release(this);
        m_session.reset();
        m_db = QSqlDatabase();
    }

    void Abandon() override
    {
        if (m_done)
            return;
        m_done = true;
        LetGo();
        m_session.reset();
        m_db = QSqlDatabase();
    }

    std::chrono::milliseconds Limit() const
    {
        const std::shared_ptr<RunSession> session = m_session.lock();
        return session ? session->Limit() : std::chrono::milliseconds(0);
    }

    QSqlDatabase m_db;
    bool m_done = false;

private:
    std::weak_ptr<RunSession> m_session;
    QSqlRecord m_record;
};

// ---------------------------------------------------------------- PostgreSQL

constexpr const char *CursorName = "tessera_rows";

// As Qt's driver makes its errors, so that the texts stay the same.
QSqlError PostgresError(PGconn *connection, PGresult *result, const char *what)
{
    const QString code = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE))
                                : QString();
    QString message = QString::fromUtf8(PQerrorMessage(connection));
    if (!code.isEmpty())
        message += QStringLiteral("(%1)").arg(code);
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(what), message,
                     QSqlError::StatementError, code);
}

class PostgresCursor final : public ReaderResult
{
public:
    PostgresCursor(const QSqlDatabase &db, std::shared_ptr<RunSession> session, int firstRows,
                   int maxRows)
        : ReaderResult(db, std::move(session))
        , m_next(std::max(firstRows, 1))
        , m_max(std::max(maxRows, m_next))
        , m_limit(Limit())
    {
    }
    ~PostgresCursor() override { Finish(); }

    bool Start(const QString &statement, const std::vector<BoundValue> &values)
    {
        m_connection = PostgresHandle(m_db);
        if (!m_connection) {
            setLastError(QSqlError(QStringLiteral("QPSQL: Unable to create query"), QString(),
                                   QSqlError::ConnectionError));
            return false;
        }
        const QByteArray declare = QByteArrayLiteral("DECLARE ") + CursorName
            + " NO SCROLL CURSOR FOR " + NumberedPlaceholders(statement).toUtf8();
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const BoundValue &value : values)
            texts.push_back(value.Type == BoundValueType::Integer ? std::to_string(value.Integer)
                                                                  : value.Text);
        std::vector<const char *> pointers;
        for (const std::string &text : texts)
            pointers.push_back(text.c_str());
        // Sent with the values as parameters of unknown type, which the
        // server infers from where they stand, as it does for a prepared
        // statement.
        const Clock::time_point started = Clock::now();
        PGresult *result = PQexecParams(m_connection, declare.constData(), int(pointers.size()),
                                        nullptr, pointers.data(), nullptr, nullptr, 0);
        m_used += Clock::now() - started;
        const bool declared = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!declared)
            setLastError(PostgresError(m_connection, result, "Unable to create query"));
        PQclear(result);
        // Forward-only, Qt's driver reads each row of a block as the server
        // sends it, so the server works on the block while it is read.
        m_block = QSqlQuery(m_db);
        m_block.setForwardOnly(true);
        if (!declared || !FetchBlock())
            return false;
        Started(m_block.record());
        return true;
    }

protected:
    QVariant data(int column) override { return m_block.value(column); }
    bool isNull(int column) override { return m_block.isNull(column); }

    bool NextRow() override
    {
        if (BlockNext())
            return true;
        if (m_block.lastError().isValid()) {
            setLastError(m_block.lastError());
            return false;
        }
        // A block shorter than asked for was the last.
        return m_blockRows == m_asked && FetchBlock() && BlockNext();
    }

    void LetGo() override
    {
        // The cursor goes with the transaction.
        m_block = QSqlQuery();
        m_connection = nullptr;
    }

private:
    // The block's next row, which the server may still be sending: the
    // wait counts toward the limit.
    bool BlockNext()
    {
        if (m_limit.count() == 0) {
            if (!m_block.next())
                return false;
        } else {
            const Clock::time_point started = Clock::now();
            const bool read = m_block.next();
            m_used += Clock::now() - started;
            if (!read)
                return false;
        }
        ++m_blockRows;
        return true;
    }

    bool FetchBlock()
    {
        if (m_limit.count() > 0 && !ArmTimeLimit())
            return false;
        m_asked = m_next;
        m_next = std::min(m_next * 2, m_max);
        const Clock::time_point started = Clock::now();
        const bool fetched = m_block.exec(QStringLiteral("FETCH FORWARD %1 FROM %2")
                                              .arg(m_asked)
                                              .arg(QLatin1String(CursorName)));
        m_used += Clock::now() - started;
        if (!fetched) {
            setLastError(m_block.lastError());
            return false;
        }
        m_blockRows = 0;
        return true;
    }

    // statement_timeout for the next FETCH: what the statement has left of
    // its limit, so that the pauses between FETCHes do not count.
    bool ArmTimeLimit()
    {
        const auto used = std::chrono::ceil<std::chrono::milliseconds>(m_used);
        const long long left = std::max<long long>(1, (m_limit - used).count());
        if (left == m_armed)
            return true;
        const QByteArray set = "SET LOCAL statement_timeout = " + QByteArray::number(left);
        PGresult *result = PQexec(m_connection, set.constData());
        const bool armed = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (armed)
            m_armed = left;
        else
            setLastError(PostgresError(m_connection, result, "Unable to create query"));
        PQclear(result);
        return armed;
    }

    PGconn *m_connection = nullptr;
    QSqlQuery m_block;
    int m_next;
    int m_max;
    int m_asked = 0;
    int m_blockRows = 0;
    std::chrono::milliseconds m_limit;
    // Set by the run's start; the first FETCH needs no change.
    long long m_armed = m_limit.count();
    Clock::duration m_used {};
};

// ------------------------------------------------------------------- MariaDB

// Counts the time a reader waits for the engine and stops the statement,
// from a thread of its own, once that time reaches the limit. Cheap enough
// to wrap every row's fetch: two clock readings and no lock.
class WaitWatch
{
public:
    WaitWatch(std::chrono::milliseconds limit, std::function<void()> expire)
        : m_limit(std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count())
        , m_expire(std::move(expire))
        , m_thread([this, limit] { Watch(limit); })
    {
    }
    ~WaitWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Enter() { m_since.store(Now(), std::memory_order_relaxed); }
    void Leave()
    {
        const long long since = m_since.exchange(0, std::memory_order_relaxed);
        m_used.fetch_add(Now() - since, std::memory_order_relaxed);
    }
    bool Expired() const { return m_expired; }

private:
    static long long Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    }

    void Watch(std::chrono::milliseconds limit)
    {
        const auto tick = std::clamp<std::chrono::milliseconds>(limit / 20, std::chrono::milliseconds(1),
                                                                std::chrono::milliseconds(20));
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, tick);
            if (m_stop)
                return;
            const long long since = m_since.load(std::memory_order_relaxed);
            const long long used = m_used.load(std::memory_order_relaxed) + (since ? Now() - since : 0);
            if (used >= m_limit) {
                m_expired = true;
                lock.unlock();
                m_expire();
                return;
            }
        }
    }

    const long long m_limit;
    std::function<void()> m_expire;
    std::atomic<long long> m_since { 0 };
    std::atomic<long long> m_used { 0 };
    std::atomic<bool> m_expired { false };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread; // Last: it uses the members above.
};

// The time the scope takes counts when there is a watch.
class Waiting
{
public:
    explicit Waiting(WaitWatch *watch)
        : m_watch(watch)
    {
        if (m_watch)
            m_watch->Enter();
    }
    ~Waiting()
    {
        if (m_watch)
            m_watch->Leave();
    }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    WaitWatch *m_watch;
};

// The Qt type of a column, as Qt's MariaDB driver gives it.
QMetaType MariaDbColumnType(enum_field_types type, unsigned int flags)
{
    const bool isUnsigned = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME:
        // Beyond a day's hours: as text.
        return QMetaType(QMetaType::QString);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// The types read as the client library's date and time structure; a TIME
// comes as its text.
bool IsTemporal(enum_field_types type)
{
    return type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP;
}

bool IsInteger(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// What a text column's buffer starts with; longer values widen it.
constexpr unsigned long TextBufferSize = 1024;

class MariaDbStream final : public ReaderResult
{
public:
    MariaDbStream(const QSqlDatabase &db, std::shared_ptr<RunSession> session,
                  std::shared_ptr<RunCanceller> canceller)
        : ReaderResult(db, std::move(session))
        , m_canceller(std::move(canceller))
    {
    }
    ~MariaDbStream() override { Finish(); }

    bool Start(const QString &statement, const std::vector<BoundValue> &values)
    {
        MYSQL *mysql = MariaDbHandle(m_db);
        m_stmt = mysql ? mysql_stmt_init(mysql) : nullptr;
        if (!m_stmt) {
            setLastError(QSqlError(QStringLiteral("QMYSQL3: Unable to prepare statement"),
                                   mysql ? QString::fromUtf8(mysql_error(mysql)) : QString(),
                                   QSqlError::StatementError));
            return false;
        }
        const QByteArray text = statement.toUtf8();
        if (mysql_stmt_prepare(m_stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
            return Failed("Unable to prepare statement");

        // As Qt's driver binds them: integers as such, the rest as text.
        std::vector<MYSQL_BIND> parameters(values.size());
        std::vector<long long> integers(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            MYSQL_BIND &bind = parameters[i];
            if (values[i].Type == BoundValueType::Integer) {
                integers[i] = values[i].Integer;
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &integers[i];
            } else {
                bind.buffer_type = MYSQL_TYPE_STRING;
                bind.buffer = const_cast<char *>(values[i].Text.data());
                bind.buffer_length = values[i].Text.size();
            }
        }
        if (!parameters.empty() && mysql_stmt_bind_param(m_stmt, parameters.data()) != 0)
            return Failed("Unable to bind value");

        if (const std::chrono::milliseconds limit = Limit(); limit.count() > 0)
            m_watch = std::make_unique<WaitWatch>(limit, [canceller = m_canceller] {
                if (canceller)
                    canceller->Cancel();
            });
        int executed;
        {
            const Waiting waiting(m_watch.get());
            executed = mysql_stmt_execute(m_stmt);
        }
        if (executed != 0)
            return Failed("Unable to execute statement");
        m_pending = true;

        MYSQL_RES *meta = mysql_stmt_result_metadata(m_stmt);
        QSqlRecord record;
        const unsigned int count = meta ? mysql_num_fields(meta) : 0;
        m_columns.resize(count);
        m_binds.assign(count, MYSQL_BIND {});
        for (unsigned int i = 0; i < count; ++i) {
            const MYSQL_FIELD &field = *mysql_fetch_field_direct(meta, i);
            Column &column = m_columns[i];
            column.FieldType = field.type;
            column.Type = MariaDbColumnType(field.type, field.flags);
            MYSQL_BIND &bind = m_binds[i];
            if (IsTemporal(field.type)) {
                column.Kind = ColumnKind::Temporal;
                bind.buffer_type = field.type;
                column.Buffer.assign(sizeof(MYSQL_TIME), 0);
            } else if (IsInteger(column.Type)) {
                column.Kind = ColumnKind::Integer;
                bind.buffer_type = field.type;
                column.Buffer.assign(8, 0);
            } else {
                // Numbers that are not integers come as their text too, as
                // the driver reads them.
                column.Kind = ColumnKind::Text;
                bind.buffer_type = MYSQL_TYPE_STRING;
                column.Buffer.assign(std::min<unsigned long>(field.length, TextBufferSize) + 1, 0);
            }
            bind.buffer = column.Buffer.data();
            bind.buffer_length = column.Buffer.size();
            bind.is_null = &column.IsNull;
            bind.length = &column.Length;
            bind.error = &column.Truncated;
            bind.is_unsigned = (field.flags & UNSIGNED_FLAG) ? 1 : 0;

            QSqlField described(QString::fromUtf8(field.name), column.Type,
                                QString::fromUtf8(field.table));
            described.setRequired(field.flags & NOT_NULL_FLAG);
            described.setLength(int(field.length));
            described.setPrecision(int(field.decimals));
            described.setAutoValue(field.flags & AUTO_INCREMENT_FLAG);
            record.append(described);
        }
        if (meta)
            mysql_free_result(meta);
        if (count > 0 && mysql_stmt_bind_result(m_stmt, m_binds.data()) != 0)
            return Failed("Unable to bind outvalues");
        // The first row is read here, as the other engines do, so that a
        // statement that fails before its first row fails to start.
        m_rowAhead = ReadRow();
        if (lastError().isValid())
            return false;
        Started(record);
        return true;
    }

protected:
    QVariant data(int index) override
    {
        if (index < 0 || std::size_t(index) >= m_columns.size())
            return {};
        const Column &column = m_columns[std::size_t(index)];
        if (column.IsNull)
            return QVariant(column.Type);
        switch (column.Kind) {
        case ColumnKind::Integer: {
            const QVariant value(column.Type, column.Buffer.data());
            if (column.Type.id() == QMetaType::Char)
                return value.toInt();
            if (column.Type.id() == QMetaType::UChar)
                return value.toUInt();
            return value;
        }
        case ColumnKind::Temporal: {
            MYSQL_TIME time;
            std::memcpy(&time, column.Buffer.data(), sizeof time);
            const QDate date(int(time.year), int(time.month), int(time.day));
            if (column.Type.id() == QMetaType::QDate)
                return date;
            return QDateTime(date, QTime(int(time.hour), int(time.minute), int(time.second),
                                         int(time.second_part / 1000)));
        }
        case ColumnKind::Text:
            break;
        }
        const qsizetype length = qsizetype(std::min<unsigned long>(column.Length, column.Buffer.size()));
        if (column.Type.id() == QMetaType::QByteArray)
            return QByteArray(column.Buffer.data(), length);
        const QString text = QString::fromUtf8(column.Buffer.data(), length);
        if (column.Type.id() == QMetaType::Double) {
            bool ok = false;
            const double number = text.toDouble(&ok);
            return ok ? QVariant(number) : QVariant();
        }
        return text;
    }

    bool isNull(int index) override
    {
        return index < 0 || std::size_t(index) >= m_columns.size() || m_columns[std::size_t(index)].IsNull;
    }

    bool NextRow() override { return std::exchange(m_rowAhead, false) || ReadRow(); }

    void LetGo() override
    {
        // Stopped on the server rather than read to its end, which can be
        // far off; the rest on the way is read and dropped by the close.
        if (m_pending && m_canceller)
            m_canceller->Cancel();
        m_pending = false;
        m_rowAhead = false;
        m_watch.reset();
        if (m_stmt)
            mysql_stmt_close(m_stmt);
        m_stmt = nullptr;
    }

private:
    enum class ColumnKind { Integer, Temporal, Text };
    struct Column
    {
        enum_field_types FieldType = MYSQL_TYPE_NULL;
        QMetaType Type;
        ColumnKind Kind = ColumnKind::Text;
        std::vector<char> Buffer;
        unsigned long Length = 0;
        my_bool IsNull = 0;
        my_bool Truncated = 0;
    };

    bool ReadRow()
    {
        if (!m_pending)
            return false;
        int fetched;
        {
            const Waiting waiting(m_watch.get());
            fetched = mysql_stmt_fetch(m_stmt);
        }
        if (fetched == 0)
            return true;
        if (fetched == MYSQL_DATA_TRUNCATED)
            return Widen();
        m_pending = false;
        if (fetched != MYSQL_NO_DATA)
            Failed("Unable to fetch data");
        return false;
    }

    // Reads the values longer than their buffers again into wider ones,
    // which the next rows use too.
    bool Widen()
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            Column &column = m_columns[i];
            if (!column.Truncated)
                continue;
            column.Buffer.assign(std::size_t(column.Length) + 1, 0);
            MYSQL_BIND &bind = m_binds[i];
            bind.buffer = column.Buffer.data();
            bind.buffer_length = column.Buffer.size();
            if (mysql_stmt_fetch_column(m_stmt, &bind, unsigned(i), 0) != 0) {
                Failed("Unable to fetch data");
                return false;
            }
        }
        if (mysql_stmt_bind_result(m_stmt, m_binds.data()) != 0) {
            Failed("Unable to bind outvalues");
            return false;
        }
        return true;
    }

    // Sets the statement's error as the result's, as Qt's driver words it;
    // returns false. A statement the watch stopped reports the engine's
    // code for a time limit.
    bool Failed(const char *what)
    {
        // An error that ends a result sent as it is read is the
        // connection's, not the statement's.
        unsigned int number = mysql_stmt_errno(m_stmt);
        const char *message = mysql_stmt_error(m_stmt);
        if (number == 0 && m_stmt->mysql) {
            number = mysql_errno(m_stmt->mysql);
            message = mysql_error(m_stmt->mysql);
        }
        QString code = QString::number(number);
        if (m_watch && m_watch->Expired())
            code = QStringLiteral("1969");
        setLastError(QSqlError(QStringLiteral("QMYSQL3: ") + QLatin1String(what),
                               QString::fromUtf8(message), QSqlError::StatementError, code));
        return false;
    }

    std::shared_ptr<RunCanceller> m_canceller;
    MYSQL_STMT *m_stmt = nullptr;
    bool m_pending = false; // Rows may still come from the server.
    bool m_rowAhead = false; // The buffers hold a row not handed out yet.
    std::unique_ptr<WaitWatch> m_watch;
    std::vector<Column> m_columns;
    std::vector<MYSQL_BIND> m_binds;
};

} // namespace

QString NumberedPlaceholders(const QString &statement)
{
    const QString code = StatementCodeOnly(statement, DatabaseEngine::PostgreSQL);
    QString numbered;
    numbered.reserve(statement.size() + 16);
    int number = 0;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        if (code.at(i) == QLatin1Char('?'))
            numbered += QLatin1Char('$') + QString::number(++number);
        else
            numbered += statement.at(i);
    }
    return numbered;
}

QSqlResult *StartPostgresCursor(const QSqlDatabase &db, std::shared_ptr<RunSession> session,
                                const QString &statement, const std::vector<BoundValue> &values,
                                int firstRows, int maxRows)
{
    auto *cursor = new PostgresCursor(db, std::move(session), firstRows, maxRows);
    cursor->Start(statement, values);
    return cursor;
}

QSqlResult *StartMariaDbStream(const QSqlDatabase &db, std::shared_ptr<RunSession> session,
                               std::shared_ptr<RunCanceller> canceller, const QString &statement,
                               const std::vector<BoundValue> &values)
{
    auto *stream = new MariaDbStream(db, std::move(session), std::move(canceller));
    stream->Start(statement, values);
    return stream;
}

} // namespace tessera
