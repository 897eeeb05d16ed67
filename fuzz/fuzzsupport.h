#pragma once

// What the fuzz targets share: the demo structure, an SQLite database with
// its tables, and the token skeleton of a statement.

#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/oxdbstructure.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::fuzz {

// Stops the run with the input saved by libFuzzer; the message says which
// property broke.
[[noreturn]] inline void Fail(const std::string &what, const std::string &detail = {})
{
    std::fprintf(stderr, "PROPERTY BROKEN: %s\n%s\n", what.c_str(), detail.substr(0, 4000).c_str());
    std::abort();
}

inline std::unique_ptr<TOxDBStructure> LoadDemoStructure()
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    return structure;
}

inline std::string QuotedName(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// An in-memory database holding every table of the structure with every
// column that its fields and links name, so that built statements prepare.
class Database
{
public:
    explicit Database(const TOxDBStructure &structure)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            Fail("cannot open SQLite");
        std::map<std::string, std::set<std::string>> columns;
        for (int i = 0; i < structure.TableCount(); ++i)
            columns[structure.Tables(i)->TableName()];
        for (int i = 0; i < structure.FieldCount(); ++i) {
            const TDSField *field = structure.Fields(i);
            if (field->Table)
                columns[field->Table->TableName()].insert(field->FieldName);
        }
        for (int i = 0; i < structure.LinkCount(); ++i) {
            const TDSLink *link = structure.Links(i);
            columns[link->Table1->TableName()].insert(link->FldName1);
            columns[link->Table2->TableName()].insert(link->FldName2);
        }
        for (const auto &[table, names] : columns) {
            std::string sql = "CREATE TABLE " + QuotedName(table) + " (";
            bool first = true;
            for (const std::string &name : names) {
                sql += (first ? "" : ", ") + QuotedName(name);
                first = false;
            }
            if (first)
                sql += "Id";
            sql += ")";
            if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                Fail("cannot create a table", sql + "\n" + sqlite3_errmsg(m_db));
        }
        sqlite3_set_authorizer(m_db, &Database::Authorize, this);
    }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database() { sqlite3_close(m_db); }

    struct Prepared
    {
        bool Ok = false;
        std::string Error;
        int Columns = -1;
        bool ReadOnly = false;
        bool NothingAfter = false;
        std::vector<std::string> Functions; // every function the statement calls, as SQLite names it
    };

    Prepared Prepare(const std::string &sql) const
    {
        Prepared p;
        m_functions.clear();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        p.Ok = sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &stmt, &tail) == SQLITE_OK
            && stmt;
        p.Functions = m_functions;
        if (!p.Ok) {
            p.Error = sqlite3_errmsg(m_db);
            sqlite3_finalize(stmt);
            return p;
        }
        p.Columns = sqlite3_column_count(stmt);
        p.ReadOnly = sqlite3_stmt_readonly(stmt) != 0;
        p.NothingAfter = tail
            && std::string_view(tail, sql.c_str() + sql.size() - tail).find_first_not_of(" \t\r\n")
                == std::string_view::npos;
        sqlite3_finalize(stmt);
        return p;
    }

    // The statement must be one SELECT and nothing else. SQLite's own
    // refusals of what it does not know (a function, a type) are not a fault
    // of the statement's structure; a syntax error is, unless a formula the
    // user wrote may hold one (the formula check keeps a formula to one
    // column, it is no SQL parser).
    void CheckOneSelect(const std::string &sql, bool formulasArePlain = true) const
    {
        const Prepared p = Prepare(sql);
        if (!p.Ok) {
            if (!formulasArePlain)
                return;
            if (p.Error.find("syntax error") != std::string::npos
                || p.Error.find("incomplete input") != std::string::npos
                || p.Error.find("unrecognized token") != std::string::npos)
                Fail("the statement does not parse: " + p.Error, sql);
            return;
        }
        if (!p.NothingAfter)
            Fail("something follows the statement", sql);
        if (!p.ReadOnly)
            Fail("the statement writes", sql);
    }

private:
    // SQLite asks about every function a statement calls while preparing it.
    static int Authorize(void *self, int action, const char *, const char *function, const char *,
                         const char *)
    {
        if (action == SQLITE_FUNCTION && function)
            static_cast<Database *>(self)->m_functions.push_back(function);
        return SQLITE_OK;
    }

    sqlite3 *m_db = nullptr;
    mutable std::vector<std::string> m_functions;
};

inline std::string JoinStatement(const StringList &lines)
{
    std::string sql;
    for (const std::string &line : lines)
        sql += line + "\n";
    return sql;
}

// Token kinds of an SQLite statement with every literal masked, and a list of
// literals ("'a','b'" in "in (...)") folded into one, so a statement built
// from any value compares equal to one built from a harmless value exactly
// when the value stayed inside its literals.
inline std::vector<std::string> Skeleton(const std::string &sql)
{
    std::vector<std::string> tokens;
    size_t i = 0;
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
            while (end < sql.size() && !(sql[end] == char(c) && at(end + 1) != char(c)))
                end += sql[end] == char(c) ? 2 : 1;
            tokens.push_back(c == '\'' ? "LIT" : "QUOTED_NAME");
            i = end + 1;
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            while (i < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.'
                       || ((sql[i] == '+' || sql[i] == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
            tokens.push_back("LIT");
        } else if (std::isalpha(c) || c == '_' || c >= 128) {
            // As in SQLite, "$" continues a name ("\xe0$FROM" is one word).
            std::string word;
            while (i < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'
                       || sql[i] == '$' || static_cast<unsigned char>(sql[i]) >= 128))
                word += char(std::toupper(static_cast<unsigned char>(sql[i++])));
            tokens.push_back("W:" + word);
        } else {
            static const std::vector<std::string> pairs { "<=", ">=", "<>", "!=", "==", "||", "<<", ">>" };
            const std::string two = sql.substr(i, 2);
            const bool pair = std::find(pairs.begin(), pairs.end(), two) != pairs.end();
            tokens.push_back(pair ? two : std::string(1, char(c)));
            i += pair ? 2 : 1;
        }
    }
    std::vector<std::string> folded;
    for (const std::string &token : tokens) {
        const size_t n = folded.size();
        // A sign before a number belongs to the literal ("= -5") unless it
        // follows an operand, where it is an operator ("I.Qty- 5").
        bool sign = false;
        if (token == "LIT" && n >= 1 && (folded[n - 1] == "-" || folded[n - 1] == "+")) {
            // Column names stand qualified ("I.Qty"); other words are keywords.
            const std::string before = n >= 2 ? folded[n - 2] : std::string();
            const bool column = before.rfind("W:", 0) == 0 && n >= 3 && folded[n - 3] == ".";
            sign = !(before == "LIT" || before == "QUOTED_NAME" || before == ")" || column);
        }
        if (sign)
            folded.back() = "LIT";
        else
            folded.push_back(token);
        const size_t m = folded.size();
        if (m >= 3 && folded[m - 1] == "LIT" && folded[m - 2] == "," && folded[m - 3] == "LIT")
            folded.resize(m - 2);
    }
    return folded;
}

inline std::string SkeletonText(const std::vector<std::string> &tokens)
{
    std::string text;
    for (const std::string &t : tokens)
        text += t + " ";
    return text;
}

} // namespace tessera::fuzz
