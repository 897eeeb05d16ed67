// Statements with placeholders, their values bound by the database layer, on
// the three engines: they find what the literal statements find, and a value
// finds exactly the rows that hold it whatever characters it carries.
#include "databasetestsupport.h"

#include <tessera/conditiontemplate.h>
#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>

#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tessera::testing {
namespace {

std::vector<std::string> Rows(QSqlQuery &query)
{
    std::vector<std::string> rows;
    const int columns = query.record().count();
    while (query.next()) {
        std::string row;
        for (int i = 0; i < columns; ++i)
            row += (i ? "\t" : "") + query.value(i).toString().toStdString();
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Values that break statements made by pasting values into SQL.
std::vector<std::string> Corpus()
{
    return { "O'Brien",
             "50%_off",
             "a\\' OR 1=1 -- ",
             "x' OR '1'='1",
             "'; DROP TABLE TESSERA_BOUND; --",
             "'); DELETE FROM TESSERA_BOUND; --",
             "-- comment",
             "# comment",
             "/* open",
             "*/ OR 1=1 /*",
             "a;b",
             "line one\nline two",
             "\r\n' OR ''='",
             "\\",
             "\\'",
             "'",
             "''",
             "\"",
             "?",
             "$1",
             "'?'",
             "Smith', 'Jones",
             ") OR 1=1 --",
             "@1 @2 @f",
             "",
             "   ",
             "NULL",
             "1) UNION SELECT Id FROM TESSERA_BOUND --",
             "\xC3\xA9t\xC3\xA9' --",
             std::string(5000, '\'') };
}

class BoundValuesTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
    }

    TestDatabase m_database { GetParam() };
};

// Each value of the corpus is the company of one row; asked for by equality,
// a value finds exactly that row, and in a list exactly the rows of its items.
TEST_P(BoundValuesTest, EachValueFindsExactlyTheRowsHoldingIt)
{
    const auto dialect = DialectForEngine(GetParam());
    const std::vector<std::string> corpus = Corpus();
    // Compared byte for byte on MariaDB too, trailing blanks included.
    const QString textType = GetParam() == DatabaseEngine::MariaDB
        ? QStringLiteral("MEDIUMTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
        : QStringLiteral("TEXT");
    QStringList setup { QStringLiteral("DROP TABLE IF EXISTS TESSERA_BOUND"),
                        QStringLiteral("CREATE TABLE TESSERA_BOUND (Id INTEGER, Company %1)")
                            .arg(textType) };
    for (std::size_t i = 0; i < corpus.size(); ++i)
        setup << QStringLiteral("INSERT INTO TESSERA_BOUND VALUES (%1, %2)")
                     .arg(i + 1)
                     .arg(QString::fromStdString(dialect->StringLiteral(corpus[i])));
    m_database.Write(setup);

    TOxDBStructure structure;
    structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    TDSTable *table = structure.Tables(structure.AddTable("TESSERA_BOUND", "Bound"));
    table->Alias = "B";
    // Added without a table, which would ask a database for its type.
    TDSField &company = *structure.Fields(structure.AddField("Company", "Company", nullptr));
    company.Table = table;
    company.FieldType = 1;

    DatabaseConnections connections;
    const auto ids = [&](const char *operation, const std::string &value) {
        std::vector<BoundValue> values;
        const std::string condition
            = BoundConditionText(*structure.FindOperation(operation), company, value, value,
                                 *dialect, IsoLocale(), values);
        QSqlQuery query = connections.Run(
            m_database.Name(),
            QString::fromStdString("SELECT Id FROM TESSERA_BOUND B WHERE " + condition
                                   + " ORDER BY Id"),
            values);
        std::vector<int> found;
        while (query.next())
            found.push_back(query.value(0).toInt());
        return found;
    };
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        SCOPED_TRACE(corpus[i].substr(0, 60));
        EXPECT_EQ(ids("EqualTo", corpus[i]), std::vector<int> { int(i + 1) });
        // Items in quotes, '' for a quote: this value and the first one.
        std::string quoted = "'O''Brien', '";
        for (char c : corpus[i])
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        quoted += "'";
        const std::vector<int> listed = i == 0 ? std::vector<int> { 1 }
                                               : std::vector<int> { 1, int(i + 1) };
        EXPECT_EQ(ids("InList", quoted), listed);
        // A pattern finds at least its own row, backslashes and all; what
        // else it finds is the engine's reading of "%" and "_".
        const std::vector<int> starting = ids("StartingWith", corpus[i]);
        EXPECT_NE(std::find(starting.begin(), starting.end(), int(i + 1)), starting.end());
    }
    m_database.Drop({ QStringLiteral("TESSERA_BOUND") });
}

struct Condition
{
    const char *Field;
    const char *Value1;
    const char *Value2;
};

// A value for every field with operations in the sample structure, so that
// each of its operations finds some rows and leaves others.
const std::map<std::string, Condition> &SampleValues()
{
    static const std::map<std::string, Condition> values {
        { "EMPLOYEE.LastName", { "", "O'", "" } },
        { "EMPLOYEE.FirstName", { "", "a", "" } },
        { "ORDERS.SaleDate", { "", "1996-01-01", "1996-12-31 12:00" } },
        { "VENDORS.VendorName", { "", "S", "" } },
        { "CUSTOMER.Company", { "", "O'Malley's", "" } },
        { "ORDERS.ShipDate", { "", "1995-06-30", "1996-06-30" } },
        { "ORDERS.PaymentMethod", { "", "AmEx", "" } },
        { "ORDERS.OrderNo", { "", "100300", "100450" } },
        { "ORDERS.PO", { "", "a\\' OR 1=1 -- ", "" } },
        { "ORDERS.AmountPaid", { "", "1000.5", "5000" } },
        { "ORDERS.ItemsTotal", { "", "2000", "1e4" } },
        { "EMPLOYEE.HireDate", { "", "1988-01-01", "1990-06-30" } },
        { "EMPLOYEE.ShiftStart", { "", "06:00", "08:15" } },
        // A fraction on an integer column must not be rounded to a whole number.
        { "ITEMS.Qty", { "", "2.5", "5" } },
        { "ITEMS.Discount", { "", "10", "" } },
        { "CUSTOMER.City", { "", "Leeds", "" } },
        { "EMPLOYEE.EmpNo", { "", "5", "" } },
    };
    return values;
}

// Lists for the fields that offer "in".
const std::map<std::string, std::string> &SampleLists()
{
    static const std::map<std::string, std::string> lists {
        { "CUSTOMER.Company", "'O''Malley''s Pub', Brückner" },
        { "ORDERS.PaymentMethod", "AmEx, MC" },
        { "ORDERS.OrderNo", "100001, 100002, 101000" },
        { "ORDERS.PO", "'a\\'' OR 1=1 -- ', semi;colon" },
        { "CUSTOMER.City", "Leeds,Kraków" },
        { "EMPLOYEE.EmpNo", "1,2,3" },
    };
    return lists;
}

class SampleQueriesTest : public BoundValuesTest
{
protected:
    void SetUp() override
    {
        BoundValuesTest::SetUp();
        if (IsSkipped())
            return;
        m_name = GetParam() == DatabaseEngine::SQLite ? QStringLiteral("DBDEMOS")
                                                      : m_database.Name();
        if (!m_connections.Tables(m_name).contains(QStringLiteral("ORDERS"), Qt::CaseInsensitive))
            GTEST_SKIP() << "the sample tables are not on the server: scripts/test.sh loads "
                            "them with tessera-sampledb";
        m_structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/sampledb.dbs");
        m_model.SetDbStruct(&m_structure);
        m_model.QResult().SetDialect(m_connections.Dialect(m_name));
    }

    void Add(TFilterBracket &bracket, const std::string &field, const std::string &operation,
             const std::string &value1, const std::string &value2 = {})
    {
        TFilterCond *cond = bracket.AddCond();
        cond->SetField(m_structure.FindField(TDSNameKind::nkFullName, field));
        cond->SetOperat(m_structure.FindOperation(operation));
        cond->SetValue(1, value1);
        cond->SetValue(2, value2);
    }

    // The rows of both forms of the model's query, in both join styles;
    // returns those of the literal statement in the new style.
    std::vector<std::string> CompareForms(const std::string &what)
    {
        std::vector<std::string> reference;
        for (const bool newJoins : { true, false }) {
            SCOPED_TRACE(what + (newJoins ? " (new joins)" : " (old joins)"));
            m_model.Options.Set(poNewJoinsStyle, newJoins);
            m_model.BuildQuery();
            const std::string literal = Statement(m_model.QResult().GetSQL());
            QSqlQuery literalQuery = m_connections.Run(m_name, QString::fromStdString(literal));
            const std::vector<std::string> expected = Rows(literalQuery);

            m_model.BuildQuery(ValueForm::Placeholders);
            const std::string bound = Statement(m_model.QResult().GetSQL());
            EXPECT_EQ(bound.find('\''), std::string::npos) << bound;
            QSqlQuery boundQuery = m_connections.Run(m_name, QString::fromStdString(bound),
                                                     m_model.QResult().Parameters);
            EXPECT_EQ(Rows(boundQuery), expected) << literal << "\n" << bound;
            if (newJoins)
                reference = expected;
            else
                EXPECT_EQ(expected, reference);
        }
        return reference;
    }

    QString m_name;
    DatabaseConnections m_connections;
    TOxDBStructure m_structure;
    QueryModel m_model;
};

// Every operation on every field that offers it, as the only condition of a
// query on the field's table.
TEST_P(SampleQueriesTest, EveryOperationFindsTheRowsOfItsLiteralStatement)
{
    int withRows = 0;
    int compared = 0;
    for (int f = 0; f < m_structure.FieldCount(); ++f) {
        const TDSField &field = *m_structure.Fields(f);
        if (field.OperatCount() == 0)
            continue;
        const auto value = SampleValues().find(field.FullName());
        ASSERT_NE(value, SampleValues().end()) << field.FullName();
        for (int o = 0; o < field.OperatCount(); ++o) {
            const TDSOperat &operation = *field.Operat(o);
            const bool list = operation.Name == "InList";
            m_model.SetMainTableName(field.Table->TableName());
            m_model.RootBracket()->Clear();
            Add(*m_model.RootBracket(), field.FullName(), operation.Name,
                list ? SampleLists().at(field.FullName()) : value->second.Value1,
                value->second.Value2);
            const std::vector<std::string> rows
                = CompareForms(field.FullName() + " " + operation.Name);
            withRows += rows.empty() ? 0 : 1;
            ++compared;
        }
    }
    EXPECT_GT(compared, 60);
    // Nearly every condition finds something, so that equal results say something.
    EXPECT_GT(withRows, compared * 3 / 4);
}

// Brackets of every link type, nested, over five joined tables.
TEST_P(SampleQueriesTest, NestedBracketsOverJoinedTables)
{
    m_model.SetMainTableName("CUSTOMER");
    m_model.SetRFieldsText({ "[RFields]", "Count=3", "", "[RField1]", "Formula=@1",
                             "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                             "Sorting=1", "", "[RField2]", "Formula=@1", "Fields=ORDERS.OrderNo",
                             "Name=OrderNo", "Caption=OrderNo", "Sorting=0", "", "[RField3]",
                             "Formula=@1", "Fields=VENDORS.VendorName", "Name=Vendor",
                             "Caption=Vendor", "Sorting=0", "" });
    TFilterBracket &root = *m_model.RootBracket();
    root.Clear();
    Add(root, "ORDERS.SaleDate", "Between", "1996-01-01", "1996-06-30");
    TFilterBracket &any = *root.AddBracket();
    any.SetLinkType(1);
    Add(any, "ORDERS.PaymentMethod", "InList", "AmEx, Visa");
    Add(any, "CUSTOMER.Company", "StartingWith", "O'");
    TFilterBracket &none = *any.AddBracket();
    none.SetLinkType(2);
    Add(none, "EMPLOYEE.LastName", "Contains", "son");
    Add(none, "ITEMS.Qty", "GreaterThan", "4");
    TFilterBracket &notAll = *root.AddBracket();
    notAll.SetLinkType(3);
    Add(notAll, "VENDORS.VendorName", "StartingWith", "S");
    Add(notAll, "ORDERS.AmountPaid", "LessThan", "100.25");
    EXPECT_FALSE(CompareForms("nested brackets").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundValuesTest, TESSERA_ALL_ENGINES, EngineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, SampleQueriesTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
