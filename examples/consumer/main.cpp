// Shows the query panel on a structure, optionally with a query, and prints
// the statement the query builds:
//   tessera-consumer structure.dbs [query.qry] [--print] [--count=DATABASE]
// With --print it prints the statement and exits without showing a window,
// which also works on the offscreen platform. With --count it also runs the
// query on the database (a name, a URL or an SQLite file), its values bound,
// and prints how many rows it gives.
#include <tessera/databaseconnections.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/queryresult.h>
#include <tessera/tesseraapplication.h>
#include <tessera/translations.h>

#include <QFile>
#include <QSqlQuery>

#include <exception>
#include <iostream>

namespace {

void PrintStatement(tessera::TOxQueryPanel &panel)
{
    panel.BuildQuery();
    for (const std::string &line : panel.QResult().GetSQL())
        std::cout << line << '\n';
    std::cout.flush();
}

int CountRows(tessera::TOxQueryPanel &panel, const QString &database)
{
    tessera::DatabaseConnections connections;
    // Built for the database it runs on: its dialect, its values bound.
    QSqlQuery query = connections.Run(database, panel.Model());
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    tessera::TesseraApplication app(argc, argv);
    // The installed library carries its translations: German must be there.
    if (!tessera::InstallTranslations(QLocale(QLocale::German))) {
        std::cerr << "tessera-consumer: the library has no German translation\n";
        return 1;
    }
    tessera::InstallTranslations();
    QStringList args = app.arguments().mid(1);
    const bool printOnly = args.removeAll(QStringLiteral("--print")) > 0;
    QString countDatabase;
    for (qsizetype i = args.size() - 1; i >= 0; --i) {
        if (args.at(i).startsWith(QStringLiteral("--count="))) {
            countDatabase = args.takeAt(i).mid(8);
            break;
        }
    }
    if (args.isEmpty() || args.size() > 2) {
        std::cerr << "usage: tessera-consumer structure.dbs [query.qry] [--print]"
                     " [--count=DATABASE]\n";
        return 2;
    }

    // Declared first, so it outlives the panel that shows it.
    tessera::TOxDBStructure structure;
    tessera::TOxQueryPanel panel;
    try {
        structure.LoadFromFile(QFile::encodeName(args.at(0)).toStdString());
        panel.SetDbStruct(&structure);
        if (args.size() > 1)
            panel.LoadFromFile(args.at(1));
        panel.SetActive(true);
        PrintStatement(panel);
        if (!countDatabase.isEmpty())
            std::cout << CountRows(panel, countDatabase) << " rows\n";
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    if (printOnly)
        return 0;

    panel.setWindowTitle(QStringLiteral("Tessera consumer"));
    panel.resize(640, 400);
    panel.show();
    return app.exec();
}
