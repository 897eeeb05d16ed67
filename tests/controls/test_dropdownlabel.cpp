#include <tessera/dropdownlabel.h>
#include <tessera/exceptions.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using tessera::TDropDownLabel;

namespace {

struct MenuSeen
{
    bool shown = false;
    QPoint pos;
    QStringList captions;
};

// Popup menus run their own modal loop: the pick is made from a timer that
// fires inside that loop. A negative index dismisses the menu with Escape.
// Whatever happens, no popup is left open to block the test.
std::shared_ptr<MenuSeen> PickInNextMenu(int index)
{
    auto seen = std::make_shared<MenuSeen>();
    QTimer::singleShot(0, [seen, index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            seen->shown = true;
            seen->pos = menu->pos();
            for (const QAction *action : menu->actions())
                seen->captions << action->text();
            if (index >= 0 && index < menu->actions().size()) {
                menu->setActiveAction(menu->actions().at(index));
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        }
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    return seen;
}

class DropDownLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(300, 100);
        other = new QLineEdit(host.get());
        other->setGeometry(200, 60, 80, 20);
        label = new TDropDownLabel(host.get());
        label->move(10, 20);
        QObject::connect(label, &TDropDownLabel::AfterDropUp, [this](TDropDownLabel *sender) {
            EXPECT_EQ(sender, label);
            ++dropUps;
        });
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    void ClickLabel() { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2)); }

    void Pick(int index)
    {
        auto seen = PickInNextMenu(index);
        ClickLabel();
        ASSERT_TRUE(seen->shown);
    }

    void ExpectState(const QString &caption, const QString &value, int itemIndex)
    {
        EXPECT_EQ(label->Caption(), caption);
        EXPECT_EQ(label->Value(), value);
        EXPECT_EQ(label->ItemIndex(), itemIndex);
    }

    void OpenEdit(const QString &caption)
    {
        label->SetDropDownType(tessera::ddtEdit);
        label->SetValue(caption);
        ClickLabel();
        ASSERT_TRUE(label->IsEditOpen());
    }

    std::unique_ptr<QWidget> host;
    QLineEdit *other = nullptr; // Owned by host.
    TDropDownLabel *label = nullptr; // Owned by host.
    int dropUps = 0;
};

TEST_F(DropDownLabelTest, new_label_shows_placeholder_and_stored_defaults)
{
    TDropDownLabel fresh;
    EXPECT_EQ(fresh.Caption(), "_____");
    EXPECT_EQ(fresh.Value(), "");
    EXPECT_EQ(fresh.ItemIndex(), -1);
    EXPECT_EQ(fresh.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(fresh.property("DropDownType").toInt(), 0);
    EXPECT_EQ(fresh.property("Items").toStringList(), QStringList());
    EXPECT_EQ(fresh.property("Values").toStringList(), QStringList());
    EXPECT_TRUE(fresh.property("AutoSize").toBool());
    EXPECT_EQ(fresh.size(), fresh.sizeHint());
    EXPECT_FALSE(fresh.IsEditOpen());
}

TEST_F(DropDownLabelTest, stored_drop_down_type_takes_its_number)
{
    ASSERT_TRUE(label->setProperty("DropDownType", 2));
    EXPECT_EQ(label->DropDownType(), tessera::ddtCustom);
    ASSERT_TRUE(label->setProperty("DropDownType", "ddtEdit"));
    EXPECT_EQ(label->DropDownType(), tessera::ddtEdit);
}

struct ListPickCase
{
    const char *name;
    QStringList items;
    QStringList values;
    int pick;
    QString caption;
    QString value;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ListPickCase &c, std::ostream *os)
{
    *os << c.name;
}

class DropDownLabelListPick : public DropDownLabelTest,
                              public ::testing::WithParamInterface<ListPickCase>
{
};

TEST_P(DropDownLabelListPick, pick_sets_caption_value_and_index_and_raises_after_drop_up)
{
    const ListPickCase &c = GetParam();
    label->SetItems(c.items);
    label->SetValues(c.values);
    auto seen = PickInNextMenu(c.pick);
    ClickLabel();
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->captions, c.items);
    EXPECT_EQ(seen->pos, label->mapToGlobal(QPoint(0, label->height())));
    ExpectState(c.caption, c.value, c.pick);
    EXPECT_EQ(dropUps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownLabelListPick,
    ::testing::Values(
        ListPickCase { "no_values_caption_is_the_value", { "all", "any" }, {}, 1, "any", "any" },
        ListPickCase { "values_shorter_than_items_past_the_end",
                       { "Cash", "Check" },
                       { "C" },
                       1,
                       "Check",
                       "Check" },
        ListPickCase {
            "values_shorter_than_items_within", { "Cash", "Check" }, { "C" }, 0, "Cash", "C" },
        ListPickCase {
            "blank_caption_shows_placeholder", { "   ", "x" }, { "v0", "v1" }, 0, "_____", "" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DropDownLabelTest, value_is_looked_up_in_values_only)
{
    label->SetItems({ "all", "any" });
    Pick(1);
    ExpectState("any", "any", 1);

    label->SetValue("all");
    ExpectState("_____", "", -1);
}

TEST_F(DropDownLabelTest, value_lookup_ignores_case_and_keeps_the_stored_entry)
{
    label->SetItems({ "American Express", "Cash" });
    label->SetValues({ "amex", "cash" });
    label->SetValue("AMEX");
    ExpectState("American Express", "amex", 0);
    EXPECT_EQ(dropUps, 0);
}

TEST_F(DropDownLabelTest, picking_the_current_item_again_still_raises_after_drop_up)
{
    label->SetItems({ "all", "any" });
    Pick(1);
    Pick(1);
    ExpectState("any", "any", 1);
    EXPECT_EQ(dropUps, 2);
}

TEST_F(DropDownLabelTest, dismissed_menu_changes_nothing)
{
    label->SetItems({ "all", "any" });
    Pick(0);
    Pick(-1);
    ExpectState("all", "all", 0);
    EXPECT_EQ(dropUps, 1);
}

TEST_F(DropDownLabelTest, empty_items_offer_nothing_to_pick)
{
    auto seen = PickInNextMenu(0);
    ClickLabel();
    QTest::qWait(0); // Lets the timer run even if no menu was shown.
    EXPECT_TRUE(seen->captions.isEmpty());
    ExpectState("_____", "", -1);
    EXPECT_EQ(dropUps, 0);
}

TEST_F(DropDownLabelTest, index_below_minus_one_on_a_list_label_fails_and_changes_nothing)
{
    label->SetItems({ "all", "any" });
    label->SetItemIndex(1);
    try {
        label->SetItemIndex(-2);
        FAIL() << "no exception";
    } catch (const tessera::Exception &error) {
        // The system's exception type, so that one catch serves every layer.
        EXPECT_NE(dynamic_cast<const tessera::EListError *>(&error), nullptr);
        EXPECT_STREQ(error.what(), "List index out of bounds (-2)");
    }
    ExpectState("any", "any", 1);
}

TEST_F(DropDownLabelTest, index_past_both_lists_keeps_the_caption_and_never_stores_the_placeholder)
{
    label->SetItems({ "all" });
    label->SetItemIndex(5);
    ExpectState("_____", "", 5);
    label->SetItemIndex(0);
    label->SetItemIndex(5);
    ExpectState("all", "all", 5);
}

class DropDownLabelNonList : public DropDownLabelTest,
                             public ::testing::WithParamInterface<TDropDownLabel::TDropDownType>
{
};

TEST_P(DropDownLabelNonList, item_index_is_only_remembered_except_minus_one)
{
    label->SetDropDownType(GetParam());
    label->SetItems({ "a", "b", "c", "d" });
    label->SetValues({ "1", "2", "3", "4" });
    label->SetValue("typed");
    ExpectState("typed", "typed", -1);

    label->SetItemIndex(3);
    ExpectState("typed", "typed", 3);

    label->SetItemIndex(-1);
    ExpectState("_____", "", -1);

    label->SetValue("again");
    label->SetValue("");
    ExpectState("_____", "", -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DropDownLabelNonList,
                         ::testing::Values(tessera::ddtEdit, tessera::ddtCustom));

TEST_F(DropDownLabelTest, custom_label_raises_click_then_custom_drop_down)
{
    QStringList events;
    label->SetDropDownType(tessera::ddtCustom);
    QObject::connect(label, &TDropDownLabel::OnClick, [&](TDropDownLabel *) { events << "click"; });
    QObject::connect(label, &TDropDownLabel::OnCustomDropDown, [&](TDropDownLabel *sender) {
        EXPECT_EQ(sender, label);
        events << "custom";
    });
    ClickLabel();
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(events, QStringList({ "click", "custom" }));
    EXPECT_FALSE(label->IsEditOpen());
}

TEST_F(DropDownLabelTest, edit_box_opens_over_the_label_without_border)
{
    OpenEdit("Smith");
    QLineEdit *edit = label->EditBox();
    EXPECT_EQ(edit->parentWidget(), host.get());
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->geometry(),
              QRect(label->pos(), QSize(label->width(), QFontMetrics(label->font()).height())));
    EXPECT_EQ(edit->text(), "Smith");
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DropDownLabelTest, edit_box_on_a_placeholder_opens_empty)
{
    OpenEdit("");
    EXPECT_EQ(label->EditBox()->text(), "");
}

struct EditCommitCase
{
    const char *name;
    QString typed;
    QString caption;
    QString value;
};

void PrintTo(const EditCommitCase &c, std::ostream *os)
{
    *os << c.name;
}

class DropDownLabelEditCommit : public DropDownLabelTest,
                                public ::testing::WithParamInterface<EditCommitCase>
{
};

TEST_P(DropDownLabelEditCommit, enter_commits_the_typed_text)
{
    const EditCommitCase &c = GetParam();
    OpenEdit("old");
    label->EditBox()->clear();
    QTest::keyClicks(label->EditBox(), c.typed);
    QTest::keyClick(label->EditBox(), Qt::Key_Return);
    EXPECT_FALSE(label->IsEditOpen());
    ExpectState(c.caption, c.value, -1);
    EXPECT_EQ(dropUps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownLabelEditCommit,
    ::testing::Values(EditCommitCase { "blanks_only", "   ", "_____", "" },
                      EditCommitCase { "two_words", "New York", "New York", "New York" },
                      EditCommitCase { "outer_blanks_kept", " a b ", " a b ", " a b " },
                      EditCommitCase { "unchanged_text", "old", "old", "old" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DropDownLabelTest, enter_on_the_keypad_also_commits)
{
    OpenEdit("");
    QTest::keyClicks(label->EditBox(), "x");
    QTest::keyClick(label->EditBox(), Qt::Key_Enter, Qt::KeypadModifier);
    ExpectState("x", "x", -1);
    EXPECT_EQ(dropUps, 1);
}

enum class CancelBy { Escape, FocusLoss, ClickOnBackground };

class DropDownLabelEditCancel : public DropDownLabelTest,
                                public ::testing::WithParamInterface<CancelBy>
{
};

TEST_P(DropDownLabelEditCancel, cancel_changes_nothing_and_raises_nothing)
{
    OpenEdit("Smith");
    QTest::keyClicks(label->EditBox(), "zzz");
    if (GetParam() == CancelBy::Escape)
        QTest::keyClick(label->EditBox(), Qt::Key_Escape);
    else if (GetParam() == CancelBy::FocusLoss)
        other->setFocus(Qt::MouseFocusReason);
    else
        QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(150, 90));
    EXPECT_FALSE(label->IsEditOpen());
    ExpectState("Smith", "Smith", -1);
    EXPECT_EQ(dropUps, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, DropDownLabelEditCancel,
                         ::testing::Values(CancelBy::Escape, CancelBy::FocusLoss,
                                           CancelBy::ClickOnBackground),
                         [](const auto &info) {
                             switch (info.param) {
                             case CancelBy::Escape:
                                 return "escape";
                             case CancelBy::FocusLoss:
                                 return "focus_loss";
                             case CancelBy::ClickOnBackground:
                                 break;
                             }
                             return "click_on_background";
                         });

TEST_F(DropDownLabelTest, edit_box_widens_before_each_key_and_never_shrinks)
{
    OpenEdit("");
    QLineEdit *edit = label->EditBox();
    const QFontMetrics metrics(label->font());
    const auto widthFor
        = [&](const QString &before) { return metrics.horizontalAdvance(before + "A") + 8; };
    const int start = edit->width();
    ASSERT_LT(start, widthFor("abcdefghi"));

    QTest::keyClicks(edit, "abcdefghij");
    // Measured before the last key went in.
    EXPECT_EQ(edit->width(), widthFor("abcdefghi"));

    // Every key counts, the first Backspace measuring the full text.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "abcd");
    EXPECT_EQ(edit->width(), widthFor("abcdefghij"));

    QTest::keyClicks(edit, "efghijklmn");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->width(), widthFor("abcdefghijklmn"));
}

TEST_F(DropDownLabelTest, destroying_the_label_takes_its_open_edit_box_along)
{
    OpenEdit("Smith");
    QPointer<QLineEdit> edit = label->EditBox();
    ASSERT_EQ(edit->parentWidget(), host.get());
    std::unique_ptr<TDropDownLabel> owned(label);
    label = nullptr;
    owned.reset();
    EXPECT_TRUE(edit.isNull());
}

TEST_F(DropDownLabelTest, caption_is_shown_as_typed_never_as_markup)
{
    label->SetDropDownType(tessera::ddtEdit);
    label->SetValue("<b>a</b>");
    EXPECT_EQ(label->width(), QFontMetrics(label->font()).horizontalAdvance("<b>a</b>"));
}

TEST_F(DropDownLabelTest, label_resizes_to_its_caption_and_font)
{
    label->SetCaption("a much longer caption");
    EXPECT_EQ(label->size(), label->sizeHint());
    const int narrow = label->width();
    QFont bigger = label->font();
    bigger.setPointSize(bigger.pointSize() * 2);
    label->setFont(bigger);
    EXPECT_GT(label->width(), narrow);
    EXPECT_EQ(label->size(), label->sizeHint());
}

} // namespace

namespace {

TEST_F(DropDownLabelTest, keys_drop_the_focused_label_down_as_a_click_does)
{
    EXPECT_EQ(label->focusPolicy(), Qt::TabFocus);
    label->SetDropDownType(tessera::ddtEdit);
    label->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(label->hasFocus());
    QTest::keyClick(label, Qt::Key_Return);
    ASSERT_TRUE(label->IsEditOpen());
    label->EditBox()->setText("typed");
    QTest::keyClick(label->EditBox(), Qt::Key_Return);
    EXPECT_EQ(label->Value(), "typed");
    EXPECT_EQ(dropUps, 1);
    // The focus comes back to the label, for the next key.
    EXPECT_TRUE(label->hasFocus());
    QTest::keyClick(label, Qt::Key_Space);
    ASSERT_TRUE(label->IsEditOpen());
    QTest::keyClick(label->EditBox(), Qt::Key_Escape);
    EXPECT_TRUE(label->hasFocus());
    EXPECT_EQ(label->Value(), "typed");

    // Opened by the mouse, the box leaves the focus to whatever the user picks next.
    label->clearFocus();
    ClickLabel();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(label->IsEditOpen());
    EXPECT_TRUE(other->hasFocus());

    label->SetDropDownType(tessera::ddtList);
    label->SetItems({ "all", "any" });
    label->setFocus(Qt::TabFocusReason);
    auto seen = PickInNextMenu(1);
    QTest::keyClick(label, Qt::Key_Space);
    ASSERT_TRUE(seen->shown);
    ExpectState("any", "any", 1);
    EXPECT_EQ(dropUps, 2);
}

TEST_F(DropDownLabelTest, focus_frame_and_error_mark_are_drawn_inside_the_label)
{
    label->SetCaption("Company");
    const QSize size = label->size();
    const auto render = [this] {
        QImage image(label->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const auto edgeCount = [](const QImage &image, const QColor &color) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixelColor(x, 0) == color) + (image.pixelColor(x, image.height() - 1) == color);
        return n;
    };
    const QColor highlight = label->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor red(220, 0, 0);
    EXPECT_EQ(edgeCount(render(), highlight), 0);
    label->setFocus(Qt::TabFocusReason);
    EXPECT_GT(edgeCount(render(), highlight), label->width() / 2); // dotted
    label->clearFocus();

    label->SetErrorMark("'ten' is not a valid number");
    EXPECT_EQ(label->toolTip(), "'ten' is not a valid number");
    EXPECT_EQ(edgeCount(render(), red), 2 * label->width());
    EXPECT_EQ(label->size(), size);
    label->SetErrorMark(QString());
    EXPECT_EQ(edgeCount(render(), red), 0);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

} // namespace
