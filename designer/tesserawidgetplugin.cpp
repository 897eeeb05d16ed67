/*
 * Describes one Tessera widget to Designer using values fixed in the constructor. The stored
 * factory builds the widget instances, and domXml supplies the XML for a widget newly placed on a
 * form.
 */
#include "tesserawidgetplugin.h"

#include <QIcon>

namespace tessera {

TesseraWidgetPlugin::TesseraWidgetPlugin(const QString &className, const QString &includeFile,
                                         const QString &objectName, const QString &toolTip,
                                         Factory factory, QObject *parent)
    : QObject(parent)
    , m_className(className)
    , m_includeFile(includeFile)
    , m_objectName(objectName)
    , m_toolTip(toolTip)
    , m_factory(std::move(factory))
{
}

QString TesseraWidgetPlugin::group() const
{
    // All the widgets appear under one "Tessera" group in the widget box.
    return QStringLiteral("Tessera");
}

QIcon TesseraWidgetPlugin::icon() const
{
    // The widgets have no icon of their own.
    return QIcon();
}

void TesseraWidgetPlugin::initialize(QDesignerFormEditorInterface *)
{
    // Only records that Designer has called it; there is nothing else to set up.
    m_initialized = true;
}

QString TesseraWidgetPlugin::domXml() const
{
    // The header is included with angle brackets, as from an installed package.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\"/>\n"
                          " <customwidgets>\n"
                          "  <customwidget>\n"
                          "   <class>%1</class>\n"
                          "   <header location=\"global\">%3</header>\n"
                          "  </customwidget>\n"
                          " </customwidgets>\n"
                          "</ui>\n")
        .arg(m_className, m_objectName, m_includeFile);
}

} // namespace tessera
