/*
 * Tests the checks run on a result field's formula and name. CheckFormula takes the formula, the
 * field's name for the message and the list of callable functions. It throws an Exception whose
 * message is the prefix "Invalid formula of result field" with the quoted field name, followed by
 * one reason. CheckResultFieldName throws a message that quotes the name it refused. The accepted
 * cases show operators, literals, quoted text, @n field references, CAST types and keywords before
 * parentheses; the refused cases pair each formula with the exact reason it must produce.
 */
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
        "\tMAX(@1)\t",
        "COUNT( * ) * 2",
        "-@1 * -(@2 + ~3)",
        "@1 || ', ' || @2",
        // Calls in any letter case, blanks before the parenthesis.
        "upper (lower(@1)) || Trim(@2)",
        "COALESCE(NULLIF(RTRIM(LTRIM(@1)), ''), SUBSTR(@2, 1, 3))",
        "ABS(LENGTH(@1) - AVG(@2)) + MIN(@1) + SUM(@1)",
        // Types after AS, with their sizes, are no calls.
        "CAST(@1 AS DECIMAL(10,2))",
        "cast(@1 as double precision) / CAST(@2 AS CHARACTER VARYING (10))",
        // Words that stand before a parenthesis without calling it.
        "NOT (@1 > 2) AND (@1 IN (1, 2) OR @1 BETWEEN (1) AND (2))",
        "CASE (@1) WHEN (1) THEN (2) ELSE (3) END",
        "@1 LIKE ('a%') OR @1 IS (NULL)",
        "COUNT(DISTINCT (@1 || @2))",
    };
    // Each formula must pass with the built-in list; a failure names the formula.
    for (const char *formula : formulas)
        EXPECT_NO_THROW(CheckFormula(formula, "F", BuiltInFunctions())) << formula;
}

TEST(FormulaCheck, RefusesWhatCouldEndTheExpression)
{
    // Doubled quotes stay inside the literal, so 'it''s is still open. A name directly before a
    // parenthesis counts as a call however it is spaced, and must be unquoted, unqualified and on
    // the list. A literal, field or closing parenthesis before "(" is refused.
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
        { "NOT ()", "an operator needs an operand on each side" },
        { "@1 IN PARTS", "\"IN\" must be followed by a list in parentheses" },
        { "@1 not in \"secret\"", "\"in\" must be followed by a list in parentheses" },
        { "", "the formula is empty" },
        { "   ", "the formula is empty" },
        // Calls of functions that are not on the list, however written.
        { "lo_create(0)", "the function \"lo_create\" is not allowed" },
        { "pg_sleep (10)", "the function \"pg_sleep\" is not allowed" },
        { "UPPER(BENCHMARK(20000000, MD5('x')))", "the function \"BENCHMARK\" is not allowed" },
        { "RANDOM()", "the function \"RANDOM\" is not allowed" },
        { "LEFT(@1, 3)", "the function \"LEFT\" is not allowed" },
        { "Straße(@1)", "the function \"Straße\" is not allowed" },
        { "@1 || set_config('search_path', 'x', false)", "the function \"set_config\" is not allowed" },
        { "@1 AS lo_create(0)", "the function \"lo_create\" is not allowed" },
        { "CAST(@1 AS DECIMAL(lo_create(0), 2))", "the function \"lo_create\" is not allowed" },
        { "CAST(@1 AS INTEGER) + pg_terminate_backend(1)",
          "the function \"pg_terminate_backend\" is not allowed" },
        { "\"lo_create\"(0)", "the quoted function name \"lo_create\" is not allowed" },
        { "\"UPPER\" (@1)", "the quoted function name \"UPPER\" is not allowed" },
        { "pg_catalog.upper(@1)", "the qualified function name \"pg_catalog.upper\" is not allowed" },
        { "\"pg_catalog\" . lo_create(0)",
          "the qualified function name \"\"pg_catalog\" . lo_create\" is not allowed" },
        { "'lo_create'(0)", "\"(\" right after an operand is not allowed" },
        { "@1 (@2)", "\"(\" right after an operand is not allowed" },
        { "(@1)(@2)", "\"(\" right after an operand is not allowed" },
        { "2 (@1)", "\"(\" right after an operand is not allowed" },
        // Subqueries without SELECT.
        { "(TABLE CUSTOMER)", "\"TABLE\" is not allowed" },
        { "EXISTS (@1)", "\"EXISTS\" is not allowed" },
    };
    // Each case must throw, and its message must be the fixed prefix with "Total cost" quoted,
    // followed by exactly the expected reason.
    for (const auto &[formula, reason] : cases) {
        try {
            CheckFormula(formula, "Total cost", BuiltInFunctions());
            ADD_FAILURE() << formula << ": no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      std::string("Invalid formula of result field \"Total cost\": ") + reason)
                << formula;
        }
    }
}

TEST(FormulaCheck, CallsTheFunctionsOfTheGivenList)
{
    // The list is matched without regard to letter case, so "UPPER" allows upper and "similarity"
    // allows Similarity.
    const std::vector<std::string> allowed { "UPPER", "similarity" };
    EXPECT_NO_THROW(CheckFormula("Similarity(upper(@1), 'x')", "F", allowed));
    try {
        CheckFormula("lower(@1)", "F", allowed);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        // A function missing from the list is refused under the name as written, lower here.
        EXPECT_EQ(e.Message(), "Invalid formula of result field \"F\": the function \"lower\" is not allowed");
    }
}

TEST(ResultFieldNameCheck, AcceptsOneNameOnly)
{
    // The empty name passes, as do names with non-ASCII letters, underscores, digits after the
    // first character, and $ inside.
    for (const char *name : { "", "Company", "Sale_Date", "C2", "Straße", "x$1" })
        EXPECT_NO_THROW(CheckResultFieldName(name)) << name;
    // Reserved words refuse only whole names, so names that merely contain one, such as Ordered or
    // Selection, pass.
    for (const char *name : { "Ordered", "Total_Order", "Selection", "Ends" })
        EXPECT_NO_THROW(CheckResultFieldName(name)) << name;
    // Words an engine does not take after "as" ("as Order" is no column name),
    // and names that read as numbers ("as 2").
    for (const char *name : { "2", "2x", "$a", "a;b", "x--", "a/**/b", "a'b", "a\"b", "a\tb", "a,b", "a(b)", "a.b",
                              "Order", "SELECT", "from", "And", "Null", "Table", "Values", "Group" }) {
        // Refused are names that start with a digit or $, names with characters such as ; ' " . ,
        // tabs, comment marks or parentheses, and reserved words in any letter case.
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
