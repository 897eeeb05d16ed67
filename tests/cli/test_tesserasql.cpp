// Runs the built tessera-sql on the fixtures and compares its output exactly.
#include "clitestsupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace tessera::testing;

namespace {

const std::string Data = TESSERA_TEST_DATA;
const std::string Dbs = Data + "/dbdemos.dbs";
const std::string Sample = Data + "/sample.qry";
const std::string Nested = Data + "/nested.qry";

RunResult RunTool(const std::string &arguments)
{
    return RunProgram(TESSERA_SQL, arguments);
}

struct ToolCase
{
    const char *name;
    std::string arguments;
    int exitCode;
    std::string out;
    std::string err;
};

// Keeps the test list readable: the case is named after what it shows.
void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << c.name;
}

class TesseraSqlTest : public ::testing::TestWithParam<ToolCase>
{
};

TEST_P(TesseraSqlTest, Output)
{
    const RunResult result = RunTool(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

const std::string SampleNew = "Select C.Company, O.SaleDate\n"
                              "From CUSTOMER C\n"
                              "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
                              "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo\n"
                              "Where \n"
                              "(\n"
                              "E.LastName like 'S%'\n"
                              ")\n"
                              "Order By Company ASC, SaleDate DESC\n";

const std::string SampleOld = "Select C.Company, O.SaleDate\n"
                              "From CUSTOMER C\n"
                              "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, \n"
                              "     EMPLOYEE E\n"
                              "Where \n"
                              "   E.EmpNo=O.EmpNo and\n"
                              "(\n"
                              "E.LastName like 'S%'\n"
                              ")\n"
                              "Order By Company ASC, SaleDate DESC\n";

const std::string NestedWhere
    = "(\n"
      "C.Company like 'A%' and\n"
      "(\n"
      "O.PaymentMethod = 'AmEx' or\n"
      "O.PaymentMethod = 'Visa'\n"
      ") and\n"
      " not (\n"
      "E.LastName like '%son%'\n"
      ") and\n"
      "O.SaleDate between '1996-01-01 00:00:00' and '1996-12-31 12:00:00'\n"
      ")\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, TesseraSqlTest,
    ::testing::Values(
        ToolCase { "sample_new_joins_by_default", "'" + Dbs + "' '" + Sample + "'", 0, SampleNew,
                   "" },
        ToolCase { "sample_old_joins", "--joins=old '" + Dbs + "' '" + Sample + "'", 0, SampleOld,
                   "" },
        ToolCase { "sample_inactive", "'" + Dbs + "' '" + Sample + "' --inactive", 0,
                   "Select C.Company, O.SaleDate\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
                   "Order By Company ASC, SaleDate DESC\n",
                   "" },
        ToolCase { "nested_renames_non_ascii_names", "'" + Dbs + "' '" + Nested + "'", 0,
                   "Select C.Company as C1, COUNT(O.SaleDate) as Orders\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
                   "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo\n"
                   "Where \n"
                       + NestedWhere
                       + "Group By C.Company\n"
                         "Order By C1 ASC, Orders DESC\n",
                   "" },
        // nested.qry is written in Windows-1252; the statement is UTF-8.
        ToolCase { "nested_old_joins_keeping_names",
                   "--joins=old --no-ascii-names '" + Dbs + "' '" + Nested + "'", 0,
                   "Select C.Company as Soci\xc3\xa9t\xc3\xa9, COUNT(O.SaleDate) as Orders\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, \n"
                   "     EMPLOYEE E\n"
                   "Where \n"
                   "   E.EmpNo=O.EmpNo and\n"
                       + NestedWhere
                       + "Group By C.Company\n"
                         "Order By Soci\xc3\xa9t\xc3\xa9 ASC, Orders DESC\n",
                   "" },
        ToolCase { "other_main_table",
                   "--inactive --main-table=orders '" + Dbs + "' '" + Nested + "'", 0,
                   "Select C.Company as C1, COUNT(O.SaleDate) as Orders\n"
                   "From ORDERS O\n"
                   "     LEFT JOIN CUSTOMER C ON C.CustNo=O.CustNo\n"
                   "Group By C.Company\n"
                   "Order By C1 ASC, Orders DESC\n",
                   "" },
        ToolCase { "params_of_the_sample", "--params '" + Dbs + "' '" + Sample + "'", 0,
                   "Select C.Company, O.SaleDate\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
                   "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo\n"
                   "Where \n"
                   "(\n"
                   "E.LastName like ('' || ? || '%')\n"
                   ")\n"
                   "Order By Company ASC, SaleDate DESC\n"
                   "[{\"type\":\"text\",\"value\":\"S\"}]\n",
                   "" },
        ToolCase { "params_of_nested_brackets_for_mysql",
                   "--params --dialect=mysql --joins=old '" + Dbs + "' '" + Nested + "'", 0,
                   "Select C.Company as C1, COUNT(O.SaleDate) as Orders\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, \n"
                   "     EMPLOYEE E\n"
                   "Where \n"
                   "   E.EmpNo=O.EmpNo and\n"
                   "(\n"
                   "C.Company like CONCAT(?, '%') and\n"
                   "(\n"
                   "O.PaymentMethod = ? or\n"
                   "O.PaymentMethod = ?\n"
                   ") and\n"
                   " not (\n"
                   "E.LastName like CONCAT('%', ?, '%')\n"
                   ") and\n"
                   "O.SaleDate between ? and ?\n"
                   ")\n"
                   "Group By C.Company\n"
                   "Order By C1 ASC, Orders DESC\n"
                   "[{\"type\":\"text\",\"value\":\"A\"},{\"type\":\"text\",\"value\":\"AmEx\"},"
                   "{\"type\":\"text\",\"value\":\"Visa\"},{\"type\":\"text\",\"value\":\"son\"},"
                   "{\"type\":\"datetime\",\"value\":\"1996-01-01 00:00:00\"},"
                   "{\"type\":\"datetime\",\"value\":\"1996-12-31 12:00:00\"}]\n",
                   "" },
        ToolCase { "params_inactive_has_no_values",
                   "--params --inactive '" + Dbs + "' '" + Sample + "'", 0,
                   "Select C.Company, O.SaleDate\n"
                   "From CUSTOMER C\n"
                   "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
                   "Order By Company ASC, SaleDate DESC\n"
                   "[]\n",
                   "" },
        ToolCase { "path", "--path '" + Dbs + "' customer VENDORS", 0,
                   "CUSTOMER\nORDERS\nITEMS\nPARTS\nVENDORS\n", "" },
        ToolCase { "path_to_unknown_table", "--path '" + Dbs + "' CUSTOMER NOSUCH", 1, "",
                   "No such table NOSUCH\n" },
        ToolCase { "unknown_main_table", "--main-table=NOSUCH '" + Dbs + "' '" + Sample + "'", 1,
                   "", "No such table NOSUCH\n" },
        ToolCase { "missing_query_file", "'" + Dbs + "' /nonexistent/q.qry", 1, "",
                   "Cannot open file \"/nonexistent/q.qry\"\n" },
        ToolCase { "structure_file_as_query", "'" + Dbs + "' '" + Dbs + "'", 1, "",
                   "\"" + Dbs + "\" is not a query file\n" },
        ToolCase { "query_file_as_structure", "'" + Sample + "' '" + Sample + "' --inactive", 1, "",
                   "No such table CUSTOMER\n" },
        ToolCase { "version", "--version", 0, "tessera-sql 0.1.0\n", "" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TesseraSqlTextTest, WritesTextsBackAsSaved)
{
    RunResult query = RunTool("--write-query '" + Dbs + "' '" + Sample + "'");
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_EQ(query.out, ReadFile(Sample));

    RunResult structure = RunTool("--write-structure '" + Dbs + "'");
    EXPECT_EQ(structure.exitCode, 0);
    EXPECT_EQ(structure.out, ReadFile(Dbs));
}

// A query of result fields alone, without row sections: written back with
// the empty top bracket the model always has, and built without a WHERE.
TEST(TesseraSqlTextTest, AQueryWithoutRowsIsWrittenAndBuilt)
{
    const std::string sample = ReadFile(Sample);
    const std::string withoutRows = sample.substr(0, sample.find("[Row]"));
    const auto query = std::filesystem::temp_directory_path()
        / ("tessera-sql-no-rows-" + std::to_string(::getpid()) + ".qry");
    WriteFile(query, withoutRows);
    const RunResult written = RunTool("--write-query '" + Dbs + "' " + ShellQuoted(query.string()));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, withoutRows + "[Row]\r\nRowType=1\r\nLinkType=0\r\nRowCount=0\r\n\r\n");
    const RunResult built = RunTool("'" + Dbs + "' " + ShellQuoted(query.string()));
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.out,
              "Select C.Company, O.SaleDate\n"
              "From CUSTOMER C\n"
              "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\n"
              "Order By Company ASC, SaleDate DESC\n");
    std::filesystem::remove(query);
}

// MySQL and MariaDB read backslashes in string literals as escapes.
TEST(TesseraSqlTextTest, DialectDecidesHowLiteralsAreWritten)
{
    const auto query = std::filesystem::temp_directory_path()
        / ("tessera-sql-dialect-" + std::to_string(::getpid()) + ".qry");
    WriteFile(query, QueryText("EMPLOYEE", {},
                               Bracket(0, { Condition("EMPLOYEE.LastName", "EqualTo",
                                                      "O'Brien\\' or 1=1 -- ") })));
    const std::string statement = "Select *\nFrom EMPLOYEE E\nWhere \n(\nE.LastName = ";
    struct DialectCase
    {
        const char *option;
        std::string literal;
    };
    for (const DialectCase &c : { DialectCase { "", "'O''Brien\\'' or 1=1 -- '" },
                                  DialectCase { "--dialect=standard", "'O''Brien\\'' or 1=1 -- '" },
                                  DialectCase { "--dialect=mysql", "'O''Brien\\\\'' or 1=1 -- '" } }) {
        SCOPED_TRACE(c.option);
        const RunResult result
            = RunTool(std::string(c.option) + " '" + Dbs + "' " + ShellQuoted(query.string()));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, statement + c.literal + "\n)\n");
    }
    std::filesystem::remove(query);
}

// Values print as JSON whatever characters they hold; numbers as numbers.
TEST(TesseraSqlTextTest, ParamsPrintValuesAsJson)
{
    const auto query = std::filesystem::temp_directory_path()
        / ("tessera-sql-params-" + std::to_string(::getpid()) + ".qry");
    WriteFile(query, QueryText("EMPLOYEE", {},
                               Bracket(0, { Condition("EMPLOYEE.LastName", "EqualTo",
                                                      "\"O'Brien\\\"\tx\x01\xc3\xa9"),
                                            Condition("EMPLOYEE.EmpNo", "InList",
                                                      "+007, -2.50, 1E3") })));
    const RunResult result
        = RunTool("--params '" + Data + "/sampledb.dbs' " + ShellQuoted(query.string()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Select *\nFrom EMPLOYEE E\nWhere \n(\nE.LastName = ? and\nE.EmpNo in (?,?,?)\n)\n"
              "[{\"type\":\"text\",\"value\":\"\\\"O'Brien\\\\\\\"\\tx\\u0001\xc3\xa9\"},"
              "{\"type\":\"integer\",\"value\":7},{\"type\":\"real\",\"value\":-2.50},"
              "{\"type\":\"real\",\"value\":1e3}]\n");
    std::filesystem::remove(query);
}

TEST(TesseraSqlTextTest, WrongUsageExitsTwoWithUsage)
{
    for (const char *arguments :
         { "", "--joins=sideways a b", "--bogus a b", "--path a b", "--path --write-query a b",
           "one", "--dialect=oracle a b", "--run --dialect=mysql a b", "--database=x a b",
           "--format=csv a b", "--run --format=xml a b", "--run --path a b c",
           "--params --run a b", "--params --database=x a b", "--generate-structure",
           "--generate-structure --database=x a", "--generate-structure --format=csv --database=x",
           "--generate-structure --write-structure --database=x a" }) {
        SCOPED_TRACE(arguments);
        const RunResult result = RunTool(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: tessera-sql [options] STRUCTURE.dbs QUERY.qry\n"),
                  std::string::npos);
    }
    const RunResult help = RunTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: tessera-sql", 0), 0u);
}

} // namespace
