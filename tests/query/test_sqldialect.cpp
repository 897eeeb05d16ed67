#include "queryresultfixture.h"

#include <tessera/conditiontemplate.h>
#include <tessera/sqldialect.h>
#include <gtest/gtest.h>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

struct LiteralCase
{
    const char *Name;
    const char *Text;
    const char *Standard;
    const char *MySql;
};

TEST(SqlDialect, StringLiteralsPerDialect)
{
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
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SqlDialect::Standard()->StringLiteral(c.Text), c.Standard);
        EXPECT_EQ(SqlDialect::MySql()->StringLiteral(c.Text), c.MySql);
    }
}

TEST(SqlDialect, QuotedNamesPerDialect)
{
    std::string standard;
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
    doubleQuoted.SQLName = "@f = \"@1\"";
    EXPECT_EQ(ConditionText(doubleQuoted, company, "x\\\" OR 1=1 -- ", "", *SqlDialect::MySql(),
                            IsoLocale()),
              "C.Company = \"x\\\\\"\" OR 1=1 -- \"");
}

} // namespace
} // namespace tessera
