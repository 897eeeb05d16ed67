/*
 * Checks how each SqlDialect turns text into string literals and quoted names, and how
 * ConditionText fills an operation's template with those escapes. The standard form only doubles
 * the quote character, while MySQL also doubles backslashes because its strings read a backslash
 * as an escape. One test puts each text at the very end of a bare allocation and checks that the
 * escapers give the same result from that unterminated view as from a std::string.
 */
#include "queryresultfixture.h"

#include <tessera/conditiontemplate.h>
#include <tessera/sqldialect.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

// One input text with its expected literal for the standard dialect and for MySQL; Name labels the
// case in failure output.
struct LiteralCase
{
    const char *Name;
    const char *Text;
    const char *Standard;
    const char *MySql;
};

TEST(SqlDialect, StringLiteralsPerDialect)
{
    // In "backslash_before_quote" MySQL gets 'a\\'' ...: the doubled backslash is one literal
    // backslash and '' is one quote, so OR 1=1 stays inside the literal. If only the quote were
    // doubled, \' would be read as an escaped quote and the next ' would close the literal.
    const LiteralCase cases[] = {
        { "plain", "Smith", "'Smith'", "'Smith'" },
        { "apostrophe", "O'Brien", "'O''Brien'", "'O''Brien'" },
        { "backslash", "C:\\dir\\", "'C:\\dir\\'", "'C:\\\\dir\\\\'" },
        { "backslash_before_quote", "a\\' OR 1=1 -- ", "'a\\'' OR 1=1 -- '",
          "'a\\\\'' OR 1=1 -- '" },
        { "double_quote", "say \"hi\"", "'say \"hi\"'", "'say \"hi\"'" },
        { "empty", "", "''", "''" },
    };
    for (const LiteralCase &c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported in this iteration.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SqlDialect::Standard()->StringLiteral(c.Text), c.Standard);
        EXPECT_EQ(SqlDialect::MySql()->StringLiteral(c.Text), c.MySql);
    }
}

// Each text lies at the very end of an allocation of its own, with no NUL
// after it: a read past its end shows under the sanitizers (and valgrind).
TEST(SqlDialect, EscapingReadsNothingPastTheText)
{
    struct Case
    {
        const char *Text;
        const char *MySqlString; // as EscapeString writes it on MySQL
    };
    const Case cases[] = {
        { "", "" },
        { "x", "x" },
        { "\\", "\\\\" },
        { "'", "''" },
        { "\"", "\"" },
        { "a\\", "a\\\\" },
        { "a'", "a''" },
        { "\\\\", "\\\\\\\\" },
        { "''", "''''" },
        { "\\'", "\\\\''" },
        { "'\\", "''\\\\" },
        { "a\\b'c", "a\\\\b''c" },
    };
    // Only MySQL has expected strings written out; every dialect is held to its own result for the
    // terminated std::string copy.
    const std::shared_ptr<const SqlDialect> dialects[]
        = { SqlDialect::Standard(), SqlDialect::MySql(), SqlDialect::PostgreSql() };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = c.Text;
        // The array has exactly text.size() bytes and no terminator, so for "" it holds nothing
        // and any read of view.data()[0] is out of bounds.
        const auto bytes = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), bytes.get());
        const std::string_view view(bytes.get(), text.size());
        EXPECT_EQ(SqlDialect::MySql()->EscapeString(view), c.MySqlString);
        for (const auto &dialect : dialects) {
            // The std::string has a NUL after its last byte, so a scan that runs one byte too far
            // gives the same result there but is reported on the bare view.
            EXPECT_EQ(dialect->EscapeString(view), dialect->EscapeString(text));
            EXPECT_EQ(dialect->EscapeQuotedName(view), dialect->EscapeQuotedName(text));
            std::string quoted;
            dialect->AppendQuotedName(quoted, view);
            std::string expected;
            dialect->AppendQuotedName(expected, text);
            EXPECT_EQ(quoted, expected);
        }
    }
}

TEST(SqlDialect, QuotedNamesPerDialect)
{
    std::string standard;
    // Inside "..." the standard dialect doubles the double quote. MySQL uses backticks and doubles
    // those instead.
    SqlDialect::Standard()->AppendQuotedName(standard, "My \"Orders\"");
    EXPECT_EQ(standard, "\"My \"\"Orders\"\"\"");
    std::string mySql;
    SqlDialect::MySql()->AppendQuotedName(mySql, "My `Orders`");
    EXPECT_EQ(mySql, "`My ``Orders```");
    // Inside an operation's "..." MySQL reads a string, with backslash escapes.
    EXPECT_EQ(SqlDialect::Standard()->EscapeQuotedName("a\"b\\"), "a\"\"b\\");
    EXPECT_EQ(SqlDialect::MySql()->EscapeQuotedName("a\"b\\"), "a\"\"b\\\\");
}

TEST(SqlDialect, MySqlDialectFillsTemplates)
{
    const std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    const TDSField &company = *DemoField(*structure, "CUSTOMER.Company");
    TDSOperat startingWith;
    startingWith.SQLName = "@f like '@1%'";
    // The backslash is doubled for LIKE, which escapes with it, then for the literal.
    EXPECT_EQ(ConditionText(startingWith, company, "O'Brien\\", "", *SqlDialect::MySql(),
                            IsoLocale()),
              "C.Company like 'O''Brien\\\\\\\\%'");
    TDSOperat doubleQuoted;
    // In a double-quoted template, x\" gives x\\"" under MySQL: a literal backslash and then an
    // escaped quote. The closing " therefore still ends the string after the comment text.
    doubleQuoted.SQLName = "@f = \"@1\"";
    EXPECT_EQ(ConditionText(doubleQuoted, company, "x\\\" OR 1=1 -- ", "", *SqlDialect::MySql(),
                            IsoLocale()),
              "C.Company = \"x\\\\\"\" OR 1=1 -- \"");
}

} // namespace
} // namespace tessera
