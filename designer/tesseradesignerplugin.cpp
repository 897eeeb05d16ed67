/*
 * Registers the three Tessera widgets with Designer, one TesseraWidgetPlugin each. Every plugin
 * gets a class name, a header, a default object name, a tool tip and a factory lambda. Each plugin
 * object is parented to this collection, so it is deleted along with it.
 */
#include "tesseradesignerplugin.h"

#include "tesserawidgetplugin.h"

#include <tessera/dropdownlabel.h>
#include <tessera/oxquerypanel.h>
#include <tessera/oxrndbtn.h>

namespace tessera {

TesseraDesignerPlugin::TesseraDesignerPlugin(QObject *parent)
    : QObject(parent)
{
    // Each factory builds its widget on the parent that Designer supplies.
    m_widgets = {
        new TesseraWidgetPlugin(
            QStringLiteral("tessera::TDropDownLabel"), QStringLiteral("tessera/dropdownlabel.h"),
            QStringLiteral("ddlLabel"),
            tr("A label that acts as a picker: a menu of fixed choices, an edit box, or the "
               "application's own editor"),
            [](QWidget *parent) { return new TDropDownLabel(parent); }, this),
        new TesseraWidgetPlugin(
            QStringLiteral("tessera::TOxRndBtn"), QStringLiteral("tessera/oxrndbtn.h"),
            QStringLiteral("pbRndBtn"), tr("A small push button on a rounded or square face"),
            [](QWidget *parent) { return new TOxRndBtn(parent); }, this),
        new TesseraWidgetPlugin(
            QStringLiteral("tessera::TOxQueryPanel"), QStringLiteral("tessera/oxquerypanel.h"),
            QStringLiteral("pnlQuery"),
            tr("The query panel: the conditions of a query as rows of clickable words"),
            [](QWidget *parent) { return new TOxQueryPanel(parent); }, this),
    };
}

} // namespace tessera
