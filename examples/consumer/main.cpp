// Shows the query panel on a structure, optionally with a query, and prints
// the statement the query builds:
//   tessera-consumer structure.dbs [query.qry] [--print]
// With --print it prints the statement and exits without showing a window,
// which also works on the offscreen platform.
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/queryresult.h>
#include <tessera/tesseraapplication.h>

#include <QFile>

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

} // namespace

int main(int argc, char **argv)
{
    tessera::TesseraApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool printOnly = args.removeAll(QStringLiteral("--print")) > 0;
    if (args.isEmpty() || args.size() > 2) {
        std::cerr << "usage: tessera-consumer structure.dbs [query.qry] [--print]\n";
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
