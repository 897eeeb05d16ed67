#pragma once

#include "rowprinter.h"

#include <tessera/boundvalue.h>
#include <tessera/sqldialect.h>
#include <tessera/textroutines.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QCoreApplication;

namespace tessera {

class DatabaseConnections;

// Runs statements on one database and prints their rows: tessera-sql --run.
// Rows are read forward-only and printed as they come, so that memory does
// not grow with the result.
class QueryRun
{
public:
    // Opens the database (read-only); throws tessera::Exception with a
    // message when the name resolves to nothing or the engine refuses.
    explicit QueryRun(const std::string &database);
    ~QueryRun();
    QueryRun(const QueryRun &) = delete;
    QueryRun &operator=(const QueryRun &) = delete;

    // The dialect of the database's engine.
    std::shared_ptr<const SqlDialect> Dialect() const;

    // The time limit of the statement; zero for none.
    void SetTimeLimit(std::chrono::milliseconds limit);

    // Runs the statement with the values bound to its placeholders and prints a header line (the captions; a column's
    // name where its caption is missing or empty) and one line a row.
    // Returns the exit code: 0, or 1 after printing the engine's message (or
    // that the time limit was reached) on standard error.
    int Print(const StringList &statement, const std::vector<BoundValue> &values,
              const std::vector<std::string> &captions, RunFormat format);

    // The text of the structure made from the database (StructureFromDatabase),
    // as WriteStruct writes it; what was left out goes to notes.
    StringList StructureText(std::vector<std::string> &notes);

private:
    std::unique_ptr<QCoreApplication> m_app; // Qt SQL loads its drivers through it
    std::unique_ptr<DatabaseConnections> m_connections;
    std::string m_database;
};

} // namespace tessera
