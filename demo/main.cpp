// Tessera Bench: builds queries with the query panel and shows their rows,
// on the sample database DBDEMOS or on any other.
//   tbench [--database=NAME] [STRUCTURE.dbs] [QUERY.qry]
#include "mainform.h"

#include <QCommandLineParser>
#include <tessera/errordisplay.h>
#include <tessera/tesseraapplication.h>
#include <tessera/translations.h>

int main(int argc, char **argv)
{
    tessera::TesseraApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tbench"));
    app.setApplicationDisplayName(QStringLiteral("Tessera Bench"));
    app.setOrganizationName(QStringLiteral("tessera"));
    tessera::InstallTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "tbench", "Builds database queries by pointing and clicking. Without arguments it opens the "
                  "sample structure on the sample database DBDEMOS."));
    parser.addHelpOption();
    const QCommandLineOption database(
        QStringLiteral("database"),
        QCoreApplication::translate("tbench",
                                    "The database: an alias of the aliases file, a URL or an "
                                    "SQLite file. Without a structure file, a structure is made "
                                    "from it."),
        QStringLiteral("NAME"));
    parser.addOption(database);
    parser.addPositionalArgument(QStringLiteral("STRUCTURE.dbs"),
                                 QCoreApplication::translate("tbench", "A structure file to open."),
                                 QStringLiteral("[STRUCTURE.dbs]"));
    parser.addPositionalArgument(QStringLiteral("QUERY.qry"),
                                 QCoreApplication::translate("tbench", "A query file to open."),
                                 QStringLiteral("[QUERY.qry]"));
    parser.process(app);

    // Told apart by their extension, so that a query alone (as the desktop
    // opens one) needs no structure before it.
    QString structureFile;
    QString queryFile;
    for (const QString &argument : parser.positionalArguments()) {
        QString &slot = argument.endsWith(QLatin1String(".dbs"), Qt::CaseInsensitive)
            ? structureFile
            : queryFile;
        if (!slot.isEmpty()) {
            qCritical("tbench: one structure file and one query file at most\n%s",
                      qPrintable(parser.helpText()));
            return 2;
        }
        slot = argument;
    }

    tessera::TMainForm window;
    window.show();
    // Without a window manager nothing else would activate the window.
    window.activateWindow();
    window.Start(parser.value(database), structureFile, queryFile);
    return app.exec();
}
