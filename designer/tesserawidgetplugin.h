#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

namespace tessera {

// One Tessera widget as Designer offers it. The widget's stored settings are
// its Q_PROPERTYs; Designer shows and stores them without help from here.
class TesseraWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    // className with its namespace, as forms name it; includeFile as an
    // application includes it; objectName the name a new widget gets.
    TesseraWidgetPlugin(const QString &className, const QString &includeFile,
                        const QString &objectName, const QString &toolTip, Factory factory,
                        QObject *parent);

    QString name() const override { return m_className; }
    QString group() const override;
    QString toolTip() const override { return m_toolTip; }
    QString whatsThis() const override { return m_toolTip; }
    QString includeFile() const override { return m_includeFile; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override { return m_factory(parent); }
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    QString m_className;
    QString m_includeFile;
    QString m_objectName;
    QString m_toolTip;
    Factory m_factory;
    bool m_initialized = false;
};

} // namespace tessera
