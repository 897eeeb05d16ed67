// tessera-sql --run on the three engines: the scale-1 sample database that
// the build makes (SQLite) and the servers that scripts/test.sh starts and
// loads with tessera-sampledb (their URLs in TESSERA_TEST_PGSQL_URL and
// TESSERA_TEST_MARIADB_URL; the server cases skip, saying so, without them).
#include "clitestsupport.h"

#include <tessera/databaseconnections.h>
#include <tessera/databaselocation.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/sampledatabase.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tessera;
using namespace tessera::testing;

namespace {

const std::string Data = TESSERA_TEST_DATA;
const std::string Structure = Data + "/sampledb.dbs";
const std::string SampleFile = TESSERA_SAMPLE_DATABASE;

struct Engine
{
    std::string name;
    std::string database; // as --database takes it
};

std::vector<Engine> Servers()
{
    std::vector<Engine> servers;
    for (const auto &[name, variable] : { std::pair { "PostgreSQL", "TESSERA_TEST_PGSQL_URL" },
                                          std::pair { "MariaDB", "TESSERA_TEST_MARIADB_URL" } }) {
        if (const char *url = std::getenv(variable); url && *url)
            servers.push_back({ name, url });
    }
    return servers;
}

// The sample SQLite file first, then the servers that are configured.
std::vector<Engine> Engines()
{
    std::vector<Engine> engines = { { "SQLite", "sqlite:" + SampleFile } };
    for (const Engine &server : Servers())
        engines.push_back(server);
    return engines;
}

// A query file of the test's own, removed with the fixture.
class RunQueryTest : public ::testing::Test
{
protected:
    std::string WriteQuery(const std::string &text)
    {
        const std::string path = m_dir.filePath(QStringLiteral("q%1.qry").arg(++m_files))
                                     .toStdString();
        WriteFile(path, text);
        return path;
    }

    static RunResult Run(const Engine &engine, const std::string &query,
                         const std::string &options = "--format=tsv",
                         const std::string &structure = Structure)
    {
        return RunProgram(TESSERA_SQL,
                          "--run " + options + " --database=" + ShellQuoted(engine.database) + " "
                              + ShellQuoted(structure) + " " + ShellQuoted(query));
    }

    // A direct read-only connection, to find the rows a query should give
    // with bound values, past the statement builder.
    static QSqlDatabase Direct(const Engine &engine)
    {
        const QString name = QString::fromStdString("direct-" + engine.name);
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        return OpenDatabase(ResolveDatabaseName(QString::fromStdString(engine.database)), name,
                            AccessMode::ReadOnly);
    }

    static std::vector<std::string> Column(QSqlQuery &query)
    {
        std::vector<std::string> values;
        while (query.next())
            values.push_back(query.value(0).toString().toStdString());
        return values;
    }

    static std::map<std::string, qint64> TableSizes(const Engine &engine)
    {
        std::map<std::string, qint64> sizes;
        QSqlDatabase db = Direct(engine);
        for (const QString &table : SampleDatabase::TableNames()) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec("SELECT COUNT(*) FROM " + table) && query.next())
                << engine.name << ": " << query.lastError().text().toStdString();
            sizes[table.toStdString()] = query.value(0).toLongLong();
        }
        return sizes;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The rows of tsv output, sorted, with decimals in one form: SQLite keeps
// NUMERIC columns as floating point (12.5), the servers as decimals (12.50).
std::vector<std::string> SortedRows(const std::string &tsv)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    std::vector<std::string> rows;
    const std::vector<std::string> lines = Lines(tsv);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        QStringList fields = QString::fromStdString(lines[i]).split(u'\t');
        for (QString &field : fields)
            if (decimal.match(field).hasMatch())
                field = QString::number(field.toDouble(), 'f', 2);
        rows.push_back(fields.join(u'\t').toStdString());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct CrossCase
{
    const char *name;
    std::string mainTable;
    std::vector<QueryField> fields;
    QueryRow root;
    int rows = -1; // the count the generated data must give, -1 when any (but some)
};

void PrintTo(const CrossCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<CrossCase> &CrossCases()
{
    static const std::vector<CrossCase> cases = {
        { "sample_query",
          "CUSTOMER",
          { { "@1", "CUSTOMER.Company", "Company", 1 }, { "@1", "ORDERS.SaleDate", "SaleDate", 2 } },
          Bracket(0, { Condition("EMPLOYEE.LastName", "StartingWith", "S") }) },
        // The old style must not write "From ORDERS O, EMPLOYEE E LEFT JOIN
        // CUSTOMER C ON C.CustNo=O.CustNo": PostgreSQL and MariaDB bind the
        // JOIN tighter than the comma and no longer see O in its ON.
        { "outer_join_after_a_comma_entry",
          "ORDERS",
          { { "@1", "ORDERS.OrderNo", "OrderNo", 1 },
            { "@1", "CUSTOMER.Company", "Company" },
            { "@1", "EMPLOYEE.LastName", "Seller" } },
          Bracket(0, { Condition("EMPLOYEE.LastName", "StartingWith", "S") }) },
        { "nested_brackets_all_four_link_words",
          "CUSTOMER",
          { { "@1", "ORDERS.OrderNo", "OrderNo", 1 },
            { "@1", "CUSTOMER.Company", "Company" },
            { "@1", "EMPLOYEE.LastName", "Seller" },
            { "@1", "ORDERS.PaymentMethod", "Paid by" } },
          Bracket(0, { Bracket(1, { Condition("ORDERS.PaymentMethod", "EqualTo", "AmEx"),
                                    Condition("ORDERS.PaymentMethod", "EqualTo", "Visa") }),
                       Bracket(2, { Condition("EMPLOYEE.LastName", "Contains", "son") }),
                       Bracket(3, { Condition("ORDERS.SaleDate", "Between", "34700", "35431"),
                                    Condition("CUSTOMER.City", "InList", "Leeds,Kraków") }) }) },
        // Sales are spread evenly over 1994 to 1998: orders 400 to 600 of
        // the thousand fall in 1996.
        { "between_on_sale_dates",
          "ORDERS",
          { { "@1", "ORDERS.OrderNo", "OrderNo", 1 }, { "@1", "ORDERS.SaleDate", "SaleDate" } },
          Bracket(0, { Condition("ORDERS.SaleDate", "Between", "35065", "35431") }),
          201 },
        { "between_on_hire_dates",
          "EMPLOYEE",
          { { "@1", "EMPLOYEE.LastName", "LastName", 1 }, { "@1", "EMPLOYEE.HireDate", "Hired" } },
          Bracket(0, { Condition("EMPLOYEE.HireDate", "Between", "32143", "32874") }) },
        // 06:00 to 08:15, and exactly 12:00.
        { "shift_start_times",
          "EMPLOYEE",
          { { "@1", "EMPLOYEE.LastName", "LastName", 1 }, { "@1", "EMPLOYEE.ShiftStart", "Starts" } },
          Bracket(1, { Condition("EMPLOYEE.ShiftStart", "Between", "0.25", "0.34375"),
                       Condition("EMPLOYEE.ShiftStart", "EqualTo", "0.5") }) },
        { "in_list",
          "ORDERS",
          { { "@1", "ORDERS.OrderNo", "OrderNo" }, { "@1", "ORDERS.PaymentMethod", "Method" } },
          Bracket(0, { Condition("ORDERS.PaymentMethod", "InList", "AmEx, MC"),
                       Condition("ORDERS.OrderNo", "LessThan", "100300") }) },
        // O'Brien and O'Neill are employees 1 and 11 of 30.
        { "starting_with_apostrophe",
          "EMPLOYEE",
          { { "@1", "EMPLOYEE.LastName", "LastName", 1 }, { "@1", "EMPLOYEE.FirstName", "FirstName" } },
          Bracket(0, { Condition("EMPLOYEE.LastName", "StartingWith", "O'") }),
          2 },
        { "starting_with_apostrophe_and_umlaut",
          "CUSTOMER",
          { { "@1", "CUSTOMER.Company", "Company", 1 } },
          Bracket(1, { Condition("CUSTOMER.Company", "StartingWith", "O'Malley's"),
                       Condition("CUSTOMER.Company", "StartingWith", "Brückner") }),
          4 },
        // Calls of the allowed functions, which every engine has.
        { "ordinary_formulas",
          "ORDERS",
          { { "@1", "ORDERS.OrderNo", "OrderNo", 1 },
            { "REPLACE(UPPER(@1), 'A', LOWER(SUBSTR(@1, 1, 2)))", "ORDERS.PaymentMethod", "Method" },
            { "ROUND(@1) + 0.5", "ORDERS.AmountPaid", "Paid" },
            { "COALESCE(NULLIF(TRIM(@1), 'COD'), 'none')", "ORDERS.Terms", "Terms" },
            { "CAST(@1 AS DECIMAL(12,2)) - ABS(@2)", "ORDERS.ItemsTotal,ORDERS.AmountPaid", "Net" } },
          Bracket(0, { Condition("ORDERS.OrderNo", "LessThan", "100050") }),
          49 },
        { "aggregates_with_group_by",
          "CUSTOMER",
          { { "@1", "CUSTOMER.Company", "Company", 1 },
            { "COUNT(@1)", "ORDERS.OrderNo", "Orders" },
            { "SUM(@1)", "ITEMS.Qty", "Pieces", 2 },
            { "MAX(@1)", "ORDERS.SaleDate", "Last sale" } },
          Bracket(0, { Condition("ORDERS.SaleDate", "Between", "35065", "35431") }) },
    };
    return cases;
}

class CrossEngineTest : public RunQueryTest, public ::testing::WithParamInterface<CrossCase>
{
};

// Every engine, in both join styles, gives the rows of SQLite in the new style.
TEST_P(CrossEngineTest, SameRowsOnEveryEngine)
{
    const CrossCase &c = GetParam();
    const std::string query = WriteQuery(QueryText(c.mainTable, c.fields, c.root));
    const RunResult reference = Run(Engines().front(), query);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::vector<std::string> rows = SortedRows(reference.out);
    if (c.rows >= 0)
        EXPECT_EQ(rows.size(), std::size_t(c.rows));
    else
        EXPECT_FALSE(rows.empty());

    std::string header;
    for (const QueryField &field : c.fields)
        header += (header.empty() ? "" : "\t") + field.name;
    EXPECT_EQ(Lines(reference.out).front(), header);

    for (const Engine &engine : Engines()) {
        for (const char *joins : { "--joins=new", "--joins=old" }) {
            SCOPED_TRACE(engine.name + " " + joins);
            const RunResult result = Run(engine, query, std::string("--format=tsv ") + joins);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(Lines(result.out).front(), header);
            EXPECT_EQ(SortedRows(result.out), rows);
        }
    }
    if (Servers().size() < 2)
        std::cout << "[ NOTE     ] compared on SQLite only: the test servers are not configured\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossEngineTest, ::testing::ValuesIn(CrossCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Dates come out in the forms they are stored in on SQLite, on every engine.
TEST_F(RunQueryTest, DatesAndTimesPrintInIsoForm)
{
    const std::string orders = WriteQuery(QueryText(
        "ORDERS",
        { { "@1", "ORDERS.SaleDate", "Sold" }, { "@1", "ORDERS.ShipDate", "Shipped" },
          { "@1", "EMPLOYEE.HireDate", "Hired" }, { "@1", "EMPLOYEE.ShiftStart", "Shift" } },
        Bracket(0, { Condition("ORDERS.OrderNo", "InList", "100001,101000") })));
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const RunResult result = Run(engine, orders, "--format=csv");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QString text = QString::fromStdString(result.out);
        // The first order is sold on the first day; the last one may wait for shipping.
        static const QRegularExpression form(QStringLiteral(
            "^Sold,Shipped,Hired,Shift\r\n"
            "(199[48]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9],"
            "(199[48]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9])?,"
            "19[89][0-9]-[01][0-9]-[0-3][0-9],[0-2][0-9]:[0-5][0-9]:00\r\n){2}$"));
        EXPECT_NE(text.indexOf(QLatin1String("\n1994-01-01 ")), -1) << result.out;
        EXPECT_TRUE(form.match(text).hasMatch()) << result.out;
    }
}

// The texts that break statements made by pasting values into SQL, given as
// a user types them: each finds exactly the orders whose PO holds it, and
// nothing is changed.
TEST_F(RunQueryTest, AwkwardValuesFindExactlyTheirRows)
{
    // The sample's awkward texts, less those with line breaks (which cannot
    // stand in a query file's line), and one that no order holds.
    std::vector<std::string> values;
    for (const QString &text : SampleDatabase::AwkwardTexts()) {
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            values.push_back(text.toStdString());
    }
    values.push_back("x' OR '1'='1");
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const std::map<std::string, qint64> before = TableSizes(engine);
        QSqlQuery truth(Direct(engine));
        ASSERT_TRUE(truth.prepare(QStringLiteral("SELECT OrderNo FROM ORDERS WHERE PO = ? "
                                                 "ORDER BY OrderNo")));
        for (const std::string &value : values) {
            SCOPED_TRACE(value);
            truth.addBindValue(QString::fromStdString(value));
            ASSERT_TRUE(truth.exec()) << truth.lastError().text().toStdString();
            const std::vector<std::string> expected = Column(truth);
            if (value.find(" OR '1'") == std::string::npos) {
                EXPECT_EQ(expected.size(), std::size_t(SampleDatabase::OrdersPerAwkwardText));
            }

            const std::string query = WriteQuery(
                QueryText("ORDERS", { { "@1", "ORDERS.OrderNo", "OrderNo", 1 } },
                          Bracket(0, { Condition("ORDERS.PO", "EqualTo", value) })));
            const RunResult result = Run(engine, query);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            std::vector<std::string> lines = Lines(result.out);
            lines.erase(lines.begin());
            EXPECT_EQ(lines, expected);
        }
        // Several of them at once, as the items of a list, where an item in
        // single quotes is read as a quoted string.
        const std::string list = WriteQuery(QueryText(
            "ORDERS", { { "@1", "ORDERS.PO", "PO" } },
            Bracket(0, { Condition("ORDERS.PO", "InList",
                                   "'a\\'' OR 1=1 -- ', semi;colon, '''; DROP TABLE ITEMS; --'") })));
        const RunResult result = Run(engine, list);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(SortedRows(result.out),
                  (std::vector<std::string> { "'; DROP TABLE ITEMS; --", "'; DROP TABLE ITEMS; --",
                                              "a\\\\' OR 1=1 -- ", "a\\\\' OR 1=1 -- ",
                                              "semi;colon", "semi;colon" }));
        EXPECT_EQ(TableSizes(engine), before);
    }
}

// A query file cannot hold a line break inside a value, but the query panel
// can: statements built with one find exactly their rows on every engine.
TEST_F(RunQueryTest, LineBreaksInValuesFindTheirRows)
{
    TOxDBStructure structure;
    structure.LoadFromFile(Structure);
    DatabaseConnections connections;
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const QString name = QString::fromStdString(engine.database);
        QSqlQuery truth(Direct(engine));
        ASSERT_TRUE(truth.prepare(QStringLiteral("SELECT OrderNo FROM ORDERS WHERE PO = ? "
                                                 "ORDER BY OrderNo")));
        for (const std::string value : { "line\nbreak", "carriage\r\nreturn" }) {
            SCOPED_TRACE(value);
            truth.addBindValue(QString::fromStdString(value));
            ASSERT_TRUE(truth.exec());
            const std::vector<std::string> expected = Column(truth);
            EXPECT_EQ(expected.size(), std::size_t(SampleDatabase::OrdersPerAwkwardText));

            // The query text as lines, the value's line holding the break.
            StringList lines;
            const std::string text = QueryText("ORDERS", { { "@1", "ORDERS.OrderNo", "OrderNo", 1 } },
                                               Bracket(0, { Condition("ORDERS.PO", "EqualTo", "@@") }));
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = text.find("\r\n", start);
                std::string line = text.substr(start, end - start);
                if (line == "Value1=@@")
                    line = "Value1=" + value;
                lines.push_back(line);
                start = end + 2;
            }
            QueryModel model;
            model.QResult().SetDialect(connections.Dialect(name));
            model.SetDbStruct(&structure);
            model.LoadFromStrings(lines);
            model.BuildQuery();
            std::string statement;
            for (const std::string &line : model.QResult().GetSQL())
                statement += line + "\n";
            QSqlQuery query = connections.Run(name, QString::fromStdString(statement));
            EXPECT_EQ(Column(query), expected) << statement;
        }
    }
}

struct BadCase
{
    const char *name;
    std::string database; // empty: each engine
    std::string structure; // empty: the test structure
    QueryField field;
    std::string message; // a part of the message
};

// Bad input: a message, exit code 1, no rows, and nothing written.
TEST_F(RunQueryTest, BadInputFailsWithAMessage)
{
    const QString aliases = m_dir.filePath(QStringLiteral("databases.ini"));
    WriteFile(aliases.toStdString(), "[Mine]\r\nurl=sqlite:/nonexistent/mine.sqlite\r\n");
    qputenv("TESSERA_DATABASES", aliases.toLocal8Bit());
    const std::string empty = m_dir.filePath(QStringLiteral("empty.sqlite")).toStdString();
    WriteFile(empty, "");
    const std::string missing = m_dir.filePath(QStringLiteral("no/such.sqlite")).toStdString();
    // A structure whose CUSTOMER.City column has another name than the table's.
    std::string text = ReadFile(Structure);
    text.replace(text.find("FieldName=City"), 14, "FieldName=Town");
    const std::string renamed = m_dir.filePath(QStringLiteral("renamed.dbs")).toStdString();
    WriteFile(renamed, text);

    const QueryField company = { "@1", "CUSTOMER.Company", "Company" };
    const std::vector<BadCase> cases = {
        { "unknown_name", "NoSuchDatabase", "", company,
          "Database NoSuchDatabase not found: define it in " + aliases.toStdString()
              + " or give a URL" },
        { "alias_of_a_missing_file", "mine", "", company, "/nonexistent/mine.sqlite" },
        { "missing_file", "sqlite:" + missing, "", company, "no/such.sqlite" },
        { "password_in_url", "postgresql://tessera:secret@127.0.0.1:5432/tessera", "", company,
          "password" },
        { "postgresql_not_running", "postgresql://tessera@127.0.0.1:1/tessera", "", company, "" },
        { "mariadb_not_running", "mariadb://tessera@127.0.0.1:1/tessera", "", company, "" },
        { "missing_table", "sqlite:" + empty, "", company, "CUSTOMER" },
        { "missing_column", "", renamed, { "@1", "CUSTOMER.City", "City" }, "" },
        { "function_not_allowed", "", "", { "NOSUCHFUNCTION(@1)", "CUSTOMER.Company", "X" },
          "Invalid formula of result field \"X\": the function \"NOSUCHFUNCTION\" is not allowed" },
        { "statement_rejected", "", "", { "ROUND(@1, 2, 3, 4)", "CUSTOMER.Company", "X" }, "" },
    };
    const QByteArray sampleBefore = QCryptographicHash::hash(
        QByteArray::fromStdString(ReadFile(SampleFile)), QCryptographicHash::Sha256);
    std::map<std::string, std::map<std::string, qint64>> sizesBefore;
    for (const Engine &engine : Servers())
        sizesBefore[engine.name] = TableSizes(engine);

    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string query = WriteQuery(QueryText("CUSTOMER", { c.field }, Bracket(0, {})));
        std::vector<Engine> engines = { { "given", c.database } };
        if (c.database.empty())
            engines = Engines();
        for (const Engine &engine : engines) {
            SCOPED_TRACE(engine.name);
            const RunResult result
                = Run(engine, query, "--format=csv", c.structure.empty() ? Structure : c.structure);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_GT(result.err.size(), 10u);
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_EQ(result.err.find("secret"), std::string::npos) << result.err;
        }
    }
    qunsetenv("TESSERA_DATABASES");

    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
    EXPECT_EQ(ReadFile(empty), "");
    EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(ReadFile(SampleFile)),
                                       QCryptographicHash::Sha256),
              sampleBefore);
    for (const Engine &engine : Servers()) {
        EXPECT_EQ(TableSizes(engine), sizesBefore[engine.name]) << engine.name;
    }
}

// Formulas a query file from elsewhere could bring to write, read past the
// structure's tables, hold the server or end other sessions: every one is
// refused before any SQL runs, on every engine, and leaves nothing behind.
TEST_F(RunQueryTest, HostileFormulasAreRefusedBeforeAnySqlRuns)
{
    const std::pair<const char *, const char *> formulas[] = {
        { "lo_from_bytea(0, @1)", "the function \"lo_from_bytea\"" },
        { "pg_terminate_backend(@1)", "the function \"pg_terminate_backend\"" },
        { "query_to_xml('select 1', true, true, @1)", "the function \"query_to_xml\"" },
        { "pg_read_file(@1)", "the function \"pg_read_file\"" },
        { "BENCHMARK(20000000, MD5(@1))", "the function \"BENCHMARK\"" },
        { "SLEEP(@1) + pg_sleep(@1)", "the function \"SLEEP\"" },
        { "\"lo_create\"(@1)", "the quoted function name \"lo_create\"" },
        { "pg_catalog.upper(@1)", "the qualified function name \"pg_catalog.upper\"" },
    };
    const auto largeObjects = [](const Engine &engine) {
        QSqlQuery query(Direct(engine));
        EXPECT_TRUE(query.exec("SELECT (SELECT COUNT(*) FROM pg_largeobject_metadata) * 1000 "
                               "+ (SELECT COUNT(*) FROM pg_replication_slots)")
                    && query.next());
        return query.value(0).toLongLong();
    };
    std::map<std::string, qint64> before;
    for (const Engine &engine : Servers()) {
        if (engine.name == "PostgreSQL")
            before[engine.name] = largeObjects(engine);
    }
    for (const auto &[formula, reason] : formulas) {
        SCOPED_TRACE(formula);
        const std::string query = WriteQuery(
            QueryText("CUSTOMER", { { formula, "CUSTOMER.Company", "Margin" } }, Bracket(0, {})));
        for (const Engine &engine : Engines()) {
            SCOPED_TRACE(engine.name);
            const RunResult result = Run(engine, query, "--format=csv --timeout=10");
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "Invalid formula of result field \"Margin\": " + std::string(reason)
                          + " is not allowed\n");
        }
    }
    for (const Engine &engine : Servers()) {
        if (const auto found = before.find(engine.name); found != before.end()) {
            EXPECT_EQ(largeObjects(engine), found->second);
        }
    }
}

// A structure whose "in" operation takes every engine far longer than any
// test waits, and a query that uses it; returns the structure's path.
std::string WriteSlowStructure(const QTemporaryDir &dir)
{
    std::string text = ReadFile(Structure);
    const std::string inList = "SQLName=@f in (@1)";
    EXPECT_NE(text.find(inList), std::string::npos);
    text.replace(text.find(inList), inList.size(),
                 "SQLName=@f in (@1) and (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                 "SELECT n + 1 FROM c WHERE n < 1000) SELECT COUNT(*) FROM c a, c b, c d) > 0");
    const std::string slow = dir.filePath(QStringLiteral("slow.dbs")).toStdString();
    WriteFile(slow, text);
    return slow;
}

const std::string SlowQueryText = QueryText("ORDERS", { { "@1", "ORDERS.OrderNo", "OrderNo" } },
                                            Bracket(0, { Condition("ORDERS.OrderNo", "InList", "100001") }));

// A structure's operation template that takes the engine far longer than
// the limit: --timeout stops it on every engine, with a message, and exit 1.
TEST_F(RunQueryTest, TimeoutStopsASlowStatement)
{
    const std::string slow = WriteSlowStructure(m_dir);
    const std::string query = WriteQuery(SlowQueryText);
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const RunResult result = Run(engine, query, "--format=csv --timeout=0.5", slow);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "The time limit of 0.5 seconds was reached: the statement was stopped\n");
    }
    EXPECT_EQ(RunProgram(TESSERA_SQL, "--timeout=5 " + ShellQuoted(Structure) + " "
                                          + ShellQuoted(query))
                  .exitCode,
              2);
}

// Statements that other sessions run on the server, as its own list shows them.
int RunningElsewhere(QSqlDatabase db, const Engine &engine)
{
    QSqlQuery query(db);
    const bool read = query.exec(
        engine.name == "PostgreSQL"
            ? "SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' AND backend_type = 'client backend' "
              "AND pid <> pg_backend_pid()"
            : "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
              "WHERE COMMAND NOT IN ('Sleep', 'Daemon') AND ID <> CONNECTION_ID()");
    EXPECT_TRUE(read && query.next()) << query.lastError().text().toStdString();
    return query.value(0).toInt();
}

bool Eventually(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Ctrl+C while the statement runs ends the program with 130, as the shell
// reports an interrupted program, and the server stops the statement too.
TEST_F(RunQueryTest, CtrlCStopsTheStatementOnTheServer)
{
    const std::string slow = WriteSlowStructure(m_dir);
    const std::string query = WriteQuery(SlowQueryText);
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const bool server = engine.name != "SQLite";
        if (server) {
            ASSERT_EQ(RunningElsewhere(Direct(engine), engine), 0);
        }
        QProcess run;
        run.start(QStringLiteral(TESSERA_SQL),
                  { "--run", "--format=csv", QString::fromStdString("--database=" + engine.database),
                    QString::fromStdString(slow), QString::fromStdString(query) });
        ASSERT_TRUE(run.waitForStarted());
        const bool started = !server
            || Eventually([&] { return RunningElsewhere(Direct(engine), engine) > 0; });
        if (!server)
            QThread::msleep(500);
        ::kill(pid_t(run.processId()), SIGINT);
        const bool ended = run.waitForFinished(10000);
        if (!ended)
            run.kill();
        EXPECT_TRUE(started) << "the statement never showed in the server's list";
        ASSERT_TRUE(ended);
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 130) << run.readAllStandardError().toStdString();
        if (server) {
            EXPECT_TRUE(Eventually([&] { return RunningElsewhere(Direct(engine), engine) == 0; }));
        }
    }
}

// A structure made from the database reads back as it was printed and
// gives the sample query the rows the demo structure gives it.
TEST_F(RunQueryTest, GeneratedStructureRunsTheSampleQuery)
{
    for (const Engine &engine : Engines()) {
        SCOPED_TRACE(engine.name);
        const RunResult generated = RunProgram(
            TESSERA_SQL, "--generate-structure --database=" + ShellQuoted(engine.database));
        ASSERT_EQ(generated.exitCode, 0) << generated.err;
        EXPECT_NE(generated.out.find("[Table:"), std::string::npos);
        const std::string file = m_dir.filePath(QStringLiteral("generated.dbs")).toStdString();
        WriteFile(file, generated.out);
        EXPECT_EQ(RunProgram(TESSERA_SQL, "--write-structure " + ShellQuoted(file)).out,
                  generated.out);
        const std::string query = Data + "/sample.qry";
        const RunResult onGenerated = Run(engine, query, "--format=tsv", file);
        EXPECT_EQ(onGenerated.exitCode, 0) << onGenerated.err;
        EXPECT_GT(std::count(onGenerated.out.begin(), onGenerated.out.end(), '\n'), 1);
        EXPECT_EQ(onGenerated.out, Run(engine, query, "--format=tsv", Data + "/dbdemos.dbs").out);
    }
    const RunResult missing = RunProgram(TESSERA_SQL,
                                         "--generate-structure --database=sqlite:/nonexistent/x.db");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Cannot open database /nonexistent/x.db: the file does not exist\n");
}

// The structure file names no database: the sample database serves, and the
// header falls back to column names where captions are empty.
TEST_F(RunQueryTest, SampleDatabaseByDefaultInEveryFormat)
{
    const std::string query = WriteQuery(QueryText(
        "EMPLOYEE",
        { { "@1", "EMPLOYEE.EmpNo", "EmpNo", 1, "" },
          { "@1", "EMPLOYEE.LastName", "LastName", 0, "Name, \"last\"" } },
        Bracket(0, { Condition("EMPLOYEE.LastName", "InList", "O'Brien,Müller,Svensson") })));
    struct FormatCase
    {
        const char *format;
        std::string out;
    };
    for (const FormatCase &c : {
             FormatCase { "csv", "EmpNo,\"Name, \"\"last\"\"\"\r\n1,O'Brien\r\n2,Müller\r\n"
                                 "6,Svensson\r\n" },
             FormatCase { "tsv", "EmpNo\tName, \"last\"\n1\tO'Brien\n2\tMüller\n6\tSvensson\n" },
             FormatCase { "table", "EmpNo | Name, \"last\"\n"
                                   "------+-------------\n"
                                   "    1 | O'Brien\n"
                                   "    2 | Müller\n"
                                   "    6 | Svensson\n" },
         }) {
        SCOPED_TRACE(c.format);
        const RunResult result = RunProgram(TESSERA_SQL, std::string("--run --format=") + c.format
                                                             + " " + ShellQuoted(Structure) + " "
                                                             + ShellQuoted(query));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

// Values holding line breaks stay one field: quoted in csv, escaped in tsv.
TEST_F(RunQueryTest, LineBreaksInRowsStayInTheirField)
{
    const std::string query = WriteQuery(QueryText(
        "ORDERS", { { "@1", "ORDERS.PO", "PO", 1 } },
        Bracket(1, { Condition("ORDERS.PO", "StartingWith", "line"),
                     Condition("ORDERS.PO", "StartingWith", "carriage") })));
    struct FormatCase
    {
        const char *format;
        std::string out;
    };
    for (const FormatCase &c : {
             FormatCase { "csv", "PO\r\n\"carriage\r\nreturn\"\r\n\"carriage\r\nreturn\"\r\n"
                                 "\"line\nbreak\"\r\n\"line\nbreak\"\r\n" },
             FormatCase { "tsv", "PO\ncarriage\\r\\nreturn\ncarriage\\r\\nreturn\n"
                                 "line\\nbreak\nline\\nbreak\n" },
         }) {
        SCOPED_TRACE(c.format);
        const RunResult result = Run(Engines().front(), query, std::string("--format=") + c.format);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
