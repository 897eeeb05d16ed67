// Tries the query panel on a structure file:
//   querypanel-example [structure.dbs [query.qry]]
// Without arguments it opens the sample structure dbdemos.dbs.
#include "querypanelwindow.h"

#include <tessera/errordisplay.h>
#include <tessera/tesseraapplication.h>
#include <tessera/translations.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString DefaultStructure()
{
    const QString besideProgram
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dbdemos.dbs"));
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return QStringLiteral(TESSERA_SAMPLE_STRUCTURE);
}

} // namespace

int main(int argc, char **argv)
{
    tessera::TesseraApplication app(argc, argv);
    // Before any window: the panel takes its words when it is made.
    tessera::InstallTranslations();
    app.setApplicationDisplayName(QCoreApplication::translate("querypanel-example", "Tessera query panel"));

    const QStringList args = app.arguments().mid(1);
    tessera::QueryPanelWindow window;
    // On failure the window still opens, so another structure can be chosen.
    tessera::CatchErrors([&] {
        window.OpenStructure(args.value(0, DefaultStructure()));
        if (args.size() > 1)
            window.LoadQuery(args.at(1));
    });
    window.show();
    return app.exec();
}
