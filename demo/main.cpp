// Tessera Bench: builds queries on the sample database DBDEMOS with the query
// panel and shows their rows.
//   tbench [query.qry]
#include "mainform.h"

#include <tessera/errordisplay.h>
#include <tessera/tesseraapplication.h>

int main(int argc, char **argv)
{
    tessera::TesseraApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tbench"));
    app.setApplicationDisplayName(QStringLiteral("Tessera Bench"));
    app.setOrganizationName(QStringLiteral("tessera"));

    tessera::TMainForm window;
    window.show();
    // Without a window manager nothing else would activate the window.
    window.activateWindow();
    // A query file given by the desktop (opened with Tessera Bench).
    if (const QStringList args = app.arguments(); args.size() > 1)
        tessera::CatchErrors([&] { window.OpenQuery(args.at(1)); });
    return app.exec();
}
