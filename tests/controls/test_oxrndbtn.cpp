/*
 * Tests TOxRndBtn with GoogleTest and QTest against a real, shown and active host window. The
 * fixture puts one button at (20,30) in a 200x100 host, gives it fixed face and caption colours,
 * counts its OnClick signals and parks the pointer away from it. Rendering tests paint the button
 * alone onto an image prefilled with a background colour, so exact pixel checks can tell outline,
 * face, caption, focus ring and untouched pixels apart. Parameterised suites cover the outline
 * split, mouse gestures, hover, accelerators and device pixel ratios, and each PrintTo overload
 * gives a case a readable name in failure output.
 */
#include <tessera/oxrndbtn.h>

#include <QImage>
#include <QtMath>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using tessera::TOxRndBtn;

// Readable colours in failure messages.
void PrintTo(const QColor &color, std::ostream *os)
{
    *os << color.name().toStdString();
}

namespace {

// Set as the palette's Button role in SetUp, and expected wherever only the face shows; every
// colour here is compared exactly with QImage::pixelColor.
const QColor Face(212, 208, 200);
const QColor CaptionColor(0, 0, 200);
// Filled into each image before rendering, so a pixel still of this colour is one the button left
// unpainted.
const QColor Background(255, 0, 255);
// The fixture never puts this colour in the palette, yet the idle flat outline is expected in it,
// so the button must choose it by itself.
const QColor Gray(128, 128, 128);
// Light and Dark are the two hot or raised outline colours, swapped between the up and down
// pictures.
const QColor Light(Qt::white);
const QColor Dark(Qt::black);

class OxRndBtnTest : public ::testing::Test
{
protected:
    // Runs before every test, so each test starts with a fresh host, a fresh button and clicks at
    // zero.
    void SetUp() override
    {
        // The host is the only owner: when it is destroyed at the end of the test, it takes the
        // child button with it.
        host = std::make_unique<QWidget>();
        host->resize(200, 100);
        button = new TOxRndBtn(host.get());
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, Face);
        palette.setColor(QPalette::ButtonText, CaptionColor);
        button->setPalette(palette);
        button->move(20, 30);
        // Every test that counts clicks reads this counter, and the sender check catches a signal
        // carrying the wrong button.
        QObject::connect(button, &TOxRndBtn::OnClick, [this](TOxRndBtn *sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        host->show();
        host->activateWindow();
        // Key, accelerator and focus tests need an active window, so setup stops here rather than
        // let them fail later for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // The window hands its first Tab stop the focus; the pictures below
        // are of a button without it.
        button->clearFocus();
        // Every test starts with the pointer away from the button. The window
        // may have appeared under the pointer left by the previous test; Qt
        // drops a move to where the pointer already is, and reports a leave
        // only after a move that reached the button.
        QTest::mouseMove(host.get(), QPoint(190, 90));
        QTest::mouseMove(button, QPoint(5, 5));
        QTest::mouseMove(host.get(), QPoint(190, 90));
        // Guards the rendering tests, which expect the cold picture drawn without hover.
        ASSERT_FALSE(button->MouseInControl());
    }

    // The parent's background is left out, so pixels the button does not
    // paint keep the background colour.
    QImage Render() const
    {
        // Same size as the button at a device pixel ratio of 1, so image pixel (x,y) is widget
        // pixel (x,y).
        QImage image(button->size(), QImage::Format_RGB32);
        image.fill(Background);
        // The flags leave out DrawWindowBackground, so only what the button itself paints
        // overwrites the fill.
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Moves away first: the pointer of the previous test may already be there.
    void Hover()
    {
        QTest::mouseMove(host.get(), QPoint(190, 90));
        // (5,5) lies inside the default 25x18 button.
        QTest::mouseMove(button, QPoint(5, 5));
    }

    // 20 pixels past the bottom-right corner in button coordinates, e.g. (45,38) for a 25x18
    // button, so it is outside at any size a test sets.
    QPoint Outside() const { return QPoint(button->width() + 20, button->height() + 20); }

    std::unique_ptr<QWidget> host;
    TOxRndBtn *button = nullptr; // Owned by host.
    // Incremented by the OnClick connection made in SetUp.
    int clicks = 0;
};

TEST_F(OxRndBtnTest, new_button_defaults)
{
    // Built without a parent and never shown, so the fixture's palette, position and pointer moves
    // do not affect it.
    TOxRndBtn fresh;
    EXPECT_EQ(fresh.geometry(), QRect(0, 0, 25, 18));
    EXPECT_EQ(fresh.Caption(), "");
    EXPECT_TRUE(fresh.Flat());
    EXPECT_TRUE(fresh.Rounded());
    EXPECT_EQ(fresh.Margin(), -1);
    EXPECT_TRUE(fresh.ParentFont());
    EXPECT_TRUE(fresh.ParentShowHint());
    EXPECT_TRUE(fresh.isEnabled());
    EXPECT_EQ(fresh.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(fresh.State(), TOxRndBtn::Raised);
    EXPECT_FALSE(fresh.Dragging());
    EXPECT_FALSE(fresh.MouseInControl());
    EXPECT_TRUE(fresh.IsOpaque());
    // Each name must be a registered Qt property, or property() returns an invalid QVariant.
    for (const char *name : { "Caption", "Enabled", "Flat", "Rounded", "Font", "Margin",
                              "ParentFont", "ParentShowHint", "ShowHint", "Visible" })
        EXPECT_TRUE(fresh.property(name).isValid()) << name;
    // Margin reads back the same -1 through the property system as through its getter.
    EXPECT_EQ(fresh.property("Margin").toInt(), -1);
}

TEST_F(OxRndBtnTest, new_button_paints_a_face_pill_with_a_gray_outline)
{
    const QImage image = Render();
    const int w = button->width();
    const int h = button->height();
    // The centre is face and the midpoint of each edge is outline, which fixes a one-pixel outline
    // on every side.
    EXPECT_EQ(image.pixelColor(w / 2, h / 2), Face);
    EXPECT_EQ(image.pixelColor(w / 2, 0), Gray);
    EXPECT_EQ(image.pixelColor(w / 2, h - 1), Gray);
    EXPECT_EQ(image.pixelColor(0, h / 2), Gray);
    EXPECT_EQ(image.pixelColor(w - 1, h / 2), Gray);
    // A pill leaves its corners to the parent.
    EXPECT_EQ(image.pixelColor(0, 0), Background);
    EXPECT_EQ(image.pixelColor(w - 1, h - 1), Background);
}

TEST_F(OxRndBtnTest, square_face_fills_its_corners)
{
    // With rounding off, the corners that a pill leaves to the background become outline.
    button->SetRounded(false);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(0, 0), Gray);
    EXPECT_EQ(image.pixelColor(button->width() - 1, button->height() - 1), Gray);
}

// a and b are the first column and row where a hot outline pixel takes the second colour: 3 and 4
// for the pill, 1 and 1 for the square face.
struct OutlineCase
{
    const char *name;
    bool rounded;
    bool pressed;
    int a;
    int b;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutlineCase &c, std::ostream *os)
{
    *os << c.name;
}

class OxRndBtnOutline : public OxRndBtnTest, public ::testing::WithParamInterface<OutlineCase>
{
};

// The gray outline of the idle flat button gives the outline's pixels; the
// hot button must show on each of them: the second colour where x >= a and
// y >= b, otherwise the first colour except on the last column and row, which
// only the face covers.
TEST_P(OxRndBtnOutline, hot_outline_is_split_by_the_shifted_clip)
{
    const OutlineCase &c = GetParam();
    button->SetRounded(c.rounded);
    // Rendered before hovering, so the gray pixels of this idle picture mark exactly where the
    // outline lies.
    const QImage idle = Render();

    Hover();
    // Only a hot button shows the split outline; Hover makes the default flat, enabled button hot.
    ASSERT_TRUE(button->MouseInControl());
    if (c.pressed) {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(button->State(), TOxRndBtn::Sunken);
    }
    const QImage hot = Render();
    // Released before any check may stop the test, so no press outlives it.
    if (c.pressed)
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Raised hot uses light on the top-left part and dark on the bottom-right part; pressing swaps
    // the two.
    const QColor first = c.pressed ? Dark : Light;
    const QColor second = c.pressed ? Light : Dark;
    const int w = button->width();
    const int h = button->height();

    int outlinePixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QColor expected = idle.pixelColor(x, y);
            if (expected == Gray) {
                ++outlinePixels;
                // Example square_up (a=b=1) on a 25x18 button: (0,0) has x<1, so it takes Light;
                // (24,0) has y<1 and x>23, so it takes Face; (24,9) takes Dark.
                if (x >= c.a && y >= c.b)
                    expected = second;
                else if (x <= w - 2 && y <= h - 2)
                    expected = first;
                else
                    expected = Face;
            }
            // ASSERT stops at the first wrong pixel instead of reporting hundreds of them.
            ASSERT_EQ(hot.pixelColor(x, y), expected) << "at " << x << "," << y;
        }
    }
    // Keeps the loop from passing on an outline that is almost missing: a 25x18 button needs more
    // than 2*(43)-30 = 56 gray pixels.
    EXPECT_GT(outlinePixels, 2 * (w + h) - 30);
    // The edges a person looks at.
    EXPECT_EQ(hot.pixelColor(w / 2, 0), first);
    EXPECT_EQ(hot.pixelColor(w / 2, h - 1), second);
    EXPECT_EQ(hot.pixelColor(0, h / 2), first);
    EXPECT_EQ(hot.pixelColor(w - 1, h / 2), second);
}

// The lambda names each instance after its case, e.g.
// Faces/OxRndBtnOutline.hot_outline_is_split_by_the_shifted_clip/rounded_up.
INSTANTIATE_TEST_SUITE_P(Faces, OxRndBtnOutline,
                         ::testing::Values(OutlineCase { "rounded_up", true, false, 3, 4 },
                                           OutlineCase { "rounded_down", true, true, 3, 4 },
                                           OutlineCase { "square_up", false, false, 1, 1 },
                                           OutlineCase { "square_down", false, true, 1, 1 }),
                         [](const auto &info) { return std::string(info.param.name); });

// A non-flat button draws raised edges at rest: light on top, dark at the bottom, without being
// hot.
TEST_F(OxRndBtnTest, non_flat_button_is_raised_without_hover)
{
    button->SetFlat(false);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(button->width() / 2, 0), Light);
    EXPECT_EQ(image.pixelColor(button->width() / 2, button->height() - 1), Dark);
    EXPECT_FALSE(button->MouseInControl());
}

// 41 pixels wide so the two digits sit well inside the outline.
TEST_F(OxRndBtnTest, caption_moves_one_pixel_right_and_down_while_pressed)
{
    button->resize(41, 18);
    button->SetCaption("12");
    const QImage up = Render();
    // Pressed without hovering first; the press alone makes the button Sunken.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage down = Render();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));

    // Well inside the outline only the face and the caption show.
    int captionPixels = 0;
    // Scans x 6..33 and y 3..13, so the shifted reads at x+1 <= 34 and y+1 <= 14 stay inside the
    // outline of the 41x18 button.
    for (int y = 3; y <= 13; ++y) {
        for (int x = 6; x <= 33; ++x) {
            if (up.pixelColor(x, y) != Face)
                ++captionPixels;
            // Every pixel of the up picture must reappear one pixel right and one down in the down
            // picture, so the caption moves by exactly (1,1) and the face around it does not
            // change.
            ASSERT_EQ(down.pixelColor(x + 1, y + 1), up.pixelColor(x, y)) << x << "," << y;
        }
    }
    // Makes sure the scanned area held the caption and not just face.
    EXPECT_GT(captionPixels, 10);
}

TEST_F(OxRndBtnTest, caption_is_centred_by_its_measured_width)
{
    button->resize(61, 18);
    button->SetCaption("WWW");
    const QImage image = Render();
    int left = button->width();
    int right = -1;
    // Skips two rows and three columns at each edge to stay clear of the outline and the pill
    // ends.
    for (int y = 2; y < button->height() - 2; ++y) {
        for (int x = 3; x < button->width() - 3; ++x) {
            if (image.pixelColor(x, y) != Face) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    // Centre shifted one pixel right, within a pixel of glyph bearings.
    EXPECT_NEAR((left + right + 1) / 2.0, button->width() / 2.0 + 1, 1.5);
}

class OxRndBtnRowCaption : public OxRndBtnTest, public ::testing::WithParamInterface<const char *>
{
};

// A row button of the query panel is only a line high and its caption's width
// plus 8 wide, so the pill's ends crowd the caption: it must sit in the middle
// of the face, clear of the outline.
TEST_P(OxRndBtnRowCaption, row_number_stands_clear_of_the_outline)
{
    // The parameters are ASCII row numbers, so Latin-1 conversion keeps them as they are.
    const QString caption = QString::fromLatin1(GetParam());
    const QFontMetrics metrics(button->font());
    // Sized from the font: e.g. an advance of 10 and a height of 16 give a 18x17 button.
    button->resize(metrics.horizontalAdvance(caption) + 8, metrics.height() + 1);
    button->SetCaption(caption);
    const QImage image = Render();
    const int w = image.width();
    const int h = image.height();
    // Anything other than face, outline or background is caption ink, including antialiased edge
    // pixels.
    const auto isCaption = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c != Face && c != Gray && c != Background;
    };

    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!isCaption(x, y))
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Checks the 3x3 neighbourhood of each ink pixel, clipped to the image, so no ink
            // pixel is adjacent to an outline pixel, diagonals included.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (image.rect().contains(x + dx, y + dy)) {
                        ASSERT_NE(image.pixelColor(x + dx, y + dy), Gray)
                            << "caption pixel " << x << "," << y << " touches the outline";
                    }
                }
            }
        }
    }
    ASSERT_LE(top, bottom);
    // Face rows between the outline and the caption, above and below.
    EXPECT_LE(std::abs((top - 1) - (h - 2 - bottom)), 1) << "caption rows " << top << "-" << bottom;
}

// Test names cannot hold dots, so "2.1." becomes "n2_1_".
INSTANTIATE_TEST_SUITE_P(Numbers, OxRndBtnRowCaption,
                         ::testing::Values("1.", "2.1.", "10.", "3.12.4."),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "n" + name;
                         });

TEST_F(OxRndBtnTest, margin_ignores_values_below_minus_one_and_never_moves_the_caption)
{
    button->SetCaption("1");
    const QImage before = Render();
    // -2 is not stored: Margin still reads -1 afterwards.
    button->SetMargin(-2);
    EXPECT_EQ(button->Margin(), -1);
    button->SetMargin(7);
    EXPECT_EQ(button->Margin(), 7);
    // QImage equality compares every pixel, so a margin of 7 must leave the picture unchanged.
    EXPECT_EQ(Render(), before);
}

TEST_F(OxRndBtnTest, disabled_button_paints_like_an_enabled_one)
{
    button->SetCaption("1.");
    // A style would gray a disabled caption; this button must not.
    QPalette palette = button->palette();
    // Disabled colours that differ from the active ones, so any painting taken from the Disabled
    // group would change the picture.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Gray);
    palette.setColor(QPalette::Disabled, QPalette::Button, Background);
    button->setPalette(palette);
    const QImage enabled = Render();
    button->setEnabled(false);
    EXPECT_EQ(Render(), enabled);
}

TEST_F(OxRndBtnTest, flat_setter_moves_the_opaque_mark)
{
    // A fresh button reports both Flat and IsOpaque; here the mark follows each setter call, and
    // repeating SetFlat(true) keeps it cleared.
    button->SetFlat(false);
    EXPECT_TRUE(button->IsOpaque());
    button->SetFlat(true);
    EXPECT_FALSE(button->IsOpaque());
    button->SetFlat(true);
    EXPECT_FALSE(button->IsOpaque());
    button->SetFlat(false);
    EXPECT_TRUE(button->IsOpaque());
}

// One mouse gesture: the button state expected after each step, then the clicks.
struct Step
{
    // state is the button state expected right after this step.
    enum Kind { Press, Move, Release } kind;
    QPoint pos; // (-1, -1) stands for a point well outside the button.
    // Left by default; only the right-button case overrides it.
    Qt::MouseButton mouseButton = Qt::LeftButton;
    TOxRndBtn::ButtonState state = TOxRndBtn::Raised;
};

// clicks is the total number of OnClick signals expected after all steps.
struct GestureCase
{
    const char *name;
    std::vector<Step> steps;
    int clicks;
};

void PrintTo(const GestureCase &c, std::ostream *os)
{
    *os << c.name;
}

class OxRndBtnGesture : public OxRndBtnTest, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(OxRndBtnGesture, tracks_the_mouse_and_clicks_on_release_inside)
{
    const GestureCase &c = GetParam();
    int stepNo = 0;
    for (const Step &step : c.steps) {
        // The Out sentinel becomes Outside() here, because it depends on the button's size at run
        // time.
        const QPoint pos = step.pos == QPoint(-1, -1) ? Outside() : step.pos;
        switch (step.kind) {
        case Step::Press:
            QTest::mousePress(button, step.mouseButton, {}, pos);
            break;
        case Step::Move:
            QTest::mouseMove(button, pos);
            break;
        case Step::Release:
            QTest::mouseRelease(button, step.mouseButton, {}, pos);
            // Whatever the gesture, a release of the button in use ends dragging.
            EXPECT_FALSE(button->Dragging());
            break;
        }
        EXPECT_EQ(button->State(), step.state) << "after step " << stepNo;
        ++stepNo;
    }
    EXPECT_EQ(clicks, c.clicks);
}

// In is (5,5), inside the 25x18 button; Out is the (-1,-1) sentinel that Step::pos documents.
const QPoint In(5, 5);
const QPoint Out(-1, -1);

// On the default 25x18 button, (5,18) has y equal to the height and still keeps the press and
// clicks, while (25,5) has x equal to the width and counts as outside; a right press never sinks
// the button.
INSTANTIATE_TEST_SUITE_P(
    Gestures, OxRndBtnGesture,
    ::testing::Values(
        GestureCase { "press_release_inside",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Release, In, Qt::LeftButton, TOxRndBtn::Raised } },
                      1 },
        GestureCase { "drag_out_and_back_in",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Move, Out, Qt::LeftButton, TOxRndBtn::Raised },
                        { Step::Move, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Release, In, Qt::LeftButton, TOxRndBtn::Raised } },
                      1 },
        GestureCase { "release_outside",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Move, Out, Qt::LeftButton, TOxRndBtn::Raised },
                        { Step::Release, Out, Qt::LeftButton, TOxRndBtn::Raised } },
                      0 },
        GestureCase { "release_outside_without_a_move",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Release, Out, Qt::LeftButton, TOxRndBtn::Raised } },
                      0 },
        GestureCase { "bottom_edge_counts_as_inside",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Move, QPoint(5, 18), Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Release, QPoint(5, 18), Qt::LeftButton, TOxRndBtn::Raised } },
                      1 },
        GestureCase { "right_edge_is_outside",
                      { { Step::Press, In, Qt::LeftButton, TOxRndBtn::Sunken },
                        { Step::Move, QPoint(25, 5), Qt::LeftButton, TOxRndBtn::Raised },
                        { Step::Release, QPoint(25, 5), Qt::LeftButton, TOxRndBtn::Raised } },
                      0 },
        GestureCase { "right_button_is_ignored",
                      { { Step::Press, In, Qt::RightButton, TOxRndBtn::Raised },
                        { Step::Release, In, Qt::RightButton, TOxRndBtn::Raised } },
                      0 }),
    [](const auto &info) { return std::string(info.param.name); });

// OnMouseDown must see the button still Raised and OnMouseUp must see it still dragging, so both
// signals are emitted before the button updates its own state.
TEST_F(OxRndBtnTest, mouse_events_are_raised_before_the_button_reacts)
{
    std::vector<TOxRndBtn::ButtonState> seenOnDown;
    QObject::connect(
        button, &TOxRndBtn::OnMouseDown,
        [&](TOxRndBtn *, Qt::MouseButton mouseButton, Qt::KeyboardModifiers, int x, int y) {
            EXPECT_EQ(mouseButton, Qt::LeftButton);
            EXPECT_EQ(QPoint(x, y), In);
            // Records the state at signal time; exactly one Raised entry is expected.
            seenOnDown.push_back(button->State());
        });
    bool upSeenWhileDragging = false;
    QObject::connect(button, &TOxRndBtn::OnMouseUp,
                     [&](TOxRndBtn *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                         upSeenWhileDragging = button->Dragging();
                     });
    // One press and one release at In, which also produces the single OnClick counted by the
    // fixture.
    QTest::mouseClick(button, Qt::LeftButton, {}, In);
    EXPECT_EQ(seenOnDown, std::vector<TOxRndBtn::ButtonState>({ TOxRndBtn::Raised }));
    EXPECT_TRUE(upSeenWhileDragging);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OxRndBtnTest, double_click_raises_dbl_click)
{
    int doubleClicks = 0;
    QObject::connect(button, &TOxRndBtn::OnDblClick, [&](TOxRndBtn *) { ++doubleClicks; });
    // Expects exactly one OnDblClick and the button Raised again afterwards.
    QTest::mouseDClick(button, Qt::LeftButton, {}, In);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(button->State(), TOxRndBtn::Raised);
}

TEST_F(OxRndBtnTest, click_handler_may_destroy_the_button)
{
    // Owned by the unique_ptr and parented to the host; deleting it removes it from the host's
    // children, so the host does not delete it a second time.
    std::unique_ptr<TOxRndBtn> owned(new TOxRndBtn(host.get()));
    // Placed at x 100 so it does not overlap the fixture's button at (20,30).
    owned->move(100, 30);
    owned->show();
    QPointer<TOxRndBtn> watch = owned.get();
    // The handler deletes the button while its click is being handled, so the click path must not
    // touch the button after emitting OnClick.
    QObject::connect(owned.get(), &TOxRndBtn::OnClick, [&](TOxRndBtn *) { owned.reset(); });
    // Clicks through the QPointer, which becomes null once the button is deleted.
    QTest::mouseClick(watch, Qt::LeftButton, {}, In);
    EXPECT_TRUE(watch.isNull());
}

// hotOver is the MouseInControl value expected while the pointer is over the button.
struct HoverCase
{
    const char *name;
    bool flat;
    bool enabled;
    bool hotOver;
};

void PrintTo(const HoverCase &c, std::ostream *os)
{
    *os << c.name;
}

class OxRndBtnHover : public OxRndBtnTest, public ::testing::WithParamInterface<HoverCase>
{
};

TEST_P(OxRndBtnHover, only_a_flat_enabled_button_turns_hot)
{
    const HoverCase &c = GetParam();
    button->SetFlat(c.flat);
    button->setEnabled(c.enabled);
    Hover();
    EXPECT_EQ(button->MouseInControl(), c.hotOver);
    // Leaving always makes the button cold again, whichever case made it hot.
    QTest::mouseMove(host.get(), QPoint(190, 90));
    EXPECT_FALSE(button->MouseInControl());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OxRndBtnHover,
                         ::testing::Values(HoverCase { "flat", true, true, true },
                                           HoverCase { "not_flat", false, true, false },
                                           HoverCase { "flat_disabled", true, false, false }),
                         [](const auto &info) { return std::string(info.param.name); });

// While a press is held, the button stays hot even with the pointer outside; releasing outside
// makes it cold, and a later move back in plus a click makes it hot again.
TEST_F(OxRndBtnTest, release_outside_after_a_drag_leaves_the_button_cold)
{
    Hover();
    QTest::mousePress(button, Qt::LeftButton, {}, In);
    QTest::mouseMove(button, Outside());
    EXPECT_TRUE(button->MouseInControl()); // Not left while dragging.
    QTest::mouseRelease(button, Qt::LeftButton, {}, Outside());
    EXPECT_FALSE(button->MouseInControl());

    QTest::mouseMove(button, In);
    QTest::mouseClick(button, Qt::LeftButton, {}, In);
    EXPECT_TRUE(button->MouseInControl()); // Released over it: hot again.
}

class OxRndBtnAccelerator : public OxRndBtnTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OxRndBtnAccelerator, accelerator_clicks_only_an_enabled_button)
{
    const bool enabled = GetParam();
    // The & marks A as the accelerator letter of "Add".
    button->SetCaption("&Add");
    button->setEnabled(enabled);
    QTest::keyClick(host.get(), Qt::Key_A, Qt::AltModifier);
    // D is not the marked letter, so it must not click; an enabled button therefore reaches
    // exactly one click.
    QTest::keyClick(host.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicks, enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Enabled, OxRndBtnAccelerator, ::testing::Bool());

TEST_F(OxRndBtnTest, parent_font_follows_the_parent_until_a_font_is_set)
{
    QFont big = host->font();
    big.setPointSize(big.pointSize() + 6);
    // While ParentFont is true, a font change on the host reaches the button.
    host->setFont(big);
    EXPECT_EQ(button->font().pointSize(), big.pointSize());

    QFont own = button->font();
    own.setBold(true);
    // Setting its own font clears ParentFont; SetParentFont(true) then drops the bold font and
    // takes the parent's again.
    button->setFont(own);
    EXPECT_FALSE(button->ParentFont());
    button->SetParentFont(true);
    EXPECT_TRUE(button->ParentFont());
    EXPECT_FALSE(button->font().bold());
}

} // namespace

namespace {

// A row button of the query panel rendered at a device pixel ratio, as the
// screen would paint it at that scale.
class OxRndBtnScale : public OxRndBtnTest, public ::testing::WithParamInterface<double>
{
protected:
    // The image is in device pixels, rounded up: at 1.25 a 25x14 button gives a 32x18 image, while
    // the tests take w and h as qRound values, 31 and 18.
    QImage RenderAt(qreal scale) const
    {
        QImage image(QSize(qCeil(button->width() * scale), qCeil(button->height() * scale)),
                     QImage::Format_RGB32);
        // With the ratio set, render paints in logical coordinates scaled to device pixels, as on
        // a high-density screen.
        image.setDevicePixelRatio(scale);
        image.fill(Background);
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Pixels of the colour from the edge inwards, along a row or a column.
    static int Run(const QImage &image, QPoint from, QPoint step, const QColor &color)
    {
        int n = 0;
        for (QPoint p = from; image.rect().contains(p) && image.pixelColor(p) == color; p += step)
            ++n;
        return n;
    }
};

TEST_P(OxRndBtnScale, outline_is_as_thick_on_every_side_and_mirrored)
{
    const qreal scale = GetParam();
    button->resize(25, 14);
    button->SetCaption(QStringLiteral("2."));
    const QImage image = RenderAt(scale);
    const int w = qRound(button->width() * scale);
    const int h = qRound(button->height() * scale);
    // The expected outline depth is the whole part of the scale, at least 1: 1 at 1.0, 1.25 and
    // 1.5, and 2 at 2.0.
    const int thick = std::max(1, int(scale));
    const int midX = w / 2;
    const int midY = h / 2;
    EXPECT_EQ(Run(image, { 0, midY }, { 1, 0 }, Gray), thick);
    EXPECT_EQ(Run(image, { w - 1, midY }, { -1, 0 }, Gray), thick);
    EXPECT_EQ(Run(image, { midX, 0 }, { 0, 1 }, Gray), thick);
    EXPECT_EQ(Run(image, { midX, h - 1 }, { 0, -1 }, Gray), thick);
    // No jagged step: the outline is its own mirror image both ways.
    int asymmetric = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool gray = image.pixelColor(x, y) == Gray;
            // Each pixel is compared with its left-right and top-bottom mirror; any asymmetric
            // pair is counted twice, once from each side.
            asymmetric += gray != (image.pixelColor(w - 1 - x, y) == Gray);
            asymmetric += gray != (image.pixelColor(x, h - 1 - y) == Gray);
        }
    EXPECT_EQ(asymmetric, 0);

    // The caption's ink stays in the middle (one logical pixel right, as at scale 1).
    int left = w;
    int right = -1;
    // Skips the outline rows and three outline widths of columns, to leave out the pill ends.
    for (int y = thick; y < h - thick; ++y)
        for (int x = 3 * thick; x < w - 3 * thick; ++x)
            if (image.pixelColor(x, y) != Face && image.pixelColor(x, y) != Gray) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    // The expected centre is one logical pixel right of the middle, i.e. scale device pixels, with
    // 1.5 logical pixels of tolerance.
    EXPECT_NEAR((left + right + 1) / 2.0, w / 2.0 + scale, 1.5 * scale);
}

TEST_P(OxRndBtnScale, raised_outline_is_light_and_dark_by_whole_sides)
{
    const qreal scale = GetParam();
    button->resize(25, 14);
    button->SetFlat(false);
    const QImage image = RenderAt(scale);
    const int w = qRound(button->width() * scale);
    const int h = qRound(button->height() * scale);
    const int thick = std::max(1, int(scale));
    // Raised at every scale: left and top edges light, right and bottom edges dark, each as deep
    // as the outline.
    EXPECT_EQ(Run(image, { 0, h / 2 }, { 1, 0 }, Light), thick);
    EXPECT_EQ(Run(image, { w / 2, 0 }, { 0, 1 }, Light), thick);
    EXPECT_EQ(Run(image, { w - 1, h / 2 }, { -1, 0 }, Dark), thick);
    EXPECT_EQ(Run(image, { w / 2, h - 1 }, { 0, -1 }, Dark), thick);
}

INSTANTIATE_TEST_SUITE_P(Scales, OxRndBtnScale, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto &info) {
                             // 1.25 becomes "x125", because test names cannot hold dots.
                             return "x" + std::to_string(int(info.param * 100));
                         });

TEST_F(OxRndBtnTest, tab_focus_shows_a_ring_inside_and_keys_click)
{
    // TabFocus only, so a mouse click does not take the focus.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->hasFocus()); // a click leaves the focus where it was
    // Hovering and then leaving makes sure the focus picture below is taken without the hot
    // outline.
    QTest::mouseMove(button, QPoint(5, 5));
    QTest::mouseMove(host.get(), QPoint(190, 90));

    const QSize size = button->size();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const QImage image = Render();
    const QColor highlight = button->palette().color(QPalette::Active, QPalette::Highlight);
    // The focus ring is drawn in the palette's highlight one row inside the gray outline row, and
    // it does not resize the button.
    EXPECT_EQ(image.pixelColor(button->width() / 2, 1), highlight);
    EXPECT_EQ(image.pixelColor(button->width() / 2, 0), Gray);
    EXPECT_EQ(button->size(), size);

    // Space, Return and keypad Enter each click; Ctrl+Space does not, so there are 4 clicks, 1
    // from the mouse and 3 from keys.
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_Space, Qt::ControlModifier); // not a click
    EXPECT_EQ(clicks, 4);
    // Once disabled, the focused button ignores Space and the count stays at 4.
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 4);
}

} // namespace
