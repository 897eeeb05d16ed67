/*
 * Loads the Qt Designer plugin and checks that it offers the Tessera widgets with their headers,
 * group and the properties a .ui form stores. It then loads a sample form through QUiLoader to see
 * the plugin's widgets built with the values that form sets. LoadPlugin keeps a single static
 * QPluginLoader, so the plugin stays loaded across tests. DesignerFormTest calls LoadPlugin first
 * and then points its QUiLoader at the plugin's directory. The Widgets table is the shared
 * expectation, and its order must match the order customWidgets returns.
 */
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// One expected plugin entry. className is compared both to the plugin's name and to the created
// widget's meta-object class name.
struct WidgetEntry
{
    const char *className;
    const char *includeFile;
    // Each name must be a writable, stored and designable Qt property of the widget.
    std::vector<const char *> storedProperties;
};

// What a form stores of each widget.
const std::vector<WidgetEntry> Widgets = {
    {"tessera::TDropDownLabel", "tessera/dropdownlabel.h",
     {"Items", "Values", "DropDownType", "AutoSize"}},
    {"tessera::TOxRndBtn", "tessera/oxrndbtn.h",
     {"Caption", "Flat", "Rounded", "Margin", "ParentFont", "ParentShowHint", "ShowHint"}},
    {"tessera::TOxQueryPanel", "tessera/oxquerypanel.h",
     {"MainTableName", "Description", "Titles", "SaveTitles", "RowSpace", "TabSpace", "ElemSpace",
      "HeaderLeft", "HeaderTop", "Options", "RFields"}},
};

// Returns null and records a test failure when the plugin cannot load. Later calls reuse the same
// loader, and load on an already loaded plugin succeeds again.
QDesignerCustomWidgetCollectionInterface *LoadPlugin()
{
    // Kept loaded for the whole run: the widgets' code lives in the plugin.
    static QPluginLoader loader(QStringLiteral(TESSERA_DESIGNER_PLUGIN));
    if (!loader.load()) {
        ADD_FAILURE() << loader.errorString().toStdString();
        return nullptr;
    }
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
}

TEST(DesignerPlugin, OffersTheWidgetsWithTheirHeadersAndStoredProperties)
{
    QDesignerCustomWidgetCollectionInterface *collection = LoadPlugin();
    ASSERT_NE(collection, nullptr);
    const QList<QDesignerCustomWidgetInterface *> offered = collection->customWidgets();
    // The count check guards the loop below, which pairs offered and expected entries by position.
    ASSERT_EQ(offered.size(), qsizetype(Widgets.size()));

    for (std::size_t i = 0; i < Widgets.size(); ++i) {
        const WidgetEntry &expected = Widgets[i];
        QDesignerCustomWidgetInterface *plugin = offered[qsizetype(i)];
        SCOPED_TRACE(expected.className);
        EXPECT_EQ(plugin->name().toStdString(), expected.className);
        EXPECT_EQ(plugin->includeFile().toStdString(), expected.includeFile);
        EXPECT_EQ(plugin->group().toStdString(), "Tessera");
        EXPECT_FALSE(plugin->isContainer());
        // domXml is the snippet Designer inserts into a form, so it must name the widget's class.
        EXPECT_TRUE(plugin->domXml().contains(plugin->name()));

        QWidget host;
        // The widget must be parented to host, so host's destructor deletes it at the end of each
        // pass.
        QWidget *widget = plugin->createWidget(&host);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parent(), &host);
        const QMetaObject *meta = widget->metaObject();
        EXPECT_STREQ(meta->className(), expected.className);
        for (const char *name : expected.storedProperties) {
            SCOPED_TRACE(name);
            const int index = meta->indexOfProperty(name);
            ASSERT_GE(index, 0);
            const QMetaProperty property = meta->property(index);
            // Writable, stored and designable together let Designer edit the property and write it
            // into the .ui file.
            EXPECT_TRUE(property.isWritable());
            EXPECT_TRUE(property.isStored());
            EXPECT_TRUE(property.isDesignable());
        }
    }
}

class DesignerFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loading through QPluginLoader first reports a plugin failure plainly. The QUiLoader then
        // searches only the plugin's own directory, so it builds this build's widgets.
        ASSERT_NE(LoadPlugin(), nullptr);
        loader.clearPluginPaths();
        loader.addPluginPath(QFileInfo(QStringLiteral(TESSERA_DESIGNER_PLUGIN)).absolutePath());
        QFile file(QStringLiteral(TESSERA_TEST_DATA "/designerform.ui"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The fixture owns the loaded form. load returns null on failure, and errorString then
        // says why.
        form.reset(loader.load(&file));
        ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    }

    // The widget of that name and class, or a failed assertion.
    QWidget *Child(const char *name, const char *className)
    {
        QWidget *child = form->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        if (child) {
            // Checks the class only when the child exists, so a missing name gives one failure
            // instead of a null dereference.
            EXPECT_STREQ(child->metaObject()->className(), className);
        }
        return child;
    }

    QUiLoader loader;
    std::unique_ptr<QWidget> form;
};

TEST_F(DesignerFormTest, LoaderKnowsTheWidgetsFromThePlugin)
{
    const QStringList available = loader.availableWidgets();
    for (const WidgetEntry &entry : Widgets)
        EXPECT_TRUE(available.contains(QString::fromLatin1(entry.className))) << entry.className;
}

TEST_F(DesignerFormTest, FormSetsTheStoredPropertiesOfEachWidget)
{
    QWidget *label = Child("ddlLink", "tessera::TDropDownLabel");
    QWidget *button = Child("pbRow", "tessera::TOxRndBtn");
    QWidget *panel = Child("OxQueryPanel1", "tessera::TOxQueryPanel");
    ASSERT_TRUE(label && button && panel);

    EXPECT_EQ(label->property("Items").toStringList(), QStringList({"all", "any"}));
    EXPECT_EQ(label->property("Values").toStringList(), QStringList({"and", "or"}));
    // DropDownType is read as an integer because the enum is stored by value.
    EXPECT_EQ(label->property("DropDownType").toInt(), 1); // ddtEdit
    EXPECT_FALSE(label->property("AutoSize").toBool());
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("_____"));

    EXPECT_EQ(button->property("Caption").toString(), QStringLiteral("2.1."));
    EXPECT_FALSE(button->property("Flat").toBool());
    EXPECT_FALSE(button->property("Rounded").toBool());
    EXPECT_EQ(button->property("Margin").toInt(), 7);

    EXPECT_EQ(panel->property("MainTableName").toString(), QStringLiteral("CUSTOMER"));
    EXPECT_EQ(panel->property("Description").toStringList(),
              QStringList({QStringLiteral("Customers of Müller")}));
    EXPECT_FALSE(panel->property("SaveTitles").toBool());
    EXPECT_EQ(panel->property("RowSpace").toInt(), 6);
    EXPECT_EQ(panel->property("TabSpace").toInt(), 24);
    // Left alone by the form: the panel's own defaults.
    EXPECT_EQ(panel->property("ElemSpace").toInt(), 5);
    // value(2) returns an empty string instead of failing when the list has fewer than three
    // entries.
    EXPECT_EQ(panel->property("Titles").toStringList().value(2), QStringLiteral("all"));

    const QMetaProperty options
        = panel->metaObject()->property(panel->metaObject()->indexOfProperty("Options"));
    // valueToKeys turns the flag value into its key names joined by '|', so the check names both
    // flags the form sets instead of a raw number.
    EXPECT_EQ(std::string(options.enumerator().valueToKeys(panel->property("Options").toInt())),
              "poRoundButtons|poNewJoinsStyle");
}

} // namespace
