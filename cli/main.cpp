// tessera-sql: prints the SQL statement of a query file on a structure file,
// the join path between two tables, or either text as Tessera writes it.
#include <cstdio>
#include <tessera/dstable.h>
#include <exception>
#include <tessera/exceptions.h>
#include <iostream>
#include <optional>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryresult.h>
#include <string>
#include <string_view>
#include <tessera/textroutines.h>
#include <vector>

using namespace tessera;

namespace {

constexpr const char *UsageText
    = "Usage: tessera-sql [options] STRUCTURE.dbs QUERY.qry\n"
      "       tessera-sql --path STRUCTURE.dbs TABLE1 TABLE2\n"
      "       tessera-sql --write-structure STRUCTURE.dbs\n"
      "       tessera-sql --write-query STRUCTURE.dbs QUERY.qry\n"
      "\n"
      "Prints the SQL statement that the query gives on the structure, one line\n"
      "per statement line, as an active query panel builds it.\n"
      "\n"
      "  --path               print the tables of the join path from TABLE1 to\n"
      "                       TABLE2, one per line\n"
      "  --write-structure    print the structure text as Tessera saves it\n"
      "  --write-query        print the query text as Tessera saves it\n"
      "  --joins=old|new      join style of the statement (default: new)\n"
      "  --no-ascii-names     keep result field names that hold non-ASCII characters\n"
      "  --main-table=NAME    use NAME as the main table instead of the query's\n"
      "  --inactive           leave the conditions out, as an inactive panel does\n"
      "  --help               print this text and exit\n"
      "  --version            print the version and exit\n";

enum class Mode { Statement, Path, WriteStructure, WriteQuery };

struct Arguments
{
    Mode mode = Mode::Statement;
    bool oldJoins = false;
    bool asciiNames = true;
    bool inactive = false;
    std::optional<std::string> mainTable;
    std::vector<std::string> files;
};

struct UsageError
{
    std::string reason;
};

Arguments Parse(int argc, char **argv, bool &help, bool &version)
{
    Arguments args;
    bool modeGiven = false;
    auto setMode = [&](Mode mode, std::string_view option) {
        if (modeGiven)
            throw UsageError { "tessera-sql: " + std::string(option)
                               + " cannot be combined with another mode" };
        args.mode = mode;
        modeGiven = true;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg.substr(0, 2) != "--") {
            args.files.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--path") {
            setMode(Mode::Path, arg);
        } else if (arg == "--write-structure") {
            setMode(Mode::WriteStructure, arg);
        } else if (arg == "--write-query") {
            setMode(Mode::WriteQuery, arg);
        } else if (arg == "--joins=old" || arg == "--joins=new") {
            args.oldJoins = arg == "--joins=old";
        } else if (arg == "--no-ascii-names") {
            args.asciiNames = false;
        } else if (arg == "--inactive") {
            args.inactive = true;
        } else if (arg.substr(0, 13) == "--main-table=") {
            args.mainTable = std::string(arg.substr(13));
        } else {
            throw UsageError { "tessera-sql: unknown option " + std::string(arg) };
        }
    }
    std::size_t expected = 2;
    if (args.mode == Mode::Path)
        expected = 3;
    else if (args.mode == Mode::WriteStructure)
        expected = 1;
    if (!help && !version && args.files.size() != expected)
        throw UsageError { "tessera-sql: wrong number of arguments" };
    return args;
}

// Stored texts go out as the files are written (CR LF); the statement and
// table names as plain LF lines.
void PrintLines(const StringList &lines, const char *lineEnd)
{
    for (const std::string &line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputs(lineEnd, stdout);
    }
}

void LoadQuery(TOxQueryModel &model, TOxDBStructure &structure, const Arguments &args)
{
    model.SetDbStruct(&structure);
    model.LoadFromFile(args.files[1]);
    if (args.mainTable)
        model.SetMainTableName(*args.mainTable);
}

int Run(const Arguments &args)
{
    TOxDBStructure structure;
    structure.LoadFromFile(args.files[0]);
    switch (args.mode) {
    case Mode::Path: {
        StringList names;
        for (const TDSTable *table : structure.FindPath(args.files[1], args.files[2]).TableList())
            names.push_back(table->TableName());
        PrintLines(names, "\n");
        break;
    }
    case Mode::WriteStructure: {
        StringList lines;
        structure.WriteStruct(lines);
        PrintLines(lines, "\r\n");
        break;
    }
    case Mode::WriteQuery: {
        TOxQueryModel model;
        LoadQuery(model, structure, args);
        StringList lines;
        model.SaveToStrings(lines);
        PrintLines(lines, "\r\n");
        break;
    }
    case Mode::Statement: {
        TOxQueryModel model;
        model.Options.Set(poNewJoinsStyle, !args.oldJoins);
        model.Options.Set(poAsciiRFields, args.asciiNames);
        LoadQuery(model, structure, args);
        if (args.inactive)
            model.SetActive(false);
        model.BuildQuery();
        PrintLines(model.QResult().GetSQL(), "\n");
        break;
    }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    bool help = false;
    bool version = false;
    Arguments args;
    try {
        args = Parse(argc, argv, help, version);
    } catch (const UsageError &e) {
        std::cerr << e.reason << "\n" << UsageText;
        return 2;
    }
    if (help) {
        std::cout << UsageText;
        return 0;
    }
    if (version) {
        std::cout << "tessera-sql " << TESSERA_VERSION << "\n";
        return 0;
    }
    try {
        return Run(args);
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
