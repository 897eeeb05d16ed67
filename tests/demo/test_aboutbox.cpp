/*
 * Checks the about box with gtest and QTest: its title, version and author texts, that each link
 * label hands its caption as a URL to the desktop services while the box stays open, and that
 * keyboard focus reaches the links and shows on them. Clicks go to UrlCatcher, which is registered
 * as the handler of the https and mailto schemes before the clicks and unregistered after them, so
 * no browser or mail program starts and the opened URLs can be compared.
 */
#include "aboutbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

// Takes the place of the browser and the mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // URLs in the order the handler received them, compared later with the captions in click
    // order.
    QList<QUrl> opened;

public Q_SLOTS:
    // The slot's name must match the "Open" string given to setUrlHandler, which calls it by name
    // with the URL.
    void Open(const QUrl &url) { opened.append(url); }
};

TEST(AboutBox, ShowsTitleVersionAndAuthors)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("lbTitle"))->text(),
              QStringLiteral("Tessera Bench"));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("lbVersion"))->text(),
              QStringLiteral("Version 1.2.1."));
    EXPECT_EQ(box.findChild<QLabel *>(QStringLiteral("lbAuthor1"))->text(),
              QStringLiteral("The Tessera developers"));
}

TEST(AboutBox, EachLinkOpensItsCaptionAndTheBoxStaysOpen)
{
    UrlCatcher catcher;
    // Both schemes go to the same catcher, so web and mail links land in one list in click order.
    for (const char *scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    TAboutBox box;
    box.show();
    // The box must be on screen before the mouse clicks can reach the labels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    const QStringList names { "lbWWW1", "lbEmail1", "lbWWW", "lbEMail" };
    QList<QUrl> expected;
    for (const QString &name : names) {
        auto *link = box.findChild<LinkLabel *>(name);
        ASSERT_NE(link, nullptr) << name.toStdString();
        QTest::mouseClick(link, Qt::LeftButton);
        // Built in the same order as the clicks, so the comparison below checks both which URLs
        // opened and their order.
        expected.append(QUrl(link->text()));
    }
    // The catcher is a local that dies with the test, so its registration is taken back here.
    for (const char *scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    EXPECT_EQ(catcher.opened, expected);
    // Index 1 is lbEmail1, the second label clicked; value() gives an empty URL if fewer were
    // opened, so the check fails rather than reading past the list.
    EXPECT_EQ(catcher.opened.value(1).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(catcher.opened.value(0).host(), QStringLiteral("tessera.example.org"));
    // Following a link must not close the box.
    EXPECT_TRUE(box.isVisible());

    QTest::mouseClick(box.findChild<QPushButton *>(QStringLiteral("pbOk")), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    // The OK button closes the box as accepted.
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// Tab reaches the links, and the one the keyboard is on shows a frame.
TEST(AboutBox, TheLinkWithTheFocusShowsIt)
{
    TAboutBox box;
    box.show();
    box.activateWindow();
    // Focus and key events only take effect in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto *link = box.findChild<LinkLabel *>(QStringLiteral("lbWWW1"));
    ASSERT_NE(link, nullptr);
    // Focus goes to OK first so the grab below shows the link without its focus frame.
    box.findChild<QPushButton *>(QStringLiteral("pbOk"))->setFocus();
    const QImage unfocused = link->grab().toImage();
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    // The focus frame changes the pixels, so the two grabs differ.
    EXPECT_NE(link->grab().toImage(), unfocused);

    // Tab goes through the four links and the button.
    QStringList reached;
    // Starting on lbWWW1, five Tabs visit the other four widgets once each and come back to
    // lbWWW1; sorting below drops the order and checks only which widgets were reached.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    reached.sort();
    EXPECT_EQ(reached, (QStringList { "lbEMail", "lbEmail1", "lbWWW", "lbWWW1", "pbOk" }));
}

} // namespace
} // namespace tessera::testing

#include "test_aboutbox.moc"
