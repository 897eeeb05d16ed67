// Structures made from real databases on the three engines: the sample
// database gives the demo's tables and links, a schema of awkward names is
// queried field by field, and "is on day" finds a day's rows.
#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldedit.h>
#include <tessera/rfieldlist.h>
#include <tessera/sampledatabase.h>
#include <tessera/structurefromdatabase.h>

#include "databasetestsupport.h"

#include <algorithm>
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

std::string Statement(const StringList &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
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
    TOxQueryModel model;
    model.SetDbStruct(&structure);
    model.SetMainTableName(mainTable);
    model.QResult().SetDialect(connections.Dialect(database));
    model.SetActive(true);
    model.RootBracket()->SetLinkType(1);
    for (int i = 0; i < structure.FieldCount(); ++i) {
        TDSField &field = *structure.Fields(i);
        AddResultField(model.QResult().RFields(), field, mkAsIs);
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

} // namespace
} // namespace tessera::testing
