#include <tessera/exceptions.h>
#include <tessera/formulacheck.h>
#include <gtest/gtest.h>

namespace tessera {
namespace {

TEST(FormulaCheck, AcceptsExpressions)
{
    const std::vector<const char *> formulas {
        "@1",
        "COUNT(DISTINCT @1)",
        "ROUND(@1 * 1.15, 2)",
        "CASE WHEN @1 > 0 THEN 1 ELSE 0 END",
        "@1 - @2",
        "@10 + @2",
        "SUM(@1) / COUNT(*)",
        "UPPER(@1) || ' ; -- /* ' || \"Note\"",
        "REPLACE(@1, 'O''Brien', 'x')",
        "CAST(@1 AS INTEGER)",
        "COALESCE(@1, -1e3, .5)",
        "@1 <> @2 AND NOT @1 >= 2",
        "LEFT(@1, 3)",
        "Straße(@1)",
        "\tMAX(@1)\t",
        "COUNT( * ) * 2",
        "RANDOM()",
        "-@1 * -(@2 + ~3)",
        "@1 || ', ' || @2",
    };
    for (const char *formula : formulas)
        EXPECT_NO_THROW(CheckFormula(formula, "F")) << formula;
}

TEST(FormulaCheck, RefusesWhatCouldEndTheExpression)
{
    const std::vector<std::pair<const char *, const char *>> cases {
        { "@1; DROP TABLE CUSTOMER", "\";\" is not allowed" },
        { "@1 -- rest", "comments are not allowed" },
        { "@1 /* x */", "comments are not allowed" },
        { "@1 # x", "comments are not allowed" },
        { "'abc", "a quoted text is not closed" },
        { "\"Note", "a quoted text is not closed" },
        { "'it''s", "a quoted text is not closed" },
        { "'a\\' || @1", "backslashes are not allowed" },
        { "@1 \\ 2", "backslashes are not allowed" },
        { "(@1", "parentheses are not balanced" },
        { "@1)", "parentheses are not balanced" },
        { ")(@1", "parentheses are not balanced" },
        { "(SELECT MAX(Cost) FROM PARTS)", "\"SELECT\" is not allowed" },
        { "@1 from CUSTOMER", "\"from\" is not allowed" },
        { "@1 UNION ALL @2", "\"UNION\" is not allowed" },
        { "@1 Where 1=1", "\"Where\" is not allowed" },
        { "@1 INTO x", "\"INTO\" is not allowed" },
        { "Insert(@1)", "\"Insert\" is not allowed" },
        { "update", "\"update\" is not allowed" },
        { "@1 delete", "\"delete\" is not allowed" },
        { "DROP", "\"DROP\" is not allowed" },
        { "@1 ORDER BY 1", "\"ORDER\" is not allowed" },
        { "@1\nFROM", "line breaks and control characters are not allowed" },
        { "@", "\"@\" must be followed by a field number from 1" },
        { "@0", "\"@\" must be followed by a field number from 1" },
        { "@f", "\"@\" must be followed by a field number from 1" },
        { "@1 = ?", "\"?\" is not allowed" },
        { "@1 = :name", "\":\" is not allowed" },
        { "`x`", "\"`\" is not allowed" },
        { "[x]", "\"[\" is not allowed" },
        { "@1, @2", "\",\" is not allowed outside parentheses" },
        { "COUNT(*), @1", "\",\" is not allowed outside parentheses" },
        { "*", "\"*\" is not allowed as an operand" },
        { "E.*", "\"*\" is not allowed as an operand" },
        { "COUNT(E.*)", "\"*\" is not allowed as an operand" },
        { "@1 * *", "\"*\" is not allowed as an operand" },
        { "(*)", "\"*\" is not allowed as an operand" },
        { "COUNT(* + 1)", "\"*\" is not allowed as an operand" },
        { "@1 +", "an operator needs an operand on each side" },
        { "= @1", "an operator needs an operand on each side" },
        { "@1 <= ", "an operator needs an operand on each side" },
        { "@1 * / @2", "an operator needs an operand on each side" },
        { "ROUND(@1,)", "an operator needs an operand on each side" },
        { "ROUND(, @1)", "an operator needs an operand on each side" },
        { "(@1 -)", "an operator needs an operand on each side" },
        { "()", "an operator needs an operand on each side" },
        { "", "the formula is empty" },
        { "   ", "the formula is empty" },
    };
    for (const auto &[formula, reason] : cases) {
        try {
            CheckFormula(formula, "Total cost");
            ADD_FAILURE() << formula << ": no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      std::string("Invalid formula of result field \"Total cost\": ") + reason)
                << formula;
        }
    }
}

TEST(ResultFieldNameCheck, AcceptsOneNameOnly)
{
    for (const char *name : { "", "Company", "Sale_Date", "C2", "Straße", "x$1" })
        EXPECT_NO_THROW(CheckResultFieldName(name)) << name;
    for (const char *name : { "Ordered", "Total_Order", "Selection", "Ends" })
        EXPECT_NO_THROW(CheckResultFieldName(name)) << name;
    // Words an engine does not take after "as" ("as Order" is no column name),
    // and names that read as numbers ("as 2").
    for (const char *name : { "2", "2x", "$a", "a;b", "x--", "a/**/b", "a'b", "a\"b", "a\tb", "a,b", "a(b)", "a.b",
                              "Order", "SELECT", "from", "And", "Null", "Table", "Values", "Group" }) {
        try {
            CheckResultFieldName(name);
            ADD_FAILURE() << name << ": no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), std::string("Invalid name of result field \"") + name + "\"");
        }
    }
}

} // namespace
} // namespace tessera
