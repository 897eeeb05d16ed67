// Tessera Bench: builds queries on the sample database DBDEMOS with the query
// panel and shows their rows.
#include "mainform.h"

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
    return app.exec();
}
