#include <tessera/statementcheck.h>

#include "databasetestsupport.h"

namespace tessera::testing {
namespace {

constexpr const char *Accepted = "";
constexpr const char *TwoStatements = "Only one statement can be run: the text holds more than one";
constexpr const char *NotSelect = "Only a SELECT statement can be run";
constexpr const char *Executable = "Executable comments (/*! */) are not allowed in a statement";
constexpr const char *Writes
    = "Only a SELECT statement can be run: the text holds a statement that writes";

struct StatementCase
{
    const char *Name;
    const char *Text;
    // Expected message per engine (SQLite, PostgreSQL, MariaDB); "" = accepted.
    const char *Sqlite;
    const char *Postgres;
    const char *MariaDb;
};

// Each row is read by all three engines' rules; rows where the engines
// differ show why one lexer per engine is needed.
const StatementCase Cases[] = {
    { "plain_select", "SELECT 1", Accepted, Accepted, Accepted },
    { "with_query", "WITH t AS (SELECT 1 AS a) SELECT a FROM t", Accepted, Accepted, Accepted },
    { "bracketed_select", "(SELECT 1)", Accepted, Accepted, Accepted },
    { "trailing_semicolon_and_comment", "SELECT 1;  -- done\n", Accepted, Accepted, Accepted },
    { "second_statement", "SELECT 1; SELECT 2", TwoStatements, TwoStatements, TwoStatements },
    { "drop_after_select", "SELECT 1;DROP TABLE ITEMS", TwoStatements, TwoStatements,
      TwoStatements },
    { "two_semicolons", "SELECT 1;;", TwoStatements, TwoStatements, TwoStatements },
    { "semicolon_in_string", "SELECT 'a;b'", Accepted, Accepted, Accepted },
    { "doubled_quote_then_semicolon", "SELECT 'it''s;' FROM t", Accepted, Accepted, Accepted },
    { "semicolon_in_quoted_name", "SELECT \"a;b\" FROM t", Accepted, Accepted, Accepted },
    { "semicolon_in_line_comment", "SELECT 1 -- ; DROP TABLE t\nFROM t", Accepted, Accepted,
      Accepted },
    { "semicolon_in_block_comment", "SELECT /* ; */ 1", Accepted, Accepted, Accepted },
    // '\' ends a standard string, but MariaDB reads \' as a quote inside it.
    { "backslash_quote", "SELECT 'a\\'; DROP TABLE t; -- '", TwoStatements, TwoStatements,
      Accepted },
    { "backslash_quote_injection", "SELECT * FROM t WHERE c = 'a\\' OR 1=1; DROP TABLE t; -- '",
      TwoStatements, TwoStatements, Accepted },
    // PostgreSQL's E'' strings read backslash escapes; elsewhere E is a name.
    { "escape_string", "SELECT E'a\\'; SELECT 2; --'", TwoStatements, Accepted, Accepted },
    { "e_ending_a_name", "SELECT namE'a\\'; SELECT 2 --'", TwoStatements, TwoStatements,
      Accepted },
    { "dollar_quoted", "SELECT $$a;b$$", TwoStatements, Accepted, TwoStatements },
    { "tagged_dollar_quote", "SELECT $x$ ; $$ ; $x$", TwoStatements, Accepted, TwoStatements },
    { "dollar_parameter_is_no_quote", "SELECT $1; SELECT $1", TwoStatements, TwoStatements,
      TwoStatements },
    // PostgreSQL nests block comments, SQLite and MariaDB do not.
    { "nested_block_comment", "SELECT 1 /* a /* b */ ; */", TwoStatements, Accepted,
      TwoStatements },
    { "brackets_quote_a_name", "SELECT [a;b] FROM t", Accepted, TwoStatements, TwoStatements },
    { "back_ticks_quote_a_name", "SELECT `a;b` FROM t", Accepted, TwoStatements, Accepted },
    // MariaDB: # comments, "--" only before a blank, /*! */ text runs.
    { "hash_comment", "SELECT 1 # ; DROP\n", TwoStatements, TwoStatements, Accepted },
    { "dashes_without_blank", "SELECT 1 --; DROP TABLE t", Accepted, Accepted, TwoStatements },
    { "dashes_at_end", "SELECT 1 --", Accepted, Accepted, Accepted },
    // MariaDB runs /*! */ text, or skips it when its version is above the
    // server's: a quote inside could hide what follows from the check.
    { "runnable_comment", "SELECT 1 /*! ; DROP TABLE t */", Accepted, Accepted, Executable },
    { "versioned_runnable_comment", "SELECT 1 /*!50001 ; DROP TABLE t */", Accepted, Accepted,
      Executable },
    { "mysql_only_version_skipped", "SELECT 1 /*!50700 ' */ ; DELETE FROM t -- '",
      TwoStatements, TwoStatements, Executable },
    { "version_above_the_server", "SELECT 1 /*!999999 ; DROP TABLE t */", Accepted, Accepted,
      Executable },
    { "mariadb_runnable_comment", "SELECT 1 /*M!100100 1 */", Accepted, Accepted, Executable },
    { "skipped_comment_hides_into", "SELECT a FROM t /*!999999 ' */ INTO OUTFILE '/tmp/x' -- '",
      NotSelect, NotSelect, Executable },
    { "unterminated_string", "SELECT 'a; DROP TABLE t", Accepted, Accepted, Accepted },
    // Only PostgreSQL ends a "--" comment at a carriage return.
    { "carriage_return_in_comment", "SELECT 1 -- x\r; DROP TABLE t", Accepted, TwoStatements,
      Accepted },
    { "quote_after_carriage_return", "SELECT 1 -- \r'\n; DROP TABLE t; --'", TwoStatements,
      Accepted, TwoStatements },
    { "line_feed_ends_comment", "SELECT 1 -- x\n; DROP TABLE t", TwoStatements, TwoStatements,
      TwoStatements },
    { "dashes_before_control_character", "SELECT 1 --\x01; DROP TABLE t", Accepted, Accepted,
      Accepted },
    { "dashes_before_delete_character", "SELECT 1 --\x7f; DROP TABLE t", Accepted, Accepted,
      Accepted },
    // A carriage return ends no comment but PostgreSQL's: a quote after it
    // is still in the comment, and what follows the line feed is code.
    { "hash_comment_carriage_return_quote", "SELECT 1 # \r'\n; DELETE FROM t; -- '",
      Accepted, Accepted, TwoStatements },
    { "hash_comment_hides_no_outfile", "SELECT 1 #\r'\n INTO OUTFILE 'x' -- '", Accepted,
      Accepted, NotSelect },
    { "dash_comment_carriage_return_quote", "SELECT 1 -- \r'\n; DELETE FROM CUSTOMER; -- '",
      TwoStatements, Accepted, TwoStatements },
    // Inside a dollar quote a lone '$' or another tag is text; no engine
    // reads "/*/" as a whole comment, and PostgreSQL ends one only at the
    // "*/" that matches its opening.
    { "dollar_inside_dollar_quote", "SELECT $$a$b;c$ $$", TwoStatements, Accepted,
      TwoStatements },
    { "other_tag_inside_dollar_quote", "SELECT $t$ $u$; $ $$ $t$", TwoStatements, Accepted,
      TwoStatements },
    { "slash_star_slash_opens_a_comment", "SELECT 1 /*/ ; */", Accepted, Accepted, Accepted },
    { "nested_comment_after_slash", "SELECT 1 /*/* ; */ ; */", TwoStatements, Accepted,
      TwoStatements },
    { "delete", "DELETE FROM t", NotSelect, NotSelect, NotSelect },
    // A WITH list belongs to the statement after it, which may write; on
    // PostgreSQL a query of the list may write too.
    { "with_then_delete", "WITH d AS (SELECT 1) DELETE FROM t", Writes, Writes, Writes },
    { "with_then_update", "WITH RECURSIVE d(n) AS (SELECT 1) UPDATE t SET a = 1", Writes,
      Writes, Writes },
    { "with_then_insert", "WITH d AS (SELECT 1) INSERT INTO t SELECT * FROM d", Writes,
      Writes, Writes },
    { "with_query_deletes", "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", Writes,
      Writes, Writes },
    { "with_query_updates_later", "WITH a AS (SELECT 1), d AS NOT MATERIALIZED (\nUPDATE t SET "
      "a = 1 RETURNING a) SELECT * FROM d", Writes, Writes, Writes },
    { "with_query_in_a_subquery", "SELECT * FROM (WITH d AS (SELECT 1) DELETE FROM t) x", Writes,
      Writes, Writes },
    { "with_then_values", "WITH d AS (SELECT 1) VALUES (1)", NotSelect, NotSelect, NotSelect },
    { "with_queries_that_read", "WITH a(x) AS (VALUES (1)), b AS ((SELECT x FROM a)) "
      "SELECT x FROM b", Accepted, Accepted, Accepted },
    { "with_main_select_in_brackets", "WITH a AS (SELECT 1 AS x) (SELECT x FROM a)", Accepted,
      Accepted, Accepted },
    { "delete_in_a_string_or_name", "WITH a AS (SELECT '(DELETE' AS \"(delete\") SELECT * "
      "FROM a", Accepted, Accepted, Accepted },
    { "for_update_reads", "SELECT a FROM t FOR UPDATE", Accepted, Accepted, Accepted },
    { "with_rollup_is_no_list", "SELECT a, count(*) FROM t GROUP BY a WITH ROLLUP", Accepted,
      Accepted, Accepted },
    { "set_session", "SET default_transaction_read_only = off", NotSelect, NotSelect,
      NotSelect },
    { "comment_then_update", "/* SELECT */ UPDATE t SET a = 1", NotSelect, NotSelect,
      NotSelect },
    { "select_into_table", "SELECT * INTO copy FROM t", NotSelect, NotSelect, NotSelect },
    { "select_into_outfile", "SELECT * FROM t INTO OUTFILE '/tmp/x'", NotSelect, NotSelect,
      NotSelect },
    { "into_inside_a_string", "SELECT 'into' FROM t", Accepted, Accepted, Accepted },
    { "empty", " \n ", "The statement is empty", "The statement is empty",
      "The statement is empty" },
    { "comment_only", "-- nothing\n/* at all */", "The statement is empty",
      "The statement is empty", "The statement is empty" },
};

TEST(StatementCheck, OneSelectPerEngine)
{
    const DatabaseEngine engines[] = { DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL,
                                       DatabaseEngine::MariaDB };
    for (const StatementCase &row : Cases) {
        const char *expected[] = { row.Sqlite, row.Postgres, row.MariaDb };
        for (int e = 0; e < 3; ++e) {
            SCOPED_TRACE(std::string(row.Name) + " on " + EngineName(engines[e]));
            const std::string message = MessageOf(
                [&] { CheckSingleSelect(QString::fromUtf8(row.Text), engines[e]); });
            EXPECT_EQ(message, *expected[e] ? expected[e] : "no exception");
        }
    }
}

TEST(StatementCheck, RefusesANulCharacterOnEveryEngine)
{
    QString text = QStringLiteral("SELECT 1 -- x");
    text += QChar(0);
    text += QStringLiteral("\n; DROP TABLE t");
    for (DatabaseEngine engine :
         { DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL, DatabaseEngine::MariaDB })
        EXPECT_EQ(MessageOf([&] { CheckSingleSelect(text, engine); }),
                  "The statement holds a NUL character");
}

TEST(StatementCheck, ReturnsTheStatementWithoutWhatFollowsItsEnd)
{
    EXPECT_EQ(CheckSingleSelect(QStringLiteral("  SELECT ';' FROM t ; -- end\n"),
                                DatabaseEngine::SQLite),
              QStringLiteral("SELECT ';' FROM t"));
    EXPECT_EQ(CheckSingleSelect(QStringLiteral("SELECT a\nFROM t"), DatabaseEngine::MariaDB),
              QStringLiteral("SELECT a\nFROM t"));
}

TEST(StatementCheck, CodeOnlyKeepsPositions)
{
    const QString text = QStringLiteral("SELECT 'x;y', \"n\" -- c\nFROM t");
    const QString code = StatementCodeOnly(text, DatabaseEngine::PostgreSQL);
    EXPECT_EQ(code.size(), text.size());
    EXPECT_EQ(code, QStringLiteral("SELECT      ,         \nFROM t"));
}

} // namespace
} // namespace tessera::testing
