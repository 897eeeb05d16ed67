#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace tessera {

// The plugin Designer and QUiLoader load: the drop-down label, the rounded
// button and the query panel. A query panel placed on a form has no structure;
// the application assigns one at run time (DbStruct is not a stored setting).
class TesseraDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TesseraDesignerPlugin(QObject *parent = nullptr);

    // Owned by this plugin.
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_widgets; }

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

} // namespace tessera
