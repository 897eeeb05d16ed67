// Any text through the one-SELECT check: the code it reads keeps the text's
// length on every engine, and a text it accepts in SQLite's reading, and the
// statement it returns, must be one statement that writes nothing for
// SQLite's own parser, whenever SQLite can prepare it at all.
#include "fuzzsupport.h"

#include <tessera/exceptions.h>
#include <tessera/statementcheck.h>

#include <QString>

#include <cstdint>

using namespace tessera;

namespace {

// Tables and columns the seeds name, so that more texts prepare.
sqlite3 *OpenDatabase()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK
        || sqlite3_exec(db,
                        "CREATE TABLE t(a, b, c); CREATE TABLE x(a, b); "
                        "CREATE TABLE ITEMS(a, Qty); CREATE TABLE CUSTOMER(a, CustNo, Company); "
                        "CREATE TABLE ORDERS(CustNo, SaleDate)",
                        nullptr, nullptr, nullptr)
            != SQLITE_OK)
        fuzz::Fail("cannot open SQLite");
    return db;
}

// Prepares statement after statement, as sqlite3_exec would run them: a
// text that prepares must hold one statement, and it must only read.
void CheckOneReadingStatement(sqlite3 *db, const std::string &text, const std::string &input)
{
    const char *at = text.c_str();
    const char *end = at + text.size();
    int statements = 0;
    while (at < end) {
        sqlite3_stmt *statement = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, at, int(end - at), &statement, &tail) != SQLITE_OK) {
            if (statements > 0)
                fuzz::Fail("SQLite reads text after the statement the check accepted: "
                               + std::string(sqlite3_errmsg(db)),
                           input);
            return; // SQLite cannot read the statement: it would run nothing
        }
        if (!statement)
            return; // blanks and comments only
        const bool readOnly = sqlite3_stmt_readonly(statement) != 0;
        sqlite3_finalize(statement);
        if (++statements > 1)
            fuzz::Fail("SQLite reads a second statement in a text the check accepted", input);
        if (!readOnly)
            fuzz::Fail("SQLite reads a statement that writes in a text the check accepted", input);
        at = tail;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static sqlite3 *const db = OpenDatabase();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (DatabaseEngine engine :
         { DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL, DatabaseEngine::MariaDB }) {
        if (StatementCodeOnly(text, engine).size() != text.size())
            fuzz::Fail("the code the check reads is not as long as the text",
                       text.toStdString());
        QString statement;
        try {
            statement = CheckSingleSelect(text, engine);
        } catch (const Exception &) {
            continue;
        }
        if (engine != DatabaseEngine::SQLite)
            continue;
        const std::string input = text.toStdString();
        CheckOneReadingStatement(db, input, input);
        CheckOneReadingStatement(db, statement.toStdString(), input);
    }
    return 0;
}
