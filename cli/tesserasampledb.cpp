// tessera-sampledb: writes the invented sample database into a database.
#include <CLI/CLI.hpp>

#include <tessera/databaseconnections.h>
#include <tessera/databaselocation.h>
#include <tessera/sampledatabase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

using namespace tessera;

namespace {

// CLI11 prints this text at the top of the --help output.
constexpr const char *Description
    = "Writes the sample database of the demo structure (tables CUSTOMER, EMPLOYEE,\n"
      "VENDORS, PARTS, ORDERS and ITEMS, invented data, the same on every run) into\n"
      "DATABASE: an SQLite file (sqlite:PATH or a path ending in .db, .sqlite or\n"
      ".sqlite3), a postgresql:// or mariadb:// URL without a password, or a name\n"
      "from the aliases file. Existing sample tables are left alone unless\n"
      "--replace is given.";

// Write opens the connection under this name and main removes it by the same name, so both must
// use this one constant.
const QString ConnectionName = QStringLiteral("tessera-sampledb");

// Any failure to resolve, open or write arrives as an exception; main prints it and returns 1.
int Write(const std::string &database, int scale, bool replace)
{
    const DatabaseLocation location = ResolveDatabaseName(QString::fromStdString(database));
    QSqlDatabase db = OpenDatabase(location, ConnectionName, AccessMode::ReadWrite);
    QElapsedTimer timer;
    timer.start();
    const qint64 rows = SampleDatabase(scale).Write(db, replace);
    // nsecsElapsed counts nanoseconds, so 2,500,000,000 becomes 2.50 s.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // When no measurable time passed, the rate is printed as 0 instead of dividing by zero.
    std::printf("Wrote %lld rows at scale %d into %s in %.2f s (%.0f rows/s)\n",
                static_cast<long long>(rows), scale,
                DescribeLocation(location).toStdString().c_str(), seconds,
                seconds > 0 ? double(rows) / seconds : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app(Description, "tessera-sampledb");
    int scale = 1;
    bool replace = false;
    std::string database;
    app.add_option("--scale", scale, "multiplies the rows: 1 (the default) gives 60 customers, "
                                     "1,000 orders and about 4,000 items")
        ->check(CLI::PositiveNumber);
    app.add_flag("--replace", replace, "drop the sample tables first when they exist");
    app.add_option("DATABASE", database, "where to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        // For --help, app.exit prints the help and returns its own code. Any other parse error
        // prints its message, and the exit code is always 2.
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return 2;
    }

    // The Qt application is created only after parsing succeeded and before any database is
    // opened.
    QCoreApplication qtApp(argc, argv);
    // This stays 1 when Write throws.
    int result = 1;
    try {
        result = Write(database, scale, replace);
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
    }
    // The QSqlDatabase handle inside Write has already been destroyed, whether Write returned or
    // threw, so the connection is no longer in use when it is removed here.
    QSqlDatabase::removeDatabase(ConnectionName);
    return result;
}
