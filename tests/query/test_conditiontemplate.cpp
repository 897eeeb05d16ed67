/*
 * Tests that ConditionText fills an operator's SQL template and that BoundConditionText writes the
 * same condition with ? placeholders plus a list of typed BoundValue items. In a template, @f
 * stands for the field's alias-qualified name and @1 and @2 for the user's two values. The
 * ConditionTemplate fixture loads the demo structure and adds fields, including names with quote
 * characters and an alias holding both quote kinds; its Text helper runs one template through
 * ConditionText with the ISO locale. Parameterized suites cover filled-in conditions, refused
 * values with their exact EConvertError messages, and bound conditions, while ValueFormsPerDialect
 * checks both forms side by side for the default, PostgreSQL and MySQL dialects. A local
 * BackslashDialect overrides string escaping to show that the dialect writes the literals.
 */
#include "queryresultfixture.h"

#include <tessera/conditiontemplate.h>
#include <tessera/exceptions.h>
#include <gtest/gtest.h>

#include <limits>

namespace tessera {
namespace {

using testing::AddTestField;
using testing::DemoField;
using testing::LoadDemoStructure;

// Given the demo structure with an Integer, a Date and a Time field added.
class ConditionTemplate : public ::testing::Test
{
protected:
    // Each call adds one field to a table of the demo structure. The cases rely on Qty being
    // numeric, ShipDay a date and ShipTime a time, while the names O'Neil and Say"Hi and the
    // VENDORS alias holding both quote kinds feed the cases on names holding quotes.
    ConditionTemplate()
    {
        AddTestField(*structure, "ITEMS", "Qty", 3);
        AddTestField(*structure, "ORDERS", "ShipDay", 9);
        AddTestField(*structure, "ORDERS", "ShipTime", 10);
        AddTestField(*structure, "CUSTOMER", "O'Neil", 1);
        AddTestField(*structure, "CUSTOMER", "Say\"Hi", 1);
        structure->FindTable("VENDORS")->Alias = "V'\"";
    }

    // Builds a TDSOperat whose only set member is SQLName, looks the field up by its TABLE.Field
    // name and fills the template. IsoLocale is why '1995-01-01' parses while '1/1/95' or '1,5' is
    // refused; value2 defaults to empty for one-value templates.
    std::string Text(const char *fullName, const char *sqlName, const std::string &value1,
                     const std::string &value2 = {}, const SqlDialect &dialect = SqlDialect())
    {
        TDSOperat operat;
        operat.SQLName = sqlName;
        return ConditionText(operat, *DemoField(*structure, fullName), value1, value2, dialect,
                             IsoLocale());
    }

    // A default member initializer, so the structure is already loaded when the constructor body
    // adds fields to it; the fixture owns it for the whole test.
    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
};

// One row of the literal-form suite: Name becomes the test name, Field is TABLE.Field, SQLName the
// template, Value1 and Value2 the user's values and Expected the whole filled-in condition.
struct Case
{
    const char *Name;
    const char *Field;
    const char *SQLName;
    const char *Value1;
    const char *Value2;
    const char *Expected;
};

class ConditionTemplateLine : public ConditionTemplate, public ::testing::WithParamInterface<Case>
{
};

// The whole condition is compared, so every blank and quote of the template must come through
// exactly; ' @1 ' on Qty with 5 loses only its quotes, giving 'I.Qty =  5 '.
TEST_P(ConditionTemplateLine, FillsTheTemplate)
{
    const Case &c = GetParam();
    EXPECT_EQ(Text(c.Field, c.SQLName, c.Value1, c.Value2), c.Expected);
}

// Expected texts show the rules: the field goes in as alias.name (CUSTOMER.Company gives
// C.Company); a numeric field drops quotes holding only a placeholder ('@1' with 10 gives 10) but
// keeps a pattern's; a quote in a value is doubled (O'Brien gives 'O''Brien'); an unquoted value
// is split at commas only after the word in; @3 takes the second value while @10 stays text;
// placeholders after -- are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTemplateLine,
    ::testing::Values(
        // The single condition rows of the build step.
        Case { "starting_with", "CUSTOMER.Company", "@f like '@1%'", "A", "",
               "C.Company like 'A%'" },
        Case { "integer_field_loses_template_quotes", "ITEMS.Qty", "@f >= '@1'", "10", "",
               "I.Qty >= 10" },
        Case { "between_on_datetime_field_in_iso_form", "ORDERS.ShipDate",
               "@f between '@1' and '@2'", "1995-01-01", "1995-12-31",
               "O.ShipDate between '1995-01-01 00:00:00' and '1995-12-31 00:00:00'" },
        Case { "in_list_of_quoted_items", "EMPLOYEE.LastName", "@f in (@1)", "'Smith','Jones'", "",
               "E.LastName in ('Smith','Jones')" },
        Case { "is_null_takes_no_values", "CUSTOMER.Company", "@f is null", "x'", "y'",
               "C.Company is null" },
        Case { "no_placeholder_at_all", "CUSTOMER.Company", "@f > ''", "x", "", "C.Company > ''" },
        // Values inside the template's quotes.
        Case { "quote_doubled", "EMPLOYEE.LastName", "@f = '@1'", "O'Brien", "",
               "E.LastName = 'O''Brien'" },
        Case { "like_pattern_characters_stay", "CUSTOMER.Company", "@f like '%@1%'", "50%_off", "",
               "C.Company like '%50%_off%'" },
        Case { "backslash_stays_in_standard_sql", "CUSTOMER.Company", "@f = '@1'",
               "a\\' OR 1=1 -- ", "", "C.Company = 'a\\'' OR 1=1 -- '" },
        Case { "line_break_stays_inside_the_literal", "CUSTOMER.Company", "@f = '@1'",
               "a\n) OR (1=1", "", "C.Company = 'a\n) OR (1=1'" },
        Case { "doubled_quote_in_template_stays_inside", "CUSTOMER.Company", "@f = 'it''s @1'",
               "x'y", "", "C.Company = 'it''s x''y'" },
        Case { "quoted_name_context_doubles_double_quotes", "CUSTOMER.Company", "@f = \"@1\"",
               "a\"b", "", "C.Company = \"a\"\"b\"" },
        // Numeric fields: quotes of a placeholder alone go, a pattern keeps
        // them and takes the value as text.
        Case { "numeric_pattern_keeps_its_quotes", "ITEMS.Qty", "@f like '@1%'", "1", "",
               "I.Qty like '1%'" },
        Case { "numeric_pattern_value_is_a_text_literal", "ITEMS.Qty", "not(@f like '%@1%')",
               "1' OR '1'='1", "", "not(I.Qty like '%1'' OR ''1''=''1%')" },
        Case { "numeric_placeholder_alone_in_blanks_loses_them", "ITEMS.Qty", "@f = ' @1 '", "5",
               "", "I.Qty =  5 " },
        Case { "numeric_quotes_without_placeholder_go", "ITEMS.Qty", "@f <> '0' and '@2-@1' > 0",
               "1", "3", "I.Qty <> 0 and '3-1' > 0" },
        Case { "numeric_placeholders_beyond_the_count_are_text", "ITEMS.Qty", "@f = '@1' or '@10' = 1",
               "5", "", "I.Qty = 5 or @10 = 1" },
        // Values outside quotes.
        Case { "in_list_of_plain_items", "EMPLOYEE.LastName", "@f in (@1)", "Smith, Jones", "",
               "E.LastName in ('Smith','Jones')" },
        Case { "quote_attack_stays_one_literal", "EMPLOYEE.LastName", "@f in (@1)", "x' OR '1'='1",
               "", "E.LastName in ('x'' OR ''1''=''1')" },
        Case { "quoted_item_with_a_comma", "EMPLOYEE.LastName", "@f in (@1)", "'Smith, J.', Jones",
               "", "E.LastName in ('Smith, J.','Jones')" },
        Case { "broken_quoted_item_is_plain_text", "EMPLOYEE.LastName", "@f in (@1)",
               "'Smith' OR 1=1, 'Jo", "", "E.LastName in ('''Smith'' OR 1=1','''Jo')" },
        Case { "single_item_outside_list_is_the_whole_value", "EMPLOYEE.LastName", "@f = @1",
               "Smith, Jones", "", "E.LastName = 'Smith, Jones'" },
        Case { "empty_list_item", "EMPLOYEE.LastName", "@f in (@1)", "a,,b", "",
               "E.LastName in ('a','','b')" },
        Case { "list_only_after_the_word_in", "EMPLOYEE.LastName", "@f = min(@1)", "a,b", "",
               "E.LastName = min('a,b')" },
        Case { "list_word_at_the_template_start", "EMPLOYEE.LastName", "in (@1) or @f is null",
               "a,b", "", "in ('a','b') or E.LastName is null" },
        Case { "parenthesis_at_the_template_start", "EMPLOYEE.LastName", "(@1) = @f", "a,b", "",
               "('a,b') = E.LastName" },
        Case { "line_breaks_around_list_items", "EMPLOYEE.LastName", "@f in (\n@1\r\n)",
               "'Smith',\r\n'Jones'\n", "", "E.LastName in (\n'Smith','Jones'\r\n)" },
        Case { "numeric_list", "ITEMS.Qty", "@f in (@1)", " 4, '5' ,-6.5e2", "",
               "I.Qty in (4,5,-6.5e2)" },
        Case { "numeric_between", "ITEMS.Qty", "@f between '@1' and '@2'", "1", "+2.",
               "I.Qty between 1 and +2." },
        Case { "negative_number_never_makes_a_comment", "ITEMS.Qty", "@f-@1 > 0", "-5", "",
               "I.Qty- -5 > 0" },
        // Names holding quotes: a text piece inside the template's quotes, the
        // name as it stands outside them.
        Case { "field_name_with_an_apostrophe", "CUSTOMER.O'Neil", "@f = '@f'", "", "",
               "C.O'Neil = 'C.O''Neil'" },
        Case { "field_name_with_a_double_quote", "CUSTOMER.Say\"Hi", "@f = '@f' or \"@f\" = @f", "",
               "", "C.Say\"Hi = 'C.Say\"Hi' or \"C.Say\"\"Hi\" = C.Say\"Hi" },
        Case { "alias_with_both_quotes", "VENDORS.VendorName", "@f like '@f%'", "", "",
               "V'\".VendorName like 'V''\".VendorName%'" },
        // Placeholders.
        Case { "placeholders_are_whole_numbers", "CUSTOMER.Company", "@f = '@1' or '@10' = '@2'",
               "a", "b", "C.Company = 'a' or '@10' = 'b'" },
        Case { "higher_placeholders_take_the_second_value", "CUSTOMER.Company",
               "@f between '@1' and '@2' or @f = '@3'", "a", "b",
               "C.Company between 'a' and 'b' or C.Company = 'b'" },
        Case { "at_sign_inside_quotes_keeps_the_string_open", "CUSTOMER.Company",
               "@f = 'a@b @1'", "x", "", "C.Company = 'a@b x'" },
        Case { "placeholders_in_comments_are_left_alone", "CUSTOMER.Company", "@f = '@1' -- @1",
               "x\nOR 1=1", "", "C.Company = 'x\nOR 1=1' -- @1" },
        // Dates and times.
        Case { "date_field", "ORDERS.ShipDay", "@f = '@1'", "1995-12-31", "",
               "O.ShipDay = '1995-12-31'" },
        Case { "date_field_with_a_time_of_day_keeps_it", "ORDERS.ShipDay", "@f = '@1'",
               "1996-01-01 12:00:00", "", "O.ShipDay = '1996-01-01 12:00:00'" },
        Case { "date_field_at_midnight_stays_a_date", "ORDERS.ShipDay", "@f between @1 and @2",
               "1996-01-01 00:00:00", "1996-01-02 00:00", "O.ShipDay between '1996-01-01' and '1996-01-02'" },
        Case { "time_field", "ORDERS.ShipTime", "@f = '@1'", "12:00", "",
               "O.ShipTime = '12:00:00'" },
        Case { "time_field_from_a_stored_time_of_day", "ORDERS.ShipTime", "@f >= '@1'",
               "1899-12-30 12:30:15", "", "O.ShipTime >= '12:30:15'" },
        Case { "datetime_with_time", "ORDERS.ShipDate", "@f < '@1'", " 1996-02-29 23:59:59 ", "",
               "O.ShipDate < '1996-02-29 23:59:59'" },
        Case { "dates_in_a_list", "ORDERS.ShipDate", "@f in (@1)", "1995-01-01, '1995-02-01 10:00'",
               "", "O.ShipDate in ('1995-01-01 00:00:00','1995-02-01 10:00:00')" }),
    [](const auto &info) { return std::string(info.param.Name); });

// One refused input; Message is the exact EConvertError text, which quotes the whole value as
// given, so '1, abc' rather than just the bad item.
struct ErrorCase
{
    const char *Name;
    const char *Field;
    const char *SQLName;
    const char *Value1;
    const char *Value2;
    const char *Message;
};

class ConditionTemplateError : public ConditionTemplate,
                               public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ConditionTemplateError, RefusesTheValue)
{
    const ErrorCase &c = GetParam();
    try {
        Text(c.Field, c.SQLName, c.Value1, c.Value2);
        // Reached only when Text returns instead of throwing; an exception of another type is not
        // caught here and fails the test through gtest.
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), c.Message);
    }
}

// Each test is named from its row's Name, so names must be unique and valid as gtest names.
// Numbers must be plain ISO-form numbers with no locale decimal comma, dates must be real ISO
// dates (1995 has no 29 February), a time field refuses 25:00, and value2 is checked as well as
// value1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTemplateError,
    ::testing::Values(
        ErrorCase { "list_for_a_single_number", "ITEMS.Qty", "@f <= @1", "4, 5", "",
                    "'4, 5' is not a valid number" },
        ErrorCase { "word_in_a_number_list", "ITEMS.Qty", "@f in (@1)", "1, abc", "",
                    "'1, abc' is not a valid number" },
        ErrorCase { "sql_for_a_number", "ITEMS.Qty", "@f = '@1'", "1 OR 1=1", "",
                    "'1 OR 1=1' is not a valid number" },
        ErrorCase { "empty_number", "ITEMS.Qty", "@f = '@1'", "", "", "'' is not a valid number" },
        ErrorCase { "locale_decimal_comma", "ITEMS.Qty", "@f = @1", "1,5", "",
                    "'1,5' is not a valid number" },
        ErrorCase { "second_value_checked_too", "ITEMS.Qty", "@f between '@1' and '@2'", "1", "x",
                    "'x' is not a valid number" },
        ErrorCase { "user_display_date", "ORDERS.ShipDate", "@f between '@1' and '@2'", "1/1/95",
                    "12/31/95", "'1/1/95' is not a valid date and time" },
        ErrorCase { "no_such_day", "ORDERS.ShipDate", "@f = '@1'", "1995-02-29", "",
                    "'1995-02-29' is not a valid date and time" },
        ErrorCase { "empty_date", "ORDERS.ShipDate", "@f = '@1'", "", "",
                    "'' is not a valid date and time" },
        ErrorCase { "sql_for_a_date", "ORDERS.ShipDate", "@f = '@1'", "1995-01-01' OR '1'='1", "",
                    "'1995-01-01' OR '1'='1' is not a valid date and time" },
        ErrorCase { "date_on_a_time_field", "ORDERS.ShipTime", "@f = '@1'", "25:00", "",
                    "'25:00' is not a valid date and time" }),
    [](const auto &info) { return std::string(info.param.Name); });

// One row of the bound-form suite: Expected is the text with ? placeholders and Values the bound
// list in the form Bound writes it.
struct BoundCase
{
    const char *Name;
    const char *Field;
    const char *SQLName;
    const char *Value1;
    const char *Value2;
    const char *Expected;
    const char *Values; // "type:text" for each value, separated by "|"
};

class ConditionTemplateBound : public ConditionTemplate,
                               public ::testing::WithParamInterface<BoundCase>
{
protected:
    // Runs BoundConditionText and flattens the bound list into values so a whole case can be
    // checked with one string comparison.
    std::string Bound(const char *fullName, const char *sqlName, const std::string &value1,
                      const std::string &value2, std::string &values,
                      const SqlDialect &dialect = SqlDialect())
    {
        TDSOperat operat;
        operat.SQLName = sqlName;
        std::vector<BoundValue> bound;
        const std::string text = BoundConditionText(operat, *DemoField(*structure, fullName),
                                                    value1, value2, dialect, IsoLocale(), bound);
        // Cleared first because one values string is reused across calls, as in
        // MySqlJoinsStringsWithConcat, and only the latest call's list may be compared.
        values.clear();
        // Items are joined in placeholder order as type:text with | between them, so '@2-@1' with
        // a and b gives text:b|text:a, and an empty list gives an empty string.
        for (const BoundValue &value : bound)
            values += std::string(values.empty() ? "" : "|") + BoundValueTypeName(value.Type) + ":"
                + value.Text;
        return text;
    }
};

TEST_P(ConditionTemplateBound, PlaceholdersAndValues)
{
    const BoundCase &c = GetParam();
    std::string values;
    EXPECT_EQ(Bound(c.Field, c.SQLName, c.Value1, c.Value2, values), c.Expected);
    EXPECT_EQ(values, c.Values);
}

// Quoted template text holding a value becomes a parenthesized || concatenation that keeps an
// empty leading piece ('@1%' gives ('' || ? || '%')), a value alone in quotes becomes a bare ?,
// and each list item gets its own ?. Numbers are bound in plain form (+007 gives integer:7, 5.
// gives real:5.0, twenty nines give a real), a value inside a double-quoted name is inlined
// unbound, and an operator or cast beside the quotes wraps the whole concatenation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTemplateBound,
    ::testing::Values(
        BoundCase { "pattern_becomes_a_concatenation", "CUSTOMER.Company", "@f like '@1%'", "A",
                    "", "C.Company like ('' || ? || '%')", "text:A" },
        BoundCase { "value_between_pattern_text", "CUSTOMER.Company", "@f like '%@1%'", "O'B", "",
                    "C.Company like ('%' || ? || '%')", "text:O'B" },
        BoundCase { "value_at_the_end_of_quoted_text", "CUSTOMER.Company", "@f like '%@1'",
                    "x", "", "C.Company like ('%' || ?)", "text:x" },
        BoundCase { "two_values_in_one_quoted_text", "CUSTOMER.Company", "@f = '@2-@1'", "a",
                    "b", "C.Company = ('' || ? || '-' || ?)", "text:b|text:a" },
        BoundCase { "blanks_around_a_value_are_text", "CUSTOMER.Company", "@f = ' @1 '", "a", "",
                    "C.Company = (' ' || ? || ' ')", "text:a" },
        BoundCase { "template_text_keeps_its_doubled_quote", "CUSTOMER.Company",
                    "@f = 'it''s @1'", "x'y", "", "C.Company = ('it''s ' || ?)", "text:x'y" },
        BoundCase { "field_name_inside_quoted_text_is_text", "CUSTOMER.Company",
                    "@f like '@f@1'", "x", "", "C.Company like ('C.Company' || ?)", "text:x" },
        BoundCase { "value_alone_in_quotes", "EMPLOYEE.LastName", "@f = '@1'",
                    "x' OR '1'='1", "", "E.LastName = ?", "text:x' OR '1'='1" },
        BoundCase { "quoted_text_without_values_stays", "CUSTOMER.Company", "@f > '' and '@10'",
                    "x", "", "C.Company > '' and '@10'", "" },
        BoundCase { "is_null_binds_nothing", "CUSTOMER.Company", "@f is null", "x", "y",
                    "C.Company is null", "" },
        BoundCase { "list_item_each_a_placeholder", "EMPLOYEE.LastName", "@f in (@1)",
                    "'Smith, J.', Jones", "", "E.LastName in (?,?)", "text:Smith, J.|text:Jones" },
        BoundCase { "single_item_outside_a_list", "EMPLOYEE.LastName", "@f = @1", "a, b", "",
                    "E.LastName = ?", "text:a, b" },
        BoundCase { "integer", "ITEMS.Qty", "@f >= '@1'", "10", "", "I.Qty >= ?", "integer:10" },
        BoundCase { "numbers_in_plain_form", "ITEMS.Qty", "@f in (@1)",
                    "+007, -0, .5, 5., -6.5E+02, 99999999999999999999", "",
                    "I.Qty in (?,?,?,?,?,?)",
                    "integer:7|integer:0|real:0.5|real:5.0|real:-6.5e+02|real:99999999999999999999" },
        BoundCase { "negative_number_after_a_minus", "ITEMS.Qty", "@f-@1 > 0", "-5", "",
                    "I.Qty-? > 0", "integer:-5" },
        BoundCase { "numeric_pattern_value_is_text", "ITEMS.Qty", "@f like '@1%'", "1' OR", "",
                    "I.Qty like ('' || ? || '%')", "text:1' OR" },
        BoundCase { "between_on_datetime", "ORDERS.ShipDate", "@f between '@1' and '@2'",
                    "1995-01-01", "1995-12-31 23:59", "O.ShipDate between ? and ?",
                    "datetime:1995-01-01 00:00:00|datetime:1995-12-31 23:59:00" },
        BoundCase { "date_field", "ORDERS.ShipDay", "@f = @1", "1995-12-31", "", "O.ShipDay = ?",
                    "date:1995-12-31" },
        BoundCase { "date_with_a_time_of_day_is_a_datetime", "ORDERS.ShipDay", "@f = '@1'",
                    "1996-01-01 12:00", "", "O.ShipDay = ?", "datetime:1996-01-01 12:00:00" },
        BoundCase { "time_field", "ORDERS.ShipTime", "@f < '@1'", "12:00", "", "O.ShipTime < ?",
                    "time:12:00:00" },
        BoundCase { "date_in_a_pattern_is_iso_text", "ORDERS.ShipDay", "@f like '@1%'",
                    "1995-12-31", "", "O.ShipDay like ('' || ? || '%')", "text:1995-12-31" },
        BoundCase { "dates_in_a_list", "ORDERS.ShipDate", "@f in (@1)", "1995-01-01, 1995-02-01",
                    "", "O.ShipDate in (?,?)",
                    "datetime:1995-01-01 00:00:00|datetime:1995-02-01 00:00:00" },
        BoundCase { "value_in_a_quoted_name_stays_a_name", "CUSTOMER.Company", "@f = \"@1\"",
                    "a\"b", "", "C.Company = \"a\"\"b\"", "" },
        BoundCase { "comment_is_left_alone", "CUSTOMER.Company", "@f = '@1' -- '@1'", "x", "",
                    "C.Company = ? -- '@1'", "text:x" },
        // An operator beside the quotes applies to the whole text.
        BoundCase { "sign_before_a_numeric_pattern", "ITEMS.Qty", "@f > -'@1.0'", "5", "",
                    "I.Qty > -('' || ? || '.0')", "text:5" },
        BoundCase { "cast_after_a_date_pattern", "ORDERS.ShipDay",
                    "@f >= '@1 00:00:00'::timestamp", "1995-01-01", "",
                    "O.ShipDay >= ('' || ? || ' 00:00:00')::timestamp", "text:1995-01-01" },
        // A byte order mark is a character like any other.
        BoundCase { "byte_order_mark_kept", "CUSTOMER.Company", "@f = '@1' or @f like '@2%'",
                    "\xEF\xBB\xBF", "\xEF\xBB\xBF" "a", "C.Company = ? or C.Company like ('' || ? || '%')",
                    "text:\xEF\xBB\xBF|text:\xEF\xBB\xBF" "a" },
        BoundCase { "byte_order_mark_kept_in_a_list", "EMPLOYEE.LastName", "@f in (@1)",
                    "\xEF\xBB\xBF, '\xEF\xBB\xBF'", "", "E.LastName in (?,?)",
                    "text:\xEF\xBB\xBF|text:\xEF\xBB\xBF" }),
    [](const auto &info) { return std::string(info.param.Name); });

// MySQL joins the pieces with CONCAT and drops the empty leading piece, so '@1%' becomes CONCAT(?,
// '%'); the template's single backslash stays as written in its CONCAT piece.
TEST_F(ConditionTemplateBound, MySqlJoinsStringsWithConcat)
{
    std::string values;
    EXPECT_EQ(Bound("CUSTOMER.Company", "@f like '@1%'", "A", "", values, *SqlDialect::MySql()),
              "C.Company like CONCAT(?, '%')");
    EXPECT_EQ(Bound("CUSTOMER.Company", "@f like '%@1%' or @f = '@1\\@2'", "A", "B", values,
                    *SqlDialect::MySql()),
              "C.Company like CONCAT('%', ?, '%') or C.Company = CONCAT(?, '\\', ?)");
    // Each placeholder occurrence binds its own copy of its value in text order, so @1 used twice
    // yields A twice before B.
    EXPECT_EQ(values, "text:A|text:A|text:B");
}

// PostgreSQL wraps a number's placeholder in a CAST, BIGINT for an integer and NUMERIC for a real,
// while text placeholders stay uncast, as the second call shows.
TEST_F(ConditionTemplateBound, PostgreSqlTypesItsNumbers)
{
    std::string values;
    EXPECT_EQ(Bound("ITEMS.Qty", "@f in (@1) or @f = '@2'", "1, 2.5", "3", values,
                    *SqlDialect::PostgreSql()),
              "I.Qty in (CAST(? AS BIGINT),CAST(? AS NUMERIC)) or I.Qty = CAST(? AS BIGINT)");
    EXPECT_EQ(values, "integer:1|real:2.5|integer:3");
    EXPECT_EQ(Bound("CUSTOMER.Company", "@f like '@1%' or @f = @2", "A", "B", values,
                    *SqlDialect::PostgreSql()),
              "C.Company like ('' || ? || '%') or C.Company = ?");
}

// The bound form checks each value the way the literal form does and throws the same messages.
TEST_F(ConditionTemplateBound, RefusesWhatTheLiteralFormRefuses)
{
    std::string values;
    for (const char *number : { "1 OR 1=1", "1,5", "" }) {
        try {
            Bound("ITEMS.Qty", "@f = '@1'", number, "", values);
            ADD_FAILURE() << number;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), "'" + std::string(number) + "' is not a valid number");
        }
    }
    // Even in a LIKE pattern, where the value is bound as text, a datetime field's value must
    // still parse as a date.
    try {
        Bound("ORDERS.ShipDate", "@f like '@1%'", "12/31/95", "", values);
        ADD_FAILURE() << "12/31/95";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'12/31/95' is not a valid date and time");
    }
}

// Numbers beyond a double's range are copied as written into the literal; in the bound form they
// keep their text while Real holds what converting to double gives: a signed zero on underflow, a
// signed infinity on overflow.
TEST_F(ConditionTemplateBound, NumbersBeyondADoubleAreTakenAsTheLiteralFormTakesThem)
{
    TDSOperat operat;
    operat.SQLName = "@f in (@1)";
    // The adjacent literals join into one list; its last item is 1 followed by thirty zeros times
    // 1e-10, which is 1e20.
    const char *const list = "1e-400, -1e-400, 1e400, -1E+400, 1" "000000000000000000000000000000e-10";
    EXPECT_EQ(ConditionText(operat, *DemoField(*structure, "ITEMS.Qty"), list, "", SqlDialect(),
                            IsoLocale()),
              "I.Qty in (1e-400,-1e-400,1e400,-1E+400,1000000000000000000000000000000e-10)");
    std::vector<BoundValue> values;
    BoundConditionText(operat, *DemoField(*structure, "ITEMS.Qty"), list, "", SqlDialect(),
                       IsoLocale(), values);
    ASSERT_EQ(values.size(), 5u);
    const double infinity = std::numeric_limits<double>::infinity();
    // Bound Text writes the exponent letter in lower case, so -1E+400 comes back as -1e+400, while
    // the literal form above keeps the input's case.
    const std::pair<const char *, double> expected[] = {
        { "1e-400", 0.0 }, { "-1e-400", -0.0 }, { "1e400", infinity }, { "-1e+400", -infinity },
        { "1000000000000000000000000000000e-10", 1e20 },
    };
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].Type, BoundValueType::Real) << i;
        EXPECT_EQ(values[i].Text, expected[i].first);
        // An exact comparison of doubles; an infinity compares equal only to an infinity of the
        // same sign.
        EXPECT_EQ(values[i].Real, expected[i].second) << values[i].Text;
    }
}

// The two forms of one condition in each dialect.
struct DialectCase
{
    const char *Name;
    const char *Field;
    const char *SQLName;
    // The value and the expected texts are std::string so rows can be built from computed strings
    // such as digits65.
    std::string Value;
    std::string Literal;
    std::string Placeholders;
    std::string Values;
};

// Reuses the Text and Bound helpers in plain TEST_F tests that check each condition in both forms.
struct ValueFormsPerDialect : ConditionTemplateBound
{
    // Each case runs one value with an empty value2 through both forms in the same dialect;
    // SCOPED_TRACE adds the case name to any failure message.
    void Check(const SqlDialect &dialect, const std::vector<DialectCase> &cases)
    {
        for (const DialectCase &c : cases) {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(Text(c.Field, c.SQLName, c.Value, "", dialect), c.Literal);
            std::string values;
            EXPECT_EQ(Bound(c.Field, c.SQLName, c.Value, "", values, dialect), c.Placeholders);
            EXPECT_EQ(values, c.Values);
        }
    }
};

// A backslash in a LIKE pattern stands for itself on every engine, as on
// SQLite: doubled where LIKE escapes with it, before the literal's own escaping.
TEST_F(ValueFormsPerDialect, BackslashInALikePatternIsABackslash)
{
    // The default dialect leaves a backslash unchanged in the pattern, the literal and the bound
    // text.
    Check(SqlDialect(),
          {
              { "starting_with", "CUSTOMER.Company", "@f like '@1%'", "a\\",
                "C.Company like 'a\\%'", "C.Company like ('' || ? || '%')", "text:a\\" },
              { "alone", "CUSTOMER.Company", "not(@f LIKE '@1')", "a\\_",
                "not(C.Company LIKE 'a\\_')", "not(C.Company LIKE ?)", "text:a\\_" },
          });
    Check(*SqlDialect::PostgreSql(),
          {
              { "starting_with", "CUSTOMER.Company", "@f like '@1%'", "a\\",
                "C.Company like 'a\\\\%'", "C.Company like ('' || ? || '%')", "text:a\\\\" },
              { "ending_with", "CUSTOMER.Company", "@f like '%@1'", "\\",
                "C.Company like '%\\\\'", "C.Company like ('%' || ?)", "text:\\\\" },
              { "alone_after_not_like", "CUSTOMER.Company", "@f NOT  Like\t'@1'", "a\\_",
                "C.Company NOT  Like\t'a\\\\_'", "C.Company NOT  Like\t?", "text:a\\\\_" },
              { "ilike_after_a_comment", "CUSTOMER.Company", "@f ilike /* any case */ '@1%'", "\\",
                "C.Company ilike /* any case */ '\\\\%'",
                "C.Company ilike /* any case */ ('' || ? || '%')", "text:\\\\" },
              { "numeric_field_pattern", "ITEMS.Qty", "@f like '@1%'", "1\\",
                "I.Qty like '1\\\\%'", "I.Qty like ('' || ? || '%')", "text:1\\\\" },
              // Not a pattern: the value as it is.
              { "equality", "CUSTOMER.Company", "@f = '@1'", "a\\", "C.Company = 'a\\'",
                "C.Company = ?", "text:a\\" },
              { "argument_of_a_function", "CUSTOMER.Company", "@f like lower('@1')", "a\\",
                "C.Company like lower('a\\')", "C.Company like lower(?)", "text:a\\" },
              { "word_ending_in_like", "CUSTOMER.Company", "@f unlike '@1'", "a\\",
                "C.Company unlike 'a\\'", "C.Company unlike ?", "text:a\\" },
          });
    Check(*SqlDialect::MySql(),
          {
              { "starting_with", "CUSTOMER.Company", "@f like '@1%'", "a\\",
                "C.Company like 'a\\\\\\\\%'", "C.Company like CONCAT(?, '%')", "text:a\\\\" },
              { "ending_with", "CUSTOMER.Company", "@f like '%@1'", "\\",
                "C.Company like '%\\\\\\\\'", "C.Company like CONCAT('%', ?)", "text:\\\\" },
              { "equality", "CUSTOMER.Company", "@f = '@1'", "a\\", "C.Company = 'a\\\\'",
                "C.Company = ?", "text:a\\" },
          });
}

// A number's placeholder makes the engine read the bound value as it reads
// the literal: MariaDB a DECIMAL of the number's own digits where one holds
// them, a double otherwise, as with an exponent.
TEST_F(ValueFormsPerDialect, NumbersAreReadAsTheirLiterals)
{
    // 65 digits and 38 decimals are the largest DECIMAL precision and scale MySQL and MariaDB
    // accept, so 66 digits or 39 decimals fall back to DOUBLE.
    const std::string digits65(65, '9');
    const std::string digits66(66, '9');
    // "0.", 38 zeros and a 1 make 39 decimal places; the next line makes 38.
    const std::string scale39 = "0." + std::string(38, '0') + "1";
    const std::string scale38 = "0." + std::string(37, '0') + "1";
    // The default dialect binds numbers uncast, as integer or real by their form.
    Check(SqlDialect(),
          {
              { "integer", "ITEMS.Qty", "@f = @1", "7", "I.Qty = 7", "I.Qty = ?", "integer:7" },
              { "real", "ITEMS.Qty", "@f = @1", "2.5", "I.Qty = 2.5", "I.Qty = ?", "real:2.5" },
          });
    // PostgreSQL keeps NUMERIC for a real with more digits than a double holds and for 1e400,
    // which no double holds.
    Check(*SqlDialect::PostgreSql(),
          {
              { "integer", "ITEMS.Qty", "@f = @1", "7", "I.Qty = 7", "I.Qty = CAST(? AS BIGINT)",
                "integer:7" },
              { "real", "ITEMS.Qty", "@f = '@1'", "100003.0000000000000001",
                "I.Qty = 100003.0000000000000001", "I.Qty = CAST(? AS NUMERIC)",
                "real:100003.0000000000000001" },
              { "beyond_a_double", "ITEMS.Qty", "@f = @1", "1e400", "I.Qty = 1e400",
                "I.Qty = CAST(? AS NUMERIC)", "real:1e400" },
          });
    // Precision counts the digits without leading zeros but with at least one integer digit, and
    // scale the decimals as written: -012.50 gives DECIMAL(4,2), .5 gives DECIMAL(2,1), and
    // 100003.0000000000000001 gives 6 plus 16, DECIMAL(22,16). The bound text drops leading zeros
    // and puts 0 before a bare point. The integer 7 stays uncast, and 1.5e3 with its exponent
    // gives DOUBLE.
    const std::vector<DialectCase> mySql {
        { "integer", "ITEMS.Qty", "@f = @1", "7", "I.Qty = 7", "I.Qty = ?", "integer:7" },
        { "fraction", "ITEMS.Qty", "@f = @1", "-012.50", "I.Qty = -012.50",
          "I.Qty = CAST(? AS DECIMAL(4,2))", "real:-12.50" },
        { "below_one", "ITEMS.Qty", "@f = @1", ".5", "I.Qty = .5",
          "I.Qty = CAST(? AS DECIMAL(2,1))", "real:0.5" },
        { "beyond_64_bits", "ITEMS.Qty", "@f = @1", "99999999999999999999",
          "I.Qty = 99999999999999999999", "I.Qty = CAST(? AS DECIMAL(20,0))",
          "real:99999999999999999999" },
        { "more_digits_than_a_double", "ITEMS.Qty", "@f = @1", "100003.0000000000000001",
          "I.Qty = 100003.0000000000000001", "I.Qty = CAST(? AS DECIMAL(22,16))",
          "real:100003.0000000000000001" },
        { "scale_38", "ITEMS.Qty", "@f = @1", scale38, "I.Qty = " + scale38,
          "I.Qty = CAST(? AS DECIMAL(39,38))", "real:" + scale38 },
        { "scale_39", "ITEMS.Qty", "@f = @1", scale39, "I.Qty = " + scale39,
          "I.Qty = CAST(? AS DOUBLE)", "real:" + scale39 },
        { "65_digits", "ITEMS.Qty", "@f = @1", digits65, "I.Qty = " + digits65,
          "I.Qty = CAST(? AS DECIMAL(65,0))", "real:" + digits65 },
        { "66_digits", "ITEMS.Qty", "@f = @1", digits66, "I.Qty = " + digits66,
          "I.Qty = CAST(? AS DOUBLE)", "real:" + digits66 },
        { "exponent", "ITEMS.Qty", "@f = @1", "1.5e3", "I.Qty = 1.5e3", "I.Qty = CAST(? AS DOUBLE)",
          "real:1.5e3" },
    };
    Check(*SqlDialect::MySql(), mySql);
}

// A dialect for engines that read backslash escapes.
class BackslashDialect : public SqlDialect
{
public:
    // Doubles each backslash and each quote, so a\' is written a\\''; other characters pass
    // through unchanged.
    void AppendEscapedString(std::string &out, std::string_view text) const override
    {
        for (char c : text) {
            // The conditional yields the same character as c, so the extra copy written here is
            // the character itself.
            if (c == '\\' || c == '\'')
                out += c == '\\' ? '\\' : '\'';
            out += c;
        }
    }
};

TEST_F(ConditionTemplate, DialectWritesTheLiterals)
{
    // With this dialect both the value's backslash and its quote are doubled, so the whole value
    // stays inside one literal.
    EXPECT_EQ(Text("CUSTOMER.Company", "@f = '@1'", "a\\' OR 1=1 -- ", "", BackslashDialect()),
              "C.Company = 'a\\\\'' OR 1=1 -- '");
    EXPECT_EQ(Text("CUSTOMER.Company", "@f in (@1)", "x\\", "", BackslashDialect()),
              "C.Company in ('x\\\\')");
}

// A field added with a null table makes ConditionText throw an Exception whose message names the
// field.
TEST_F(ConditionTemplate, FieldWithoutTableIsAnError)
{
    TDSField *orphan = structure->Fields(structure->AddField("Lost", "Lost", nullptr));
    TDSOperat operat;
    operat.SQLName = "@f = '@1'";
    try {
        ConditionText(operat, *orphan, "x", "", SqlDialect(), IsoLocale());
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Field Lost belongs to no table");
    }
}

} // namespace
} // namespace tessera
