// tessera-sql: prints the SQL statement of a query file on a structure file,
// the join path between two tables, or either text as Tessera writes it; with
// --run it runs the statement and prints the rows.
#include <CLI/CLI.hpp>

#include <tessera/boundvalue.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/sqldialect.h>
#include <tessera/textroutines.h>

#ifdef TESSERA_SQL_RUN
#include "runquery.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace tessera;

namespace {

constexpr const char *UsageText
    = "Usage: tessera-sql [options] STRUCTURE.dbs QUERY.qry\n"
      "       tessera-sql --path STRUCTURE.dbs TABLE1 TABLE2\n"
      "       tessera-sql --write-structure STRUCTURE.dbs\n"
      "       tessera-sql --generate-structure --database=NAME\n"
      "       tessera-sql --write-query STRUCTURE.dbs QUERY.qry\n"
      "       tessera-sql --params [options] STRUCTURE.dbs QUERY.qry\n"
      "       tessera-sql --run [--database=NAME] [--format=table|csv|tsv] [--timeout=SECONDS]\n"
      "                   STRUCTURE.dbs QUERY.qry\n"
      "\n"
      "Prints the SQL statement that the query gives on the structure, one line\n"
      "per statement line, as an active query panel builds it.\n"
      "\n"
      "  --path               print the tables of the join path from TABLE1 to\n"
      "                       TABLE2, one per line\n"
      "  --write-structure    print the structure text as Tessera saves it\n"
      "  --generate-structure print the text of a structure made from the tables,\n"
      "                       columns and foreign keys of the database NAME; what\n"
      "                       it leaves out is noted on standard error\n"
      "  --write-query        print the query text as Tessera saves it\n"
      "  --params             print the statement with a placeholder ? for each\n"
      "                       condition value, then on a last line the values as\n"
      "                       a JSON array of {\"type\": ..., \"value\": ...}\n"
      "  --run                run the statement, its values bound to placeholders,\n"
      "                       and print its rows: a header line\n"
      "                       of the result fields' captions, then one line a row\n"
      "  --database=NAME      the database to run on (default: DBDEMOS, the sample\n"
      "                       database, since a structure file names none) or to\n"
      "                       make a structure from; a name from the aliases file,\n"
      "                       a URL or an SQLite file, never with a password\n"
      "  --format=table|csv|tsv  how --run prints rows (default: table)\n"
      "  --timeout=SECONDS    stop the statement of --run when it runs longer\n"
      "                       (default: no time limit)\n"
      "  --joins=old|new      join style of the statement (default: new)\n"
      "  --dialect=standard|mysql|postgresql  string literals, quoted names and\n"
      "                       placeholders for standard SQL, for MySQL and MariaDB\n"
      "                       or for PostgreSQL (default: standard; --run uses the\n"
      "                       one of the database's engine)\n"
      "  --no-ascii-names     keep result field names that hold non-ASCII characters\n"
      "  --main-table=NAME    use NAME as the main table instead of the query's\n"
      "  --inactive           leave the conditions out, as an inactive panel does\n"
      "  --help               print this text and exit\n"
      "  --version            print the version and exit\n";

// Statement is the default mode; each of the other modes comes from its own flag, and at most one
// such flag may be given.
enum class Mode { Statement, Params, Path, WriteStructure, GenerateStructure, WriteQuery, Run };

struct Arguments
{
    Mode mode = Mode::Statement;
    bool help = false;
    bool version = false;
    bool oldJoins = false;
    bool asciiNames = true;
    bool inactive = false;
    // Always "standard", "mysql" or "postgresql" after Parse, because the option is checked
    // against those three values.
    std::string dialect = "standard";
    std::optional<std::string> mainTable;
    std::optional<std::string> database;
    std::optional<std::string> format;
    std::optional<double> timeout;
    std::vector<std::string> files;
};

// Carries the message that main prints before the usage text, exiting with code 2.
struct UsageError
{
    std::string reason;
};

Arguments Parse(int argc, char **argv)
{
    Arguments args;
    CLI::App app("", "tessera-sql");
    // Removes the library's own help flag so that --help is an ordinary flag and main prints
    // UsageText.
    app.set_help_flag();
    app.allow_extras(false);
    bool path = false;
    bool writeStructure = false;
    bool generateStructure = false;
    bool writeQuery = false;
    bool run = false;
    bool params = false;
    bool keepNames = false;
    std::string joins = "new";
    // Optional so that Parse can tell an explicit --dialect, even --dialect=standard, from the
    // default, which --run must reject.
    std::optional<std::string> dialect;
    app.add_flag("--help", args.help);
    app.add_flag("--version", args.version);
    app.add_flag("--path", path);
    app.add_flag("--write-structure", writeStructure);
    app.add_flag("--generate-structure", generateStructure);
    app.add_flag("--write-query", writeQuery);
    app.add_flag("--run", run);
    app.add_flag("--params", params);
    app.add_flag("--no-ascii-names", keepNames);
    app.add_flag("--inactive", args.inactive);
    app.add_option("--joins", joins)->check(CLI::IsMember({ "old", "new" }));
    app.add_option("--dialect", dialect)
        ->check(CLI::IsMember({ "standard", "mysql", "postgresql" }));
    app.add_option("--main-table", args.mainTable);
    app.add_option("--database", args.database);
    app.add_option("--format", args.format)->check(CLI::IsMember({ "table", "csv", "tsv" }));
    // Bounds the time limit in seconds; a value outside the range fails parsing like any other
    // check.
    app.add_option("--timeout", args.timeout)->check(CLI::Range(0.001, 31536000.0));
    // Positional arguments; how many are needed depends on the mode and is checked at the end of
    // Parse.
    app.add_option("files", args.files);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // Parse errors, including failed IsMember and Range checks, become a UsageError carrying
        // the library's message.
        throw UsageError { "tessera-sql: " + std::string(e.what()) };
    }

    // Modes are gathered in a fixed order, so with --path and --run together the error names
    // --run, the second one found.
    std::vector<std::pair<Mode, const char *>> modes;
    if (path)
        modes.emplace_back(Mode::Path, "--path");
    if (writeStructure)
        modes.emplace_back(Mode::WriteStructure, "--write-structure");
    if (generateStructure)
        modes.emplace_back(Mode::GenerateStructure, "--generate-structure");
    if (writeQuery)
        modes.emplace_back(Mode::WriteQuery, "--write-query");
    if (params)
        modes.emplace_back(Mode::Params, "--params");
    if (run)
        modes.emplace_back(Mode::Run, "--run");
    if (modes.size() > 1)
        throw UsageError { "tessera-sql: " + std::string(modes[1].second)
                           + " cannot be combined with another mode" };
    if (!modes.empty())
        args.mode = modes.front().first;
    args.oldJoins = joins == "old";
    args.asciiNames = !keepNames;
    args.dialect = dialect.value_or("standard");
    // The dialect is taken from the database's engine when the statement runs, so naming one by
    // hand is refused.
    if (args.mode == Mode::Run && dialect)
        throw UsageError { "tessera-sql: --dialect cannot be combined with --run, which uses the "
                           "dialect of the database's engine" };
    // --generate-structure reads tables from a database, so it needs --database but takes no files
    // and no run options.
    if (args.mode == Mode::GenerateStructure) {
        if (!args.database)
            throw UsageError { "tessera-sql: --generate-structure needs --database=NAME" };
        if (args.format || args.timeout)
            throw UsageError { "tessera-sql: --format and --timeout need --run" };
    } else if (args.mode != Mode::Run && (args.database || args.format || args.timeout)) {
        throw UsageError { "tessera-sql: --database, --format and --timeout need --run" };
    }
#ifndef TESSERA_SQL_RUN
    // Without the run support, both modes that reach a database are refused here instead of
    // failing later.
    if (args.mode == Mode::Run || args.mode == Mode::GenerateStructure)
        throw UsageError { "tessera-sql: --run and --generate-structure are not available in "
                           "this build" };
#endif

    // Statement, Params, WriteQuery and Run take a structure and a query file, --path takes the
    // structure and two table names, --write-structure takes the structure only, and
    // --generate-structure takes none.
    std::size_t expected = 2;
    if (args.mode == Mode::Path)
        expected = 3;
    else if (args.mode == Mode::WriteStructure)
        expected = 1;
    else if (args.mode == Mode::GenerateStructure)
        expected = 0;
    // --help and --version skip the count, so they work alone or with any files.
    if (!args.help && !args.version && args.files.size() != expected)
        throw UsageError { "tessera-sql: wrong number of arguments" };
    return args;
}

// Stored texts go out as the files are written (CR LF); the statement and
// table names as plain LF lines.
void PrintLines(const StringList &lines, const char *lineEnd)
{
    // fwrite with the line's size writes the whole string, including any NUL byte that fputs would
    // stop at.
    for (const std::string &line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputs(lineEnd, stdout);
    }
}

// Built and streamed rather than assembled first: a large query's statement
// is written without a string per condition line.
void PrintStatement(QueryModel &model, ValueForm form)
{
    // Gathered into large pieces: a call into stdio per line cost more than
    // the line itself.
    std::string pending;
    // Writes the gathered text and empties it; it is called on a threshold and once at the end.
    const auto flush = [&pending] {
        std::fwrite(pending.data(), 1, pending.size(), stdout);
        pending.clear();
    };
    // WriteQuery hands each statement line over in two parts, head and tail, joined here with an
    // LF.
    model.WriteQuery(form, [&](std::string_view head, std::string_view tail) {
        pending.append(head).append(tail).push_back('\n');
        // Flushes once about 60000 bytes have gathered, so stdio sees a few large writes instead
        // of one write per line.
        if (pending.size() >= 60000)
            flush();
    });
    // Writes whatever remains below the threshold after the last line.
    flush();
}

void LoadQuery(QueryModel &model, TOxDBStructure &structure, const Arguments &args)
{
    // The structure is attached before the file is read; the --main-table override comes after
    // loading, so it replaces the main table that the file names.
    model.SetDbStruct(&structure);
    model.LoadFromFile(args.files[1]);
    if (args.mainTable)
        model.SetMainTableName(*args.mainTable);
}

std::shared_ptr<const SqlDialect> ChosenDialect(const Arguments &args)
{
    // Parse allows only these three names, so anything that is neither "mysql" nor "postgresql"
    // falls to Standard.
    if (args.dialect == "mysql")
        return SqlDialect::MySql();
    if (args.dialect == "postgresql")
        return SqlDialect::PostgreSql();
    return SqlDialect::Standard();
}

// Loads the query to be built as an active (or, with --inactive, an
// inactive) panel builds it.
void PrepareStatement(QueryModel &model, TOxDBStructure &structure, const Arguments &args,
                      std::shared_ptr<const SqlDialect> dialect)
{
    // Options and dialect are set before the query is loaded; the panel is made inactive only
    // after loading.
    model.Options.Set(poNewJoinsStyle, !args.oldJoins);
    model.Options.Set(poAsciiRFields, args.asciiNames);
    model.QResult().SetDialect(std::move(dialect));
    LoadQuery(model, structure, args);
    if (args.inactive)
        model.SetActive(false);
}

void AppendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// [{"type":"text","value":"S"},{"type":"integer","value":10}]: numbers as
// JSON numbers (their plain form is one), everything else as strings.
std::string ValuesJson(const std::vector<BoundValue> &values)
{
    std::string out = "[";
    for (const BoundValue &value : values) {
        // A size above 1 means an element is already written after "[", so a comma separates this
        // one.
        if (out.size() > 1)
            out += ',';
        out += "{\"type\":";
        AppendJsonString(out, BoundValueTypeName(value.Type));
        out += ",\"value\":";
        // Integer and real values are copied as is, since their text is taken to be a valid JSON
        // number; every other type is quoted.
        if (value.Type == BoundValueType::Integer || value.Type == BoundValueType::Real)
            out += value.Text;
        else
            AppendJsonString(out, value.Text);
        out += '}';
    }
    out += ']';
    return out;
}

// Ends the process once its output is out. The model and structure are
// left for the system to free, which it does at once: taking a large query
// apart row by row took a tenth of the whole run. Only stdio carries the
// output, so flushing stdout is all that exit would have done for it.
[[noreturn]] void ExitAfterOutput()
{
    // quick_exit skips static destructors and atexit handlers, so stdout is flushed by hand; a
    // failed flush gives exit code 1.
    std::quick_exit(std::fflush(stdout) == 0 ? 0 : 1);
}

int GenerateStructure(const Arguments &args)
{
#ifdef TESSERA_SQL_RUN
    // Builds the structure from the named database; notes on what was left out go to standard
    // error after the text is written.
    QueryRun run(*args.database);
    std::vector<std::string> notes;
    const StringList lines = run.StructureText(notes);
    PrintLines(lines, "\r\n");
    for (const std::string &note : notes)
        std::cerr << note << "\n";
#else
    (void)args;
#endif
    // Exit code 1 if the structure text could not be written.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Run(const Arguments &args)
{
    // Handled before the structure file is loaded, because this mode takes no files.
    if (args.mode == Mode::GenerateStructure)
        return GenerateStructure(args);
    TOxDBStructure structure;
    structure.LoadFromFile(args.files[0]);
    switch (args.mode) {
    case Mode::Path: {
        StringList names;
        // The path's tables are printed in the order FindPath gives them, from TABLE1 to TABLE2.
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
    // Already handled before the structure was loaded; listed so that the switch covers every
    // mode.
    case Mode::GenerateStructure:
        break;
    case Mode::WriteQuery: {
        QueryModel model;
        LoadQuery(model, structure, args);
        StringList lines;
        model.SaveToStrings(lines);
        PrintLines(lines, "\r\n");
        // Does not return, so control never falls through into the next case.
        ExitAfterOutput();
    }
    case Mode::Statement: {
        QueryModel model;
        PrepareStatement(model, structure, args, ChosenDialect(args));
        PrintStatement(model, ValueForm::Literals);
        ExitAfterOutput();
    }
    case Mode::Params: {
        QueryModel model;
        PrepareStatement(model, structure, args, ChosenDialect(args));
        PrintStatement(model, ValueForm::Placeholders);
        // The values come after the statement as one last line, in the order of the placeholders
        // in the Parameters list.
        PrintLines({ ValuesJson(model.QResult().Parameters) }, "\n");
        ExitAfterOutput();
    }
    case Mode::Run: {
#ifdef TESSERA_SQL_RUN
        // A .dbs file names no database, so the sample database stands in,
        // as in the demo program.
        std::string database = structure.DatabaseName();
        // The database comes from --database, then from the structure's own name, and then falls
        // back to DBDEMOS.
        if (args.database)
            database = *args.database;
        else if (database.empty())
            database = "DBDEMOS";
        QueryRun run(database);
        if (args.timeout)
            run.SetTimeLimit(std::chrono::milliseconds(std::llround(*args.timeout * 1000)));
        QueryModel model;
        // Takes the dialect from the engine of the database, so literals, names and placeholders
        // match the server.
        PrepareStatement(model, structure, args, run.Dialect());
        // Built with placeholders; the condition values stay in Parameters and are bound when the
        // statement runs, never spliced into the text.
        model.BuildQuery(ValueForm::Placeholders);
        const TQueryResult &result = model.QResult();
        std::vector<std::string> captions;
        // Captions go by result field position; Print uses one for each column that has a
        // non-empty caption.
        for (int i = 0; i < result.RFields().Count(); ++i)
            captions.push_back(result.RFields().Items(i)->Caption());
        RunFormat format = RunFormat::Table;
        if (args.format == "csv")
            format = RunFormat::Csv;
        else if (args.format == "tsv")
            format = RunFormat::Tsv;
        // Print's return value, such as 130 after Ctrl+C, becomes the program's exit code.
        return run.Print(model.QResult().GetSQL(), model.QResult().Parameters, captions, format);
#endif
        // Reached only in builds without run support, where Parse has already refused --run.
        break;
    }
    }
    // A failed flush of stdout shows as exit code 1 for the modes that end here.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    Arguments args;
    try {
        // Usage errors exit with 2, help and version with 0, and any exception while running with
        // 1 after its message.
        args = Parse(argc, argv);
    } catch (const UsageError &e) {
        std::cerr << e.reason << "\n" << UsageText;
        return 2;
    }
    if (args.help) {
        std::cout << UsageText;
        return 0;
    }
    if (args.version) {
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
