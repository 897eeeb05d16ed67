/*
 * Builds query statements through TQueryResult, using condition rows that ConditionText or
 * BoundConditionText make from a corpus of awkward values. It then prepares each statement,
 * without running it, in an in-memory SQLite database created from Schema. Skeleton reduces a
 * statement to token kinds with literals masked, so a statement built from any value can be
 * compared with one built from a harmless value. Prepare reports whether SQLite accepted exactly
 * one statement and how many columns and parameters it has. The last test feeds Skeleton
 * deliberately broken statements to show the comparison can fail.
 */
#include "queryresultfixture.h"

#include <cctype>
#include <tessera/conditiontemplate.h>
#include <tessera/exceptions.h>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>
#include <sqlite3.h>

namespace tessera {
namespace {

using testing::AddTestField;
using testing::DemoField;
using testing::LoadDemoStructure;

// The demo tables, as far as the statements below name them.
constexpr const char *Schema = R"(
CREATE TABLE CUSTOMER (CustNo INTEGER, Company TEXT);
CREATE TABLE ORDERS (OrderNo INTEGER, CustNo INTEGER, EmpNo INTEGER, SaleDate TEXT,
                     ShipDate TEXT, Terms TEXT, PaymentMethod TEXT);
CREATE TABLE EMPLOYEE (EmpNo INTEGER, LastName TEXT, FirstName TEXT);
CREATE TABLE ITEMS (OrderNo INTEGER, PartNo INTEGER, Qty INTEGER);
)";

// Token kinds of an SQLite statement with every literal masked, and a list
// of literals ("'a','b'" in "in (...)") folded into one, so a statement built
// from any value compares equal to one built from a harmless value exactly
// when the value stayed inside its literals.
std::vector<std::string> Skeleton(const std::string &sql)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    // Lookahead past the end yields '\0', so checking the character after the last one needs no
    // separate bounds test.
    const auto at = [&sql](size_t k) { return k < sql.size() ? sql[k] : '\0'; };
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && at(i + 1) == '-') {
            const size_t end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end;
            tokens.push_back("COMMENT");
        } else if (c == '/' && at(i + 1) == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
            tokens.push_back("COMMENT");
        } else if (c == '\'' || c == '"') {
            size_t end = i + 1;
            while (end < sql.size() && !(sql[end] == char(c) && at(end + 1) != char(c))) {
                end += sql[end] == char(c) ? 2 : 1;
            }
            // Double-quoted text is kept as a separate kind, so a value cannot turn a string
            // literal into a quoted name unnoticed.
            tokens.push_back(c == '\'' ? "LIT" : "QUOTED_NAME");
            i = end + 1;
        } else if (std::isdigit(c)
                   || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            // A number takes letters, digits, dots and a sign right after e or E, so 1.5e-3 is one
            // LIT. sql[i - 1] only matters after the first character, which is a digit or '.', has
            // been consumed.
            while (i < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.'
                       || ((sql[i] == '+' || sql[i] == '-')
                           && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
            tokens.push_back("LIT");
        } else if (std::isalpha(c) || c == '_' || c >= 128) {
            std::string word;
            while (i < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'
                       || static_cast<unsigned char>(sql[i]) >= 128))
                word += char(std::toupper(static_cast<unsigned char>(sql[i++])));
            tokens.push_back("W:" + word);
        } else {
            // Two-character operators become one token, and any other character becomes a token of
            // its own.
            static const std::vector<std::string> pairs { "<=", ">=", "<>", "!=",
                                                          "==", "||", "<<", ">>" };
            const std::string two = sql.substr(i, 2);
            const bool pair = std::find(pairs.begin(), pairs.end(), two) != pairs.end();
            tokens.push_back(pair ? two : std::string(1, char(c)));
            i += pair ? 2 : 1;
        }
    }
    // A LIT that follows "," after a LIT removes that comma and is itself dropped. So LIT , LIT ,
    // LIT folds to LIT and an in-list of any length matches a one-item list.
    std::vector<std::string> folded;
    for (const std::string &token : tokens) {
        const size_t n = folded.size();
        if (token == "LIT" && n >= 2 && folded[n - 1] == "," && folded[n - 2] == "LIT") {
            folded.pop_back();
            continue;
        }
        folded.push_back(token);
    }
    return folded;
}

// Each test gets a fresh in-memory database and a freshly loaded demo structure.
class SqlInjection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, Schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Adds ITEMS.Qty to the structure so the tests can target a field of type 3.
        AddTestField(*structure, "ITEMS", "Qty", 3);
    }
    void TearDown() override { sqlite3_close(db); }

    // The statement of a query on CUSTOMER joined to ORDERS and ITEMS (old
    // style, so both join forms appear) with one condition row built from the
    // value, followed by a fixed condition that a comment would swallow.
    std::string Statement(const std::string &conditionLine)
    {
        TQueryResult result;
        // The old join style, together with the ORDERS and ITEMS links below, puts both join forms
        // into the statement.
        result.NewJoinsStyle = false;
        TDSTable *customer = structure->FindTable("CUSTOMER");
        TDSTable *orders = structure->FindTable("ORDERS");
        TDSTable *items = structure->FindTable("ITEMS");
        result.RTables().AddTable(customer);
        result.RTables().AddTable(orders, customer->FindLinkTo(orders->Index));
        result.RTables().AddTable(items, orders->FindLinkTo(items->Index));
        TResultField *company = result.RFields().Insert(0);
        company->Formula = "@1";
        company->AddField(DemoField(*structure, "CUSTOMER.Company"));
        company->SetName("Company");
        // The value's condition is followed by "and C.CustNo > 0". A value that opened a comment
        // would swallow that condition and the closing parenthesis, so the statement would fail to
        // prepare or its skeleton would change.
        result.WhereLines = { "(", conditionLine + " and", "C.CustNo > 0", ")" };
        result.OrderBy = "Company ASC";
        std::string sql;
        for (const std::string &line : result.GetSQL())
            sql += line + "\n";
        return sql;
    }

    // Columns and Parameters stay -1 unless preparation succeeds.
    struct Prepared
    {
        bool Ok = false;
        std::string Error;
        int Columns = -1;
        int Parameters = -1;
        bool OneStatement = false;
    };

    Prepared Prepare(const std::string &sql)
    {
        Prepared p;
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        // The stmt check is needed because SQLite can return SQLITE_OK with no statement when the
        // text holds no statement, and that counts as a failure here.
        p.Ok = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, &tail) == SQLITE_OK
            && stmt;
        if (!p.Ok) {
            p.Error = sqlite3_errmsg(db);
            return p;
        }
        p.Columns = sqlite3_column_count(stmt);
        p.Parameters = sqlite3_bind_parameter_count(stmt);
        // tail points just past the first statement, so anything other than whitespace there means
        // a second statement, such as one added after a ";" in the value.
        p.OneStatement
            = std::string_view(tail).find_first_not_of(" \t\r\n") == std::string_view::npos;
        // The statement is finalized without being stepped, so nothing in the database runs or
        // changes.
        sqlite3_finalize(stmt);
        return p;
    }

    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    sqlite3 *db = nullptr;
};

// Quotes, backslashes, comment openers, statement separators, line breaks, template markers, list
// forms, empty and blank values, UTF-8 bytes, a 200000-byte value and 5000 apostrophes in a row.
std::vector<std::string> Corpus()
{
    return { "O'Brien",
             "50%_off",
             "a\\' OR 1=1 -- ",
             "x' OR '1'='1",
             "'; DROP TABLE CUSTOMER; --",
             "'); DELETE FROM ORDERS; --",
             "-- comment",
             "/* open",
             "*/ OR 1=1 /*",
             "a;b",
             "line one\nline two",
             "x'\n) OR (1=1 --",
             "\r\n' OR ''='",
             "\\",
             "\\'",
             "'",
             "''",
             "\"",
             "\"; DROP TABLE CUSTOMER; --",
             "Smith', 'Jones",
             "'Smith','Jones'",
             "'Smith') OR ('1'='1",
             ") OR 1=1 --",
             "@1 @2 @f",
             "",
             "   ",
             "NULL",
             "1) UNION SELECT CustNo FROM CUSTOMER --",
             "\xC3\xA9t\xC3\xA9' --",
             std::string(200000, 'x') + "' OR '1'='1",
             std::string(5000, '\'') };
}

TEST_F(SqlInjection, ValuesNeverChangeTheStatementStructure)
{
    struct Target
    {
        const char *Field;
        const char *Harmless;
    };
    // Each harmless value is one the field's type accepts, so the baseline always builds.
    const std::vector<Target> targets { { "CUSTOMER.Company", "abc" },
                                        { "ORDERS.PaymentMethod", "Visa" },
                                        { "ITEMS.Qty", "1" },
                                        { "ORDERS.ShipDate", "1995-01-01" } };
    int compared = 0;
    int refused = 0;
    for (const Target &target : targets) {
        const TDSField &field = *DemoField(*structure, target.Field);
        // Only operations whose AppliedTypes include the field's type are tried.
        for (int o = 0; o < structure->OperationCount(); ++o) {
            const TDSOperat &operat = *structure->Operations(o);
            if (!HasType(operat.AppliedTypes, field.FieldType))
                continue;
            const std::string baseline = Statement(ConditionText(
                operat, field, target.Harmless, target.Harmless, SqlDialect(), IsoLocale()));
            const Prepared base = Prepare(baseline);
            ASSERT_TRUE(base.Ok) << base.Error << "\n" << baseline;
            ASSERT_TRUE(base.OneStatement);
            for (const std::string &value : Corpus()) {
                std::string line;
                try {
                    // ConditionText is given the value for both @1 and @2, so two-value operations
                    // are covered too.
                    line = ConditionText(operat, field, value, value, SqlDialect(), IsoLocale());
                } catch (const EConvertError &) {
                    // Only numbers and dates may refuse a value; text takes anything.
                    EXPECT_NE(field.FieldType, 1) << target.Field << " " << operat.Name;
                    // Conversion refusals are counted, and the count must be above zero at the
                    // end, so that path is known to have run.
                    ++refused;
                    continue;
                }
                const std::string sql = Statement(line);
                const std::string what = std::string(target.Field) + " " + operat.Name + " ["
                    + value.substr(0, 60) + "]";
                const Prepared p = Prepare(sql);
                ASSERT_TRUE(p.Ok) << what << ": " << p.Error << "\n" << sql.substr(0, 500);
                EXPECT_TRUE(p.OneStatement) << what;
                // Zero parameters shows that no value smuggled a "?" or another parameter marker
                // into the statement.
                EXPECT_EQ(p.Parameters, 0) << what;
                EXPECT_EQ(p.Columns, base.Columns) << what;
                // Equal skeletons mean each value stayed inside its own literals.
                EXPECT_EQ(Skeleton(sql), Skeleton(baseline)) << what << "\n" << sql.substr(0, 500);
                ++compared;
            }
        }
    }
    // A lower bound on comparisons guards against the loops silently skipping almost everything.
    EXPECT_GT(compared, 200);
    EXPECT_GT(refused, 0);
}

// With placeholders no value reaches the statement: it is the statement of a
// harmless value, save the number of items of a list, and SQLite counts one
// parameter for each value.
TEST_F(SqlInjection, PlaceholderStatementsHoldNoValue)
{
    // Folding repeats until no "?,?" is left: "?,?,?" becomes "?,?" and then "?", so lists of any
    // length compare equal.
    const auto folded = [](std::string text) {
        for (std::size_t at; (at = text.find("?,?")) != std::string::npos;)
            text.replace(at, 3, "?");
        return text;
    };
    int compared = 0;
    for (const char *target : { "CUSTOMER.Company", "ITEMS.Qty", "ORDERS.ShipDate" }) {
        const TDSField &field = *DemoField(*structure, target);
        // Picks a harmless value for each field type: "1" for type 3, "abc" for type 1, and a date
        // for any other type.
        const char *harmless = field.FieldType == 3 ? "1" : field.FieldType == 1 ? "abc"
                                                                                 : "1995-01-01";
        for (int o = 0; o < structure->OperationCount(); ++o) {
            const TDSOperat &operat = *structure->Operations(o);
            if (!HasType(operat.AppliedTypes, field.FieldType))
                continue;
            std::vector<BoundValue> values;
            const std::string baseline = BoundConditionText(operat, field, harmless, harmless,
                                                            SqlDialect(), IsoLocale(), values);
            for (const std::string &value : Corpus()) {
                std::string line;
                // values is cleared so that its size counts only this value's parameters.
                values.clear();
                try {
                    line = BoundConditionText(operat, field, value, value, SqlDialect(),
                                              IsoLocale(), values);
                } catch (const EConvertError &) {
                    continue;
                }
                const std::string what = std::string(target) + " " + operat.Name + " ["
                    + value.substr(0, 60) + "]";
                EXPECT_EQ(folded(line), folded(baseline)) << what;
                const Prepared p = Prepare(Statement(line));
                ASSERT_TRUE(p.Ok) << what << ": " << p.Error;
                EXPECT_TRUE(p.OneStatement) << what;
                // Each bound value must match exactly one parameter that SQLite sees in the
                // statement.
                EXPECT_EQ(p.Parameters, int(values.size())) << what;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
}

// Values are compared as the user typed them: each finds exactly its own row.
TEST_F(SqlInjection, ValuesKeepTheirMeaning)
{
    // The rows are inserted with bound parameters, so each company is stored exactly as written,
    // including the quote, the backslash and the newline.
    const std::vector<std::string> companies { "O'Brien", "a\\' OR 1=1 -- ", "50%_off",
                                               "Smith",   "Jones",           "x\ny" };
    for (size_t i = 0; i < companies.size(); ++i) {
        sqlite3_stmt *insert = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "INSERT INTO CUSTOMER VALUES (?, ?)", -1, &insert, nullptr),
            SQLITE_OK);
        sqlite3_bind_int(insert, 1, int(i + 1));
        sqlite3_bind_text(insert, 2, companies[i].c_str(), int(companies[i].size()),
                          SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    const TDSField &company = *DemoField(*structure, "CUSTOMER.Company");
    // Builds a one-table query with one condition, then prepares and steps it and returns the
    // number of rows.
    const auto rows = [&](const char *operation, const std::string &value) {
        TQueryResult result;
        result.RTables().AddTable(structure->FindTable("CUSTOMER"));
        result.WhereLines = { "(",
                              ConditionText(*structure->FindOperation(operation), company, value,
                                            value, SqlDialect(), IsoLocale()),
                              ")" };
        std::string sql;
        for (const std::string &line : result.GetSQL())
            sql += line + "\n";
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr), SQLITE_OK)
            << sql;
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++count;
        sqlite3_finalize(stmt);
        return count;
    };
    for (const std::string &name : companies)
        EXPECT_EQ(rows("EqualTo", name), 1) << name;
    // The plain list splits at the comma into Smith and Jones, which gives two rows.
    EXPECT_EQ(rows("InList", "Smith, Jones"), 2);
    // Items that are already quoted are read with the doubled quote undone, so they match Smith
    // and O'Brien.
    EXPECT_EQ(rows("InList", "'Smith','O''Brien'"), 2);
    // The whole value stays one item that no company equals.
    EXPECT_EQ(rows("InList", "x' OR '1'='1"), 0);
    EXPECT_EQ(rows("EqualTo", "x' OR '1'='1"), 0);
    // The apostrophe in the prefix is escaped, so only O'Brien starts with O'B.
    EXPECT_EQ(rows("StartingWith", "O'B"), 1);
    // "%" and "_" stay LIKE wildcards: the user asked for a pattern.
    EXPECT_EQ(rows("Contains", "%_"), int(companies.size()));
}

// The check itself must notice a value that escapes its literal: the same
// statement with the value pasted into the template as the text stands.
TEST_F(SqlInjection, CheckCatchesAValuePastedIntoTheTemplate)
{
    const TDSField &company = *DemoField(*structure, "CUSTOMER.Company");
    const TDSOperat &equalTo = *structure->FindOperation("EqualTo");
    const std::string baseline
        = Statement(ConditionText(equalTo, company, "abc", "", SqlDialect(), IsoLocale()));
    // Each value is pasted straight into the template without escaping, which ends its literal
    // early.
    for (const std::string value : { "a' OR 1=1 -- ", "x' OR '1'='1", "') OR ('1'='1" }) {
        const std::string pasted
            = ReplaceAll(ReplaceAll(equalTo.SQLName, "@f", company.AliasName()), "@1", value);
        // If these skeletons matched the baseline, the structure check in the other tests would
        // prove nothing.
        EXPECT_NE(Skeleton(Statement(pasted)), Skeleton(baseline)) << value;
    }
}

} // namespace
} // namespace tessera
