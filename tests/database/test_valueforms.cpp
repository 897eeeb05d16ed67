// The two value forms of a condition, the literal statement and the one with
// its values bound, on the three engines: each case finds the same rows in
// both forms, and the same rows on every engine but where an engine reads a
// literal otherwise (SQLite reads every real as a double).
#include "databasetestsupport.h"

#include <tessera/conditiontemplate.h>
#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/oxdbstructure.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessera::testing {
namespace {

// The Ids a statement finds, or nothing when the engine refuses it.
using Rows = std::optional<std::vector<int>>;
const Rows Fails = std::nullopt;

// Binding that keeps every character and digit of a value is the database
// layer's: the cases that need it are the test that waits for it.
enum class Needs { Core, Binding };
// MariaDB reads a number with an exponent as a double, and 1e400 is none.
enum class MariaDbLiteral { Runs, Refused };

struct ValueCase
{
    const char *Name;
    const char *Field; // a column of TESSERA_VALUES
    const char *SQLName; // the operation's template
    std::string Value;
    Rows Sqlite;
    Rows Postgres;
    Rows MariaDb;
    Needs Part = Needs::Core;
    MariaDbLiteral OnMariaDb = MariaDbLiteral::Runs;
};

std::vector<int> All()
{
    return { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
}

const std::string Bom = "\xEF\xBB\xBF";

// Id, Txt, Qty, Amount, Sold.
struct Row
{
    int Id;
    std::string Txt;
    const char *Qty;
    const char *Amount;
    const char *Sold;
};

const std::vector<Row> &Table()
{
    static const std::vector<Row> rows {
        { 1, "a\\b", "100003", "2.50", "1996-01-01" },  { 2, "a\\", "0", "12.50", "1995-12-31" },
        { 3, "a\\%x", "5", "0.30", "1996-06-30" },      { 4, "xyz\\", "-5", "-1.00", "1997-01-01" },
        { 5, "ab", "6", "0.00", "1994-05-05" },         { 6, "\\", "1", "100.00", "1996-01-02" },
        { 7, Bom + "abc", "2", "1.00", "1993-01-01" },  { 8, "abc", "2", "1.00", "1993-01-01" },
        { 9, "50%_off", "2", "1.00", "1993-01-01" },    { 10, "50x_off", "2", "1.00", "1993-01-01" },
    };
    return rows;
}

std::vector<ValueCase> Cases()
{
    const std::vector<int> positive { 1, 3, 5, 6, 7, 8, 9, 10 };
    const std::vector<int> aboveMinusFive { 1, 2, 3, 5, 6, 7, 8, 9, 10 };
    return {
        // A backslash in a LIKE pattern is a backslash; "%" and "_" are wildcards.
        { "starting_with_backslash", "Txt", "@f like '@1%'", "a\\", { { 1, 2, 3 } }, { { 1, 2, 3 } },
          { { 1, 2, 3 } } },
        { "ending_with_backslash", "Txt", "@f like '%@1'", "\\", { { 2, 4, 6 } }, { { 2, 4, 6 } },
          { { 2, 4, 6 } } },
        { "backslash_then_wildcard", "Txt", "@f like '%@1%'", "\\%", { { 1, 2, 3, 4, 6 } },
          { { 1, 2, 3, 4, 6 } }, { { 1, 2, 3, 4, 6 } } },
        { "not_starting_with_backslash", "Txt", "not(@f like '@1%')", "a\\",
          { { 4, 5, 6, 7, 8, 9, 10 } }, { { 4, 5, 6, 7, 8, 9, 10 } }, { { 4, 5, 6, 7, 8, 9, 10 } } },
        { "wildcards_stay", "Txt", "@f like '@1%'", "50%_", { { 9, 10 } }, { { 9, 10 } },
          { { 9, 10 } } },
        { "backslash_without_like", "Txt", "@f = '@1' or @f in (@1)", "a\\", { { 2 } }, { { 2 } },
          { { 2 } } },
        // A byte order mark is a character like any other.
        { "byte_order_mark_equal", "Txt", "@f = '@1'", Bom + "abc", { { 7 } }, { { 7 } },
          { { 7 } }, Needs::Binding },
        { "byte_order_mark_starting", "Txt", "@f like '@1%'", Bom, { { 7 } }, { { 7 } }, { { 7 } },
          Needs::Binding },
        // An operator beside the quotes applies to all they hold; PostgreSQL
        // negates no text and reads "::" where the others do not.
        { "sign_before_quotes", "Qty", "@f > -'@1.0'", "5", aboveMinusFive, Fails, aboveMinusFive },
        { "cast_after_quotes", "Sold", "@f >= '@1 00:00:00'::timestamp", "1996-01-01", Fails,
          { { 1, 3, 4, 6 } }, Fails },
        // Numbers as typed: SQLite reads a real as a double, the others keep its digits.
        { "more_digits_than_a_double", "Qty", "@f = '@1'", "100003.0000000000000001", { { 1 } },
          { {} }, { {} }, Needs::Binding },
        { "decimal_beyond_a_double", "Amount", "@f < @1", "0.3000000000000000001", { { 4, 5 } },
          { { 3, 4, 5 } }, { { 3, 4, 5 } }, Needs::Binding },
        { "exponent", "Qty", "@f = @1", "1.00003e5", { { 1 } }, { { 1 } }, { { 1 } } },
        { "below_a_double", "Qty", "@f > @1", "1e-400", positive, positive, positive },
        { "scale_beyond_38", "Qty", "@f > @1", "0." + std::string(38, '0') + "1", positive, positive,
          positive },
        { "beyond_64_bits", "Qty", "@f < @1", "99999999999999999999", All(), All(), All() },
        { "beyond_a_double", "Qty", "@f < @1", "1e400", All(), All(), All(), Needs::Core,
          MariaDbLiteral::Refused },
    };
}

class ValueFormsTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
    }

    // Runs the cases of the part in both forms on a fresh TESSERA_VALUES.
    void CheckCases(Needs part);

    TestDatabase m_database { GetParam() };
};

void ValueFormsTest::CheckCases(Needs part)
{
    const DatabaseEngine engine = GetParam();
    const auto dialect = DialectForEngine(engine);
    // Compared byte for byte and in letter case on MariaDB, as elsewhere.
    const QString text = engine == DatabaseEngine::MariaDB
        ? QStringLiteral("MEDIUMTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
        : QStringLiteral("TEXT");
    QStringList setup {
        QStringLiteral("DROP TABLE IF EXISTS TESSERA_VALUES"),
        QStringLiteral("CREATE TABLE TESSERA_VALUES (Id INTEGER, Txt %1, Qty INTEGER, "
                       "Amount DECIMAL(12,2), Sold DATE)")
            .arg(text)
    };
    for (const Row &row : Table())
        setup << QStringLiteral("INSERT INTO TESSERA_VALUES VALUES (%1, %2, %3, %4, '%5')")
                     .arg(row.Id)
                     .arg(QString::fromStdString(dialect->StringLiteral(row.Txt)),
                          QLatin1String(row.Qty), QLatin1String(row.Amount),
                          QLatin1String(row.Sold));
    m_database.Write(setup);

    TOxDBStructure structure;
    TDSTable *table = structure.Tables(structure.AddTable("TESSERA_VALUES", "Values"));
    table->Alias = "V";
    const auto field = [&](const char *name, int type) {
        // Added without a table, which would ask a database for its type.
        TDSField *added = structure.Fields(structure.AddField(name, name, nullptr));
        added->Table = table;
        added->FieldType = type;
        return added;
    };
    const std::map<std::string, TDSField *> fields {
        { "Txt", field("Txt", 1) },
        { "Qty", field("Qty", 3) },
        { "Amount", field("Amount", 7) },
        { "Sold", field("Sold", 9) },
    };

    DatabaseConnections connections;
    const auto run = [&](const std::string &condition, const std::vector<BoundValue> &values,
                         std::string &error) -> Rows {
        try {
            QSqlQuery query = connections.Run(
                m_database.Name(),
                QString::fromStdString("SELECT Id FROM TESSERA_VALUES V WHERE " + condition
                                       + " ORDER BY Id"),
                values);
            std::vector<int> ids;
            while (query.next())
                ids.push_back(query.value(0).toInt());
            return ids;
        } catch (const Exception &e) {
            error = e.Message();
            return Fails;
        }
    };
    int checked = 0;
    for (const ValueCase &c : Cases()) {
        if (c.Part != part)
            continue;
        SCOPED_TRACE(c.Name);
        TDSOperat operat;
        operat.SQLName = c.SQLName;
        const TDSField &onField = *fields.at(c.Field);
        const std::string literal
            = ConditionText(operat, onField, c.Value, "", *dialect, IsoLocale());
        std::vector<BoundValue> values;
        const std::string bound
            = BoundConditionText(operat, onField, c.Value, "", *dialect, IsoLocale(), values);
        std::string literalError;
        std::string boundError;
        const Rows literalRows = run(literal, {}, literalError);
        const Rows boundRows = run(bound, values, boundError);
        const Rows &expected = engine == DatabaseEngine::SQLite ? c.Sqlite
            : engine == DatabaseEngine::PostgreSQL             ? c.Postgres
                                                               : c.MariaDb;
        const bool literalRefused
            = engine == DatabaseEngine::MariaDB && c.OnMariaDb == MariaDbLiteral::Refused;
        EXPECT_EQ(literalRows, literalRefused ? Fails : expected) << literal << "\n" << literalError;
        EXPECT_EQ(boundRows, expected) << bound << "\n" << boundError;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    m_database.Drop({ QStringLiteral("TESSERA_VALUES") });
}

TEST_P(ValueFormsTest, BothFormsFindTheSameRowsOnEveryEngine)
{
    CheckCases(Needs::Core);
}

// The bound form keeps every character (a leading U+FEFF too) and every
// digit of a number, as the literal statement does.
TEST_P(ValueFormsTest, BoundValuesKeepEveryCharacterAndDigit)
{
    CheckCases(Needs::Binding);
}

INSTANTIATE_TEST_SUITE_P(Engines, ValueFormsTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
