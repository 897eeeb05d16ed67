// The sample database generator, written into SQLite files.
#include <tessera/exceptions.h>
#include <tessera/sampledatabase.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>

using namespace tessera;

namespace {

// An SQLite file of its own, removed with the fixture.
class SampleDatabaseTest : public ::testing::Test
{
protected:
    // Each call names its connection after the count of names so far ("sample-0", then
    // "sample-1"), so a test that opens two files gets two separate connections. A failed open is
    // recorded as a test failure, but the handle is still returned.
    QSqlDatabase Open(const QString &file)
    {
        const QString name = QStringLiteral("sample-%1").arg(m_connections.size());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dir.filePath(file));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        // The name is recorded even when open failed, so TearDown still removes the connection.
        m_connections.append(name);
        return db;
    }

    // Test-body handles are gone by the time gtest calls TearDown, so each connection can be
    // closed and removed here. database(name, false) fetches the handle without opening it again.
    void TearDown() override
    {
        for (const QString &name : m_connections) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Every row of a table as text, in the order of its first columns.
    static QStringList Dump(QSqlDatabase &db, const QString &table,
                            const QString &order = QStringLiteral("1, 2"))
    {
        // Table and order are pasted into the SQL text, so only names the test itself gives belong
        // here. The default "1, 2" sorts by the first two columns, so dumps compare independently
        // of insertion order.
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order)));
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields.append(query.value(i).isNull() ? QStringLiteral("<null>")
                                                      : query.value(i).toString());
            // NULL is written as "<null>" so it differs from an empty text, and fields are joined
            // with '|', e.g. "7|<null>|Visa".
            rows.append(fields.join(u'|'));
        }
        return rows;
    }

    // Returns the first column of the first row. A failed statement or a missing row counts as a
    // test failure, and the value read then is not a real count.
    static qint64 Count(QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                     << query.lastError().text().toStdString();
        EXPECT_TRUE(query.next());
        return query.value(0).toLongLong();
    }

    // Members are destroyed after TearDown, so every connection is closed before the directory and
    // its files are removed.
    QTemporaryDir m_dir;
    QStringList m_connections;
};

TEST_F(SampleDatabaseTest, ScaleOneHasTheDemoSizesAndKeys)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    // Write returns the number of rows it wrote. This is checked as the five fixed sizes
    // (60+30+20+120+1000 = 1230) plus however many ITEMS rows were generated.
    const qint64 written = SampleDatabase(1).Write(db, false);

    const std::map<QString, qint64> sizes = {
        { QStringLiteral("CUSTOMER"), 60 }, { QStringLiteral("EMPLOYEE"), 30 },
        { QStringLiteral("VENDORS"), 20 },  { QStringLiteral("PARTS"), 120 },
        { QStringLiteral("ORDERS"), 1000 },
    };
    qint64 total = 0;
    for (const auto &[table, size] : sizes) {
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM " + table), size) << table.toStdString();
        total += size;
    }
    const qint64 items = Count(db, QStringLiteral("SELECT COUNT(*) FROM ITEMS"));
    // The ITEMS count is not fixed at scale 1: only its range is checked.
    EXPECT_GT(items, 3000);
    EXPECT_LT(items, 5000);
    EXPECT_EQ(written, total + items);

    // Every link of the demo structure finds its row.
    QSqlQuery check(db);
    // foreign_key_check returns one row per reference that finds no parent row, whether or not
    // enforcement is on, so an empty result means every link resolves.
    ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
    EXPECT_FALSE(check.next());
    // Getting 1000, the full ORDERS count, means no order is lost by either inner join.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS O JOIN CUSTOMER C ON "
                                       "C.CustNo=O.CustNo JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo")),
              1000);
}

TEST_F(SampleDatabaseTest, DatesAndTimesAreTextInTheBuildersForms)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    SampleDatabase(1).Write(db, false);
    // GLOB character classes give fixed-width forms: for example "1995-03-07 14:05:00" matches
    // date + ' ' + time. typeof = 'text' rejects values stored as numbers.
    const QString digits4 = QStringLiteral("[0-9][0-9][0-9][0-9]");
    const QString d2 = QStringLiteral("[0-9][0-9]");
    const QString date = digits4 + u'-' + d2 + u'-' + d2;
    const QString time = d2 + u':' + d2 + u':' + d2;
    struct FormCase
    {
        const char *column;
        const char *table;
        QString glob;
        qint64 rows;
    };
    for (const FormCase &c : { FormCase { "SaleDate", "ORDERS", date + u' ' + time, 1000 },
                               FormCase { "HireDate", "EMPLOYEE", date, 30 },
                               FormCase { "ShiftStart", "EMPLOYEE", time, 30 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE typeof(%2)='text' AND "
                                           "%2 GLOB '%3'")
                                .arg(QLatin1String(c.table), QLatin1String(c.column), c.glob)),
                  c.rows);
    }
    // Some orders wait for shipping; the shipped ones leave after the sale.
    const qint64 unshipped = Count(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE "
                                                      "ShipDate IS NULL"));
    EXPECT_GT(unshipped, 10);
    EXPECT_LT(unshipped, 100);
    // With the NULL dates excluded, this count must equal the rest of the orders. So every
    // ShipDate that is set has the full form and sorts after SaleDate; comparing as text works
    // because the form has a fixed width.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE ShipDate GLOB '")
                            + date + u' ' + time + QStringLiteral("' AND ShipDate > SaleDate")),
              1000 - unshipped);
    // The upper bound '1998-12-31 99' sorts after any time on that day, so the whole last day is
    // included. Five distinct years means 1994 to 1998 all occur.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(DISTINCT substr(SaleDate, 1, 4)) FROM ORDERS "
                                       "WHERE SaleDate BETWEEN '1994-01-01' AND '1998-12-31 99'")),
              5);
}

TEST_F(SampleDatabaseTest, ValuesAreWorthQuerying)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    SampleDatabase(1).Write(db, false);
    struct ValueCase
    {
        const char *name;
        QString where;
    };
    for (const ValueCase &c : {
             ValueCase { "apostrophe_last_name", QStringLiteral("EMPLOYEE WHERE LastName='O''Brien'") },
             ValueCase { "umlaut_last_name", QStringLiteral("EMPLOYEE WHERE LastName='Müller'") },
             ValueCase { "polish_first_name", QStringLiteral("EMPLOYEE WHERE FirstName='Łukasz'") },
             ValueCase { "apostrophe_company", QStringLiteral("CUSTOMER WHERE Company LIKE 'O''Malley''s %'") },
             ValueCase { "companies_starting_with_a", QStringLiteral("CUSTOMER WHERE Company LIKE 'A%'") },
             ValueCase { "sellers_starting_with_s", QStringLiteral("EMPLOYEE WHERE LastName LIKE 'S%'") },
             ValueCase { "sellers_with_son", QStringLiteral("EMPLOYEE WHERE LastName LIKE '%son%'") },
             ValueCase { "partly_paid", QStringLiteral("ORDERS WHERE AmountPaid < ItemsTotal") },
             ValueCase { "discounts", QStringLiteral("ITEMS WHERE Discount > 0") },
             ValueCase { "nothing_on_hand", QStringLiteral("PARTS WHERE OnHand = 0 OR OnOrder > 0") },
         }) {
        // Each case only needs at least one matching row, so a value that exists at all passes.
        EXPECT_GT(Count(db, "SELECT COUNT(*) FROM " + c.where), 0) << c.name;
    }
    // Payment methods are the values of the demo structure's list, each used.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(DISTINCT PaymentMethod) FROM ORDERS")), 7);
    // Together with the seven distinct values above, no row outside the list means each of the
    // seven values is used.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE PaymentMethod NOT IN "
                                       "('Visa','AmEx','COD','Cash','Check','Credit','MC')")),
              0);
}

TEST_F(SampleDatabaseTest, EachAwkwardTextIsThePoOfAFewOrders)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    SampleDatabase(1).Write(db, false);
    ASSERT_GE(SampleDatabase::AwkwardTexts().size(), 10);
    QSqlQuery query(db);
    // The statement is prepared once and each text is bound, so quotes and other characters in it
    // reach SQLite unescaped.
    ASSERT_TRUE(query.prepare(QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE PO = ?")));
    for (const QString &text : SampleDatabase::AwkwardTexts()) {
        query.addBindValue(text);
        ASSERT_TRUE(query.exec());
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), SampleDatabase::OrdersPerAwkwardText)
            << text.toStdString();
    }
}

TEST_F(SampleDatabaseTest, SameScaleGivesTheSameRows)
{
    QSqlDatabase a = Open(QStringLiteral("a.sqlite"));
    QSqlDatabase b = Open(QStringLiteral("b.sqlite"));
    // Two writes at the same scale into separate files must give identical dumps, so generation
    // depends only on the scale. Scale 2 gives 2000 orders, twice the 1000 of scale 1.
    SampleDatabase(2).Write(a, false);
    SampleDatabase(2).Write(b, false);
    for (const QString &table : SampleDatabase::TableNames()) {
        const QStringList rows = Dump(a, table);
        EXPECT_EQ(rows, Dump(b, table)) << table.toStdString();
        EXPECT_FALSE(rows.isEmpty());
    }
    EXPECT_EQ(Count(a, QStringLiteral("SELECT COUNT(*) FROM ORDERS")), 2000);
}

// Values must fit their declared sizes: PostgreSQL and MariaDB refuse longer
// ones. Names get numbers once the word lists are used up, from about scale 75.
TEST_F(SampleDatabaseTest, TextsFitTheirColumnsAtLargeScales)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    SampleDatabase(80).Write(db, false);
    for (const QString &table : SampleDatabase::TableNames()) {
        QSqlQuery columns(db);
        ASSERT_TRUE(columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        while (columns.next()) {
            const QString column = columns.value(1).toString();
            const QString type = columns.value(2).toString();
            if (!type.startsWith(QLatin1String("VARCHAR(")))
                continue;
            // For "VARCHAR(30)", mid(8) leaves "30)" and chopped(1) leaves "30". Other types were
            // skipped above.
            const int size = type.mid(8).chopped(1).toInt();
            EXPECT_LE(Count(db, QStringLiteral("SELECT MAX(length(%1)) FROM %2").arg(column, table)),
                      size)
                << table.toStdString() << "." << column.toStdString();
        }
    }
    // Since distinct ≤ count, integer division yields 100 only when they are equal: 599 of 600
    // gives 99. Every company name is therefore unique.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(DISTINCT Company) FROM CUSTOMER")) * 100
                  / Count(db, QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")),
              100);
}

TEST_F(SampleDatabaseTest, ExistingTablesAreLeftAloneUnlessReplaced)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE NOTES (Text VARCHAR(20))")));
    // SQLite table names ignore case, so "customer" clashes with the generator's CUSTOMER.
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE customer (Mine INTEGER)")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO customer VALUES (7)")));

    try {
        SampleDatabase(1).Write(db, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Table CUSTOMER exists already");
    }
    // After the refusal the existing table keeps its row and no other demo table was created.
    EXPECT_EQ(Dump(db, QStringLiteral("customer"), QStringLiteral("1")), QStringList { QStringLiteral("7") });
    EXPECT_FALSE(db.tables().contains(QStringLiteral("ORDERS")));

    // Replacing drops and rewrites only the demo tables, so the unrelated NOTES table survives.
    SampleDatabase(1).Write(db, true);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 60);
    EXPECT_TRUE(db.tables().contains(QStringLiteral("NOTES")));
    // A second replace gives the same database again.
    SampleDatabase(1).Write(db, true);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS")), 1000);
}

TEST_F(SampleDatabaseTest, AFailureWritesNothing)
{
    QSqlDatabase db = Open(QStringLiteral("a.sqlite"));
    QSqlQuery query(db);
    // A view is not a table that replacing drops: creating ITEMS fails last.
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE VIEW ITEMS AS SELECT 1 AS One")));
    try {
        SampleDatabase(1).Write(db, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_NE(e.Message().find("already exists"), std::string::npos) << e.Message();
    }
    // tables() lists tables only: none remaining shows that every table created before the failure
    // was undone, while the view is untouched.
    EXPECT_EQ(db.tables(), QStringList());
    EXPECT_EQ(db.tables(QSql::Views), QStringList { QStringLiteral("ITEMS") });
}

TEST(SampleDatabaseScaleTest, ScaleBelowOneIsRefused)
{
    // Both zero and a negative scale must throw from the constructor. ADD_FAILURE is reached only
    // if construction succeeds.
    for (int scale : { 0, -3 }) {
        try {
            SampleDatabase sample(scale);
            ADD_FAILURE() << scale;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Scale must be at least 1");
        }
    }
}

} // namespace
