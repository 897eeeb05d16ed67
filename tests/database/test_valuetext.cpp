/*
 * Checks that AppendValueText turns each kind of QVariant into a single plain form, and that
 * AppendCsvField quotes a field only when its content needs it. The engine test then reads
 * literals of the same values through DatabaseConnections from each engine, joins them with
 * AppendValueText, and expects one identical line. That holds even though each driver delivers
 * dates, times, floats and NULL as a different kind of value.
 */
#include <tessera/valuetext.h>

#include "databasetestsupport.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>

namespace tessera::testing {
namespace {

// Starts from an empty string, so the result is only what AppendValueText appends.
std::string TextOf(const QVariant &value)
{
    std::string text;
    AppendValueText(text, value);
    return text;
}

TEST(ValueTextTest, EachKindOfValueHasOnePlainForm)
{
    struct Case
    {
        const char *name;
        QVariant value;
        std::string text;
    };
    const QDate day(1994, 1, 1);
    // NULL of any type and empty text both give an empty string. Doubles take their shortest form,
    // with an exponent for large and small ones. Bytes that are not text are written as hex after
    // \x.
    const std::vector<Case> cases = {
        { "null", QVariant(QMetaType::fromType<QDateTime>()), "" },
        { "null text", QVariant(QMetaType::fromType<QString>()), "" },
        { "empty text", QString(), "" },
        { "text", QStringLiteral("Müller, \"Jr\""), "Müller, \"Jr\"" },
        { "int", -42, "-42" },
        { "long long", std::numeric_limits<qlonglong>::min(), "-9223372036854775808" },
        { "unsigned long long", std::numeric_limits<qulonglong>::max(), "18446744073709551615" },
        { "no grouping", 1234567, "1234567" },
        { "double", 0.1, "0.1" },
        { "whole double", 3.0, "3" },
        { "negative zero", -0.0, "-0" },
        { "large double", 1e20, "1e+20" },
        { "small double", 1.5e-9, "1.5e-09" },
        { "decimal as text", QStringLiteral("12345.6700"), "12345.6700" },
        { "bool", true, "true" },
        { "date", day, "1994-01-01" },
        { "time", QTime(11, 53, 11), "11:53:11" },
        { "time with milliseconds", QTime(11, 53, 11, 5), "11:53:11.005" },
        { "date-time", QDateTime(day, QTime(11, 53, 11)), "1994-01-01 11:53:11" },
        { "date-time at midnight", QDateTime(day, QTime(0, 0)), "1994-01-01 00:00:00" },
        { "text bytes", QByteArray("abc"), "abc" },
        { "binary bytes", QByteArray("\x00\xff", 2), "\\x00ff" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextOf(c.value), c.text) << c.name;
}

TEST(ValueTextTest, CsvFieldsAreQuotedOnlyWhenTheyNeedIt)
{
    // Quoting is expected for a comma, a double quote, LF or CR, with inner quotes doubled; a tab
    // alone leaves the field bare.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "plain", "plain" },
        { "", "" },
        { "a,b", "\"a,b\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "two\nlines", "\"two\nlines\"" },
        { "cr\r", "\"cr\r\"" },
        { "tab\tstays", "tab\tstays" },
    };
    for (const auto &[text, field] : cases) {
        // The leading "x," shows that AppendCsvField appends to the text and keeps what is there.
        std::string out = "x,";
        AppendCsvField(out, text);
        EXPECT_EQ(out, "x," + field) << text;
    }
}

class ValueTextOnEngineTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        // A read-only run needs the SQLite file to be there.
        m_database.Writer();
    }

    TestDatabase m_database{ GetParam() };
};

// The same values read from every engine are written the same: the drivers
// hand over dates, date-times, floating-point numbers and NULL as different
// kinds of value, and the text must not tell which engine they came from.
TEST_P(ValueTextOnEngineTest, TheSameValuesReadTheSameFromEveryEngine)
{
    QString statement;
    // Each engine gets casts, where it has them, so its driver returns its native date, time and
    // floating-point kinds; SQLite has no such types and gets plain literals.
    switch (GetParam()) {
    case DatabaseEngine::SQLite:
        statement = QStringLiteral("SELECT '1994-01-01 11:53:11', '1994-01-01', '12:30:00', "
                                   "0.1, 42, NULL, 2.5");
        break;
    case DatabaseEngine::PostgreSQL:
        statement = QStringLiteral(
            "SELECT CAST('1994-01-01 11:53:11' AS TIMESTAMP), CAST('1994-01-01' AS DATE), "
            "CAST('12:30:00' AS TIME), CAST(0.1 AS DOUBLE PRECISION), 42, NULL, "
            "CAST(2.5 AS REAL)");
        break;
    case DatabaseEngine::MariaDB:
        statement = QStringLiteral(
            "SELECT CAST('1994-01-01 11:53:11' AS DATETIME), CAST('1994-01-01' AS DATE), "
            "CAST('12:30:00' AS TIME), CAST(0.1 AS DOUBLE), 42, NULL, CAST(2.5 AS FLOAT)");
        break;
    }
    DatabaseConnections connections;
    QSqlQuery query = connections.Run(m_database.Name(), statement);
    ASSERT_TRUE(query.next());
    std::string line;
    for (int i = 0; i < query.record().count(); ++i) {
        if (i > 0)
            line += ',';
        AppendValueText(line, query.value(i));
    }
    // NULL shows as the empty field between 42 and 2.5; 2.5 is exact in single precision, so REAL
    // and FLOAT add no stray digits.
    EXPECT_EQ(line, "1994-01-01 11:53:11,1994-01-01,12:30:00,0.1,42,,2.5");
}

INSTANTIATE_TEST_SUITE_P(Engines, ValueTextOnEngineTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
