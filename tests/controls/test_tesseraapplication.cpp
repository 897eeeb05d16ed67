#include <tessera/tesseraapplication.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using tessera::TesseraApplication;

namespace {

// Shaped like the toolkit's own exceptions: a fixed message on std::exception.
class ToolkitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A widget whose mouse handler fails the way a command does, and whose key
// handler shows that the program carries on.
class FailingWidget : public QWidget
{
public:
    std::function<void()> Fail;
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        ++presses;
        Fail();
    }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

struct BoxSeen
{
    int boxes = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The message box is modal: it is read and closed from a timer that runs in
// its loop. Polls a little in case the box is not up yet when the timer fires.
void CloseNextMessageBox(std::shared_ptr<BoxSeen> seen, int triesLeft = 50)
{
    QTimer::singleShot(10, [seen, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                CloseNextMessageBox(seen, triesLeft - 1);
            return;
        }
        ++seen->boxes;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        box->accept();
    });
}

struct ThrowCase
{
    const char *name;
    std::function<void()> fail;
    QString message;
};

void PrintTo(const ThrowCase &c, std::ostream *os)
{
    *os << c.name;
}

class TesseraApplicationTest : public ::testing::TestWithParam<ThrowCase>
{
};

TEST_P(TesseraApplicationTest, message_of_a_failed_handler_reaches_a_box_and_the_program_goes_on)
{
    FailingWidget widget;
    widget.Fail = GetParam().fail;
    widget.resize(100, 50);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));

    auto seen = std::make_shared<BoxSeen>();
    CloseNextMessageBox(seen);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(10, 10));

    EXPECT_EQ(widget.presses, 1);
    EXPECT_EQ(seen->boxes, 1);
    EXPECT_EQ(seen->title, "Tessera Bench");
    EXPECT_EQ(seen->text, GetParam().message);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QTest::keyClick(&widget, Qt::Key_X);
    EXPECT_EQ(widget.keys, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, TesseraApplicationTest,
    ::testing::Values(ThrowCase { "toolkit_error",
                                  [] { throw ToolkitError("Cann't find path between tabels"); },
                                  "Cann't find path between tabels" },
                      ThrowCase { "standard_exception",
                                  [] { throw std::out_of_range("List index out of bounds (7)"); },
                                  "List index out of bounds (7)" },
                      ThrowCase { "not_an_exception_class", [] { throw 42; }, "Unknown error" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TesseraApplicationDirect, show_exception_is_not_stacked_while_a_box_is_open)
{
    auto *app = qobject_cast<TesseraApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    auto seen = std::make_shared<BoxSeen>();
    // The first box triggers a second report from inside its own loop.
    QTimer::singleShot(0, [app] { app->ShowException("second"); });
    CloseNextMessageBox(seen);
    app->ShowException("first");
    EXPECT_EQ(seen->boxes, 1);
    EXPECT_EQ(seen->text, "first");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TesseraApplication app(argc, argv);
    TesseraApplication::setApplicationDisplayName("Tessera Bench");
    return RUN_ALL_TESTS();
}
