#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessera::testing {

inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The text as one shell word.
inline std::string ShellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

struct RunResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments given as shell text, capturing its output.
inline RunResult RunProgram(const std::string &program, const std::string &arguments)
{
    static int runs = 0;
    const auto dir = std::filesystem::temp_directory_path()
        / ("tessera-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(dir);
    const std::string command = ShellQuoted(program) + " " + arguments + " >"
        + ShellQuoted((dir / "out").string()) + " 2>" + ShellQuoted((dir / "err").string());
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    std::filesystem::remove_all(dir);
    return result;
}

// A query file's text, built from result fields and a tree of rows.
struct QueryRow
{
    bool bracket = false;
    int linkType = 0; // brackets: 0 all, 1 any, 2 none, 3 not all
    std::vector<QueryRow> rows;
    std::string field; // conditions: TABLE.Field
    std::string operation;
    std::string value1;
    std::string value2;
};

inline QueryRow Condition(std::string field, std::string operation, std::string value1,
                          std::string value2 = {})
{
    QueryRow row;
    row.field = std::move(field);
    row.operation = std::move(operation);
    row.value1 = std::move(value1);
    row.value2 = std::move(value2);
    return row;
}

inline QueryRow Bracket(int linkType, std::vector<QueryRow> rows)
{
    QueryRow row;
    row.bracket = true;
    row.linkType = linkType;
    row.rows = std::move(rows);
    return row;
}

struct QueryField
{
    std::string formula; // "@1", "COUNT(@1)"
    std::string fields; // TABLE.Field[,TABLE.Field]
    std::string name;
    int sorting = 0; // 0 none, 1 ascending, 2 descending
    std::string caption = name;
};

inline void AppendRows(std::string &text, const QueryRow &row, const std::string &number)
{
    text += "[Row" + number + "]\r\n";
    if (row.bracket) {
        text += "RowType=1\r\nLinkType=" + std::to_string(row.linkType)
            + "\r\nRowCount=" + std::to_string(row.rows.size()) + "\r\n\r\n";
        for (std::size_t i = 0; i < row.rows.size(); ++i)
            AppendRows(text, row.rows[i], number + std::to_string(i + 1) + ".");
    } else {
        text += "RowType=0\r\nFldName=" + row.field + "\r\nOperator=" + row.operation
            + "\r\nValue1=" + row.value1 + "\r\nValue2=" + row.value2 + "\r\n\r\n";
    }
}

inline std::string QueryText(const std::string &mainTable, const std::vector<QueryField> &fields,
                             const QueryRow &root)
{
    const std::string count = std::to_string(fields.size());
    std::string text = "[Main]\r\nVersion=1.2\r\nMainTable=" + mainTable + "\r\nRFieldCount="
        + count + "\r\n\r\n[Description]\r\n\r\n[RFields]\r\nCount=" + count + "\r\n\r\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QueryField &f = fields[i];
        text += "[RField" + std::to_string(i + 1) + "]\r\nFormula=" + f.formula + "\r\nFields="
            + f.fields + "\r\nName=" + f.name + "\r\nCaption=" + f.caption
            + "\r\nSorting=" + std::to_string(f.sorting) + "\r\n\r\n";
    }
    AppendRows(text, root, "");
    return text;
}

} // namespace tessera::testing
