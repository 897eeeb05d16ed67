// Structures made from real databases on the three engines: the sample
// database gives the demo's tables and links, a schema of awkward names is
// queried field by field, and "is on day" finds a day's rows.
#include <tessera/databasetableaccessor.h>
#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldedit.h>
#include <tessera/rfieldlist.h>
#include <tessera/sampledatabase.h>
#include <tessera/structurefromdatabase.h>

#include "databasetestsupport.h"

#include <algorithm>
#include <map>
#include <set>

#include <QSqlRecord>

namespace tessera::testing {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A value that the field's first operation takes, by type.
std::string ValueFor(const TDSField &field)
{
    switch (field.FieldType) {
    case ftDate:
    case ftDateTime:
        return "1995-06-27";
    case ftTime:
        return "12:00:00";
    case ftBoolean:
        return "1";
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        return "A";
    default:
        return "1";
    }
}

// Builds a query from the main table with every field of the structure as a
// result field and as a condition (its first operation, a value of its type),
// the conditions joined by "any", and runs it with its values bound and
// with them written as literals. Returns the number of rows.
int RunOverEveryField(DatabaseConnections &connections, const QString &database,
                      TOxDBStructure &structure, const std::string &mainTable)
{
    QueryModel model;
    model.SetDbStruct(&structure);
    model.SetMainTableName(mainTable);
    model.QResult().SetDialect(connections.Dialect(database));
    model.SetActive(true);
    model.RootBracket()->SetLinkType(1);
    for (int i = 0; i < structure.FieldCount(); ++i) {
        TDSField &field = *structure.Fields(i);
        AddResultField(model.QResult().RFields(), field, MakeAsIs);
        TFilterCond *cond = model.RootBracket()->AddCond();
        cond->SetField(&field);
        cond->SetOperat(field.Operat(0));
        cond->SetValue(1, ValueFor(field));
        cond->SetValue(2, ValueFor(field));
    }
    model.BuildQuery();
    const std::string literal = Statement(model.QResult().GetSQL());
    int literalRows = 0;
    QSqlQuery literalQuery = connections.Run(database, QString::fromStdString(literal));
    while (literalQuery.next())
        ++literalRows;
    model.BuildQuery(ValueForm::Placeholders);
    const std::string bound = Statement(model.QResult().GetSQL());
    QSqlQuery query = connections.Run(database, QString::fromStdString(bound),
                                      model.QResult().Parameters);
    EXPECT_EQ(query.record().count(), structure.FieldCount()) << bound;
    int rows = 0;
    while (query.next())
        ++rows;
    EXPECT_EQ(rows, literalRows) << literal << "\n" << bound;
    return rows;
}

class GeneratedSampleTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        QSqlDatabase writer = m_database.Writer();
        SampleDatabase(1).Write(writer, true);
        m_generated = StructureFromDatabase(m_connections, m_database.Name());
    }

    TOxDBStructure &Structure() { return *m_generated.Structure; }

    TestDatabase m_database { GetParam(), QStringLiteral("tessera_generated") };
    DatabaseConnections m_connections;
    GeneratedStructure m_generated;
};

TEST_P(GeneratedSampleTest, GivesTheDemoTablesAndItsLinksAsForeignKeys)
{
    EXPECT_TRUE(m_generated.Notes.isEmpty()) << m_generated.Notes.join('\n').toStdString();
    EXPECT_EQ(Structure().DatabaseName(), m_database.Name().toStdString());
    std::vector<std::string> tables;
    for (int i = 0; i < Structure().TableCount(); ++i)
        tables.push_back(Lower(Structure().Tables(i)->TableName()));
    EXPECT_EQ(tables, (std::vector<std::string> { "customer", "employee", "items", "orders",
                                                  "parts", "vendors" }));
    // The demo's links, each written from the table that holds the key.
    std::set<std::string> links;
    for (int i = 0; i < Structure().LinkCount(); ++i) {
        const TDSLink &link = *Structure().Links(i);
        EXPECT_EQ(link.LinkType, ltInner);
        links.insert(Lower(link.Table1->TableName() + "." + link.FldName1 + "="
                           + link.Table2->TableName() + "." + link.FldName2));
    }
    EXPECT_EQ(links, (std::set<std::string> { "items.orderno=orders.orderno",
                                              "items.partno=parts.partno",
                                              "orders.custno=customer.custno",
                                              "orders.empno=employee.empno",
                                              "parts.vendorno=vendors.vendorno" }));
    std::vector<std::string> path;
    for (const TDSTable *table : Structure().FindPath("CUSTOMER", "VENDORS").TableList())
        path.push_back(Lower(table->TableName()));
    EXPECT_EQ(path, (std::vector<std::string> { "customer", "orders", "items", "parts",
                                                "vendors" }));
    ASSERT_NE(Structure().DefaultMainTable, nullptr);
    EXPECT_EQ(Lower(Structure().DefaultMainTable->TableName()), "customer");

    StringList written;
    Structure().WriteStruct(written);
    TOxDBStructure read;
    read.ReadStruct(written);
    StringList again;
    read.WriteStruct(again);
    EXPECT_EQ(again, written);
}

TEST_P(GeneratedSampleTest, EveryFieldIsAResultFieldAndAConditionFromEveryTable)
{
    for (int i = 0; i < Structure().TableCount(); ++i) {
        const std::string table = Structure().Tables(i)->TableName();
        SCOPED_TRACE("main table " + table);
        // Orders were made on the day every condition names.
        EXPECT_GT(RunOverEveryField(m_connections, m_database.Name(), Structure(), table), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneratedSampleTest, TESSERA_ALL_ENGINES, EngineParamName);

// A schema of names that need quoting on every engine: blanks, keywords,
// characters outside ASCII, capitals (PostgreSQL keeps them only quoted), a
// link between two such tables, a composite key and, on PostgreSQL, a table
// in a schema of its own. Each table holds one row that every condition
// below finds and one that none finds.
class AwkwardNamesTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        const bool pg = GetParam() == DatabaseEngine::PostgreSQL;
        const QString stamp = GetParam() == DatabaseEngine::MariaDB ? "DATETIME" : "TIMESTAMP";
        QStringList setup;
        if (pg)
            setup << "CREATE SCHEMA " + Q("Sales Dept")
                  << "CREATE TABLE " + Q("Sales Dept") + "." + Q("R\u00e9gion")
                    + " (id INTEGER PRIMARY KEY, name VARCHAR(20))"
                  << "INSERT INTO " + Q("Sales Dept") + "." + Q("R\u00e9gion")
                    + " VALUES (7, 'North'), (8, 'South')";
        setup << "CREATE TABLE " + Q("select") + " (" + Q("Key") + " INTEGER PRIMARY KEY, "
                + Q("user") + " VARCHAR(20))"
              << "CREATE TABLE " + Q("Order Lines") + " (" + Q("Line No") + " INTEGER PRIMARY KEY, "
                + Q("order") + " INTEGER, " + Q("Gr\u00f6\u00dfe") + " VARCHAR(20), "
                + Q("MixedCase") + " VARCHAR(20), " + Q("Ship Date") + " " + stamp + ", "
                + Q("e-mail") + " VARCHAR(30)" + (pg ? ", region INTEGER" : "")
                + ", FOREIGN KEY (" + Q("order") + ") REFERENCES " + Q("select") + " ("
                + Q("Key") + ")"
                + (pg ? ", FOREIGN KEY (region) REFERENCES " + Q("Sales Dept") + "."
                         + Q("R\u00e9gion") + " (id)"
                      : "")
                + ")"
              << "CREATE TABLE pairs (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b))"
              << "CREATE TABLE pair_refs (id INTEGER PRIMARY KEY, pa INTEGER, pb INTEGER, "
                 "FOREIGN KEY (pa, pb) REFERENCES pairs (a, b))"
              << "INSERT INTO " + Q("select") + " VALUES (1, 'ann'), (2, 'bob')"
              << "INSERT INTO " + Q("Order Lines") + " VALUES (10, 1, 'gro\u00df', 'Mixed', "
                "'1995-06-27 23:30:00', 'a@b.c'" + (pg ? ", 7" : "") + "), (11, 2, 'klein', "
                "'other', '1995-06-28 00:00:00', 'x@y.z'" + (pg ? ", 8" : "") + ")"
              << "INSERT INTO pairs VALUES (1, 1), (1, 2)"
              << "INSERT INTO pair_refs VALUES (1, 1, 1), (2, 1, 2)";
        m_database.Write(setup);
        m_generated = StructureFromDatabase(m_connections, m_database.Name());
    }

    // A name quoted for the statements that set the tables up.
    QString Q(const QString &name) const
    {
        const QChar quote = GetParam() == DatabaseEngine::MariaDB ? u'`' : u'"';
        return quote + name + quote;
    }

    TOxDBStructure &Structure() { return *m_generated.Structure; }

    TestDatabase m_database { GetParam(), QStringLiteral("tessera_awkward") };
    DatabaseConnections m_connections;
    GeneratedStructure m_generated;
};

// The value of the first row of each column, which the conditions ask for.
const std::map<std::string, std::string> &FirstRowValues()
{
    static const std::map<std::string, std::string> values {
        { "Key", "1" },
        { "user", "ann" },
        { "Line No", "10" },
        { "order", "1" },
        { "Gr\u00f6\u00dfe", "gro\u00df" },
        { "MixedCase", "Mixed" },
        { "Ship Date", "1995-06-27" },
        { "e-mail", "a@b.c" },
        { "region", "7" },
        { "R\u00e9gion id", "7" },
        { "name", "North" },
        { "a", "1" },
        { "b", "1" },
        // pair_refs's id is named after its table where Région has one too.
        { "id", "1" },
        { "pair refs id", "1" },
        { "pa", "1" },
        { "pb", "1" },
    };
    return values;
}

TEST_P(AwkwardNamesTest, EveryFieldIsSelectedComparedAndRun)
{
    const bool pg = GetParam() == DatabaseEngine::PostgreSQL;
    EXPECT_EQ(m_generated.Notes,
              QStringList { "The foreign key pair_refs (pa, pb) to pairs (a, b) is left out: a "
                            "link joins on one column" });
    std::vector<std::string> displayNames;
    for (int i = 0; i < Structure().TableCount(); ++i)
        displayNames.push_back(Structure().Tables(i)->DisplayName);
    std::vector<std::string> expected { "Order Lines", "pair_refs", "pairs" };
    if (pg)
        expected.push_back("Sales Dept.R\u00e9gion");
    expected.push_back("select");
    EXPECT_EQ(displayNames, expected);
    EXPECT_EQ(Structure().LinkCount(), pg ? 2 : 1);

    // Quoted names read back from the structure text as they were written,
    // and the queries below run on what was read.
    StringList written;
    Structure().WriteStruct(written);
    TOxDBStructure read;
    read.ReadStruct(written);
    StringList again;
    read.WriteStruct(again);
    EXPECT_EQ(again, written);

    for (int t = 0; t < read.TableCount(); ++t) {
        TDSTable &main = *read.Tables(t);
        SCOPED_TRACE("main table " + main.DisplayName);
        QueryModel model;
        model.SetDbStruct(&read);
        model.SetMainTableName(main.TableName());
        model.QResult().SetDialect(m_connections.Dialect(m_database.Name()));
        model.SetActive(true);
        int fields = 0;
        for (int i = 0; i < read.FieldCount(); ++i) {
            TDSField &field = *read.Fields(i);
            // Only tables that links reach: pairs and pair_refs stand apart.
            const bool reached = [&] {
                if (field.Table == &main)
                    return true;
                try {
                    read.FindPath(main.TableName(), field.Table->TableName());
                    return true;
                } catch (const Exception &) {
                    return false;
                }
            }();
            if (!reached)
                continue;
            ++fields;
            AddResultField(model.QResult().RFields(), field, MakeAsIs);
            const auto value = FirstRowValues().find(field.DisplayName);
            ASSERT_NE(value, FirstRowValues().end()) << field.DisplayName;
            TFilterCond *cond = model.RootBracket()->AddCond();
            cond->SetField(&field);
            cond->SetOperat(field.Operat(0));
            cond->SetValue(1, value->second);
        }
        for (const ValueForm form : { ValueForm::Literals, ValueForm::Placeholders }) {
            model.BuildQuery(form);
            const std::string statement = Statement(model.QResult().GetSQL());
            SCOPED_TRACE(statement);
            QSqlQuery query = m_connections.Run(m_database.Name(), QString::fromStdString(statement),
                                                model.QResult().Parameters);
            EXPECT_EQ(query.record().count(), fields);
            int rows = 0;
            while (query.next())
                ++rows;
            EXPECT_EQ(rows, 1);
        }
    }
}

// The structure's quoted names lead back to the tables and columns, so that
// the structure editor and AddField read them from the database.
TEST_P(AwkwardNamesTest, QuotedNamesFindTheirTablesAndColumns)
{
    const TDSField &shipDate = *Structure().FindField(TDSNameKind::nkFullName, GetParam() == DatabaseEngine::MariaDB
                                                                      ? "`Order Lines`.`Ship Date`"
                                                                      : "\"Order Lines\".\"Ship Date\"");
    const QString table = QString::fromStdString(shipDate.Table->TableName());
    EXPECT_EQ(m_connections.FindTable(m_database.Name(), table), QStringLiteral("Order Lines"));
    EXPECT_EQ(m_connections.Columns(m_database.Name(), table).size(),
              GetParam() == DatabaseEngine::PostgreSQL ? 7u : 6u);
    EXPECT_EQ(m_connections.ForeignKeys(m_database.Name(), table).size(),
              GetParam() == DatabaseEngine::PostgreSQL ? 2u : 1u);
    DatabaseTableAccessor accessor(std::make_shared<DatabaseConnections>());
    const ColumnInfo info = accessor.FieldInfo(m_database.Name().toStdString(),
                                               shipDate.Table->TableName(), shipDate.FieldName);
    EXPECT_EQ(info.FieldType, ftDateTime);
    if (GetParam() == DatabaseEngine::PostgreSQL) {
        const QString region = QStringLiteral("\"Sales Dept\".\"R\u00e9gion\"");
        EXPECT_EQ(m_connections.FindTable(m_database.Name(), region),
                  QStringLiteral("Sales Dept.R\u00e9gion"));
        EXPECT_EQ(m_connections.Columns(m_database.Name(), region).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AwkwardNamesTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
