// What the world-state controls show when the user works them, and the scrolling caption.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "WindowFixture.h"
#include "handlers/Handlers.h"
#include "qt/ScrollingCaption.h"
#include "ui/Texts.h"

namespace valdane::qttest {
namespace {

// Helpers for driving the world-state controls as a user would; each one first brings the
// control's page into view with ShowPageOf so that the mouse click lands on a widget that is
// shown.
class WorldControlsTest : public WindowTest
{
protected:
    void Click(Ctl c, int i = -1)
    {
        ShowPageOf(c, i);
        QTest::mouseClick(Ui().Widget(c, i), Qt::LeftButton);
    }

    // Clicks at the centre of the row's visual rectangle. Both the click and visualItemRect use
    // viewport coordinates, so the viewport receives the click, not the list itself.
    void PickPortal(int row)
    {
        ShowPageOf(Ctl::lstPortal, -1);
        auto* list = Find<QListWidget>(Ctl::lstPortal);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The one portal picture in the frame; -1 when none or more than one.
    int PortalInView()
    {
        // Page 4 of the second misc strip is the frame that holds the eight portal pictures.
        QWidget* page = Ui().Widget(Ctl::picOptionsMisc2, 4);
        int shown = -1;
        for (int k = 0; k < 8; ++k) {
            QWidget* picture = Ui().Widget(Ctl::imgPortal, k);
            // Both tests are needed because a picture can be visible to the page yet parked
            // outside its rectangle. Such a picture does not count, so a parked picture beside a
            // shown one still gives a single answer.
            if (picture->isVisibleTo(page) && page->rect().intersects(picture->geometry())) {
                if (shown >= 0)
                    return -1;
                shown = k;
            }
        }
        return shown;
    }
};

TEST_F(WorldControlsTest, SwitchesAndTheMoneyBoxFollowTheirClicks)
{
    for (int press = 0; press < 3; ++press)
        Click(Ctl::cmdEpoch);
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdEpoch)->text(), "ON");
    Click(Ctl::cmdOnOff);
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdOnOff)->text(), "ON");
    // Element 5 is clicked and element 4 is checked too, which shows that each character's switch
    // keeps its own state.
    Click(Ctl::cmdAR, 5);
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 5)->text(), "Enabled");
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 4)->text(), "Disabled");

    // Checking the box fills the money box with the maximum. Unchecking empties it rather than
    // restoring what it held.
    Click(Ctl::chkMoney);
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtMoney)->text(), "99999999");
    Click(Ctl::chkMoney);
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtMoney)->text(), "");
}

TEST_F(WorldControlsTest, PickingAPendantStageDescribesItBelowTheList)
{
    ShowPageOf(Ctl::cboStuff, -1);
    auto* stuff = Find<QComboBox>(Ctl::cboStuff);
    auto* description = Find<QLabel>(Ctl::lblEditor, 140);
    EXPECT_TRUE(description->text().isEmpty());
    // This is measured while the label is still empty, so it is the height of a label with no
    // description.
    const int oneLine = description->height();
    stuff->setFocus();
    for (int k = 0; k < 4; ++k)  // from no selection down to the fourth entry
        QTest::keyClick(stuff, Qt::Key_Down);
    ASSERT_EQ(stuff->currentIndex(), 3);
    EXPECT_EQ(description->text().toStdString(), ui::kStuffDescriptions[3]);
    // The long description grows the label downwards instead of being cut.
    EXPECT_GT(description->height(), oneLine);
    // heightForWidth gives the height the wrapped text needs at the label's current width, so a
    // taller or equal label means no line is cut.
    EXPECT_GE(description->height(), description->heightForWidth(description->width()));
}

TEST_F(WorldControlsTest, PickingAPortalShowsItsPictureOnly)
{
    EXPECT_EQ(PortalInView(), 0);
    PickPortal(6);
    EXPECT_EQ(PortalInView(), 6);
    // A picked picture is moved to its shown position. The picture picked before it is moved back
    // to the parked position, so pictures change place rather than only visibility.
    EXPECT_EQ(Ui().Left(Ctl::imgPortal, 6), ui::kPortalShownLeft);
    PickPortal(2);
    EXPECT_EQ(PortalInView(), 2);
    EXPECT_EQ(Ui().Left(Ctl::imgPortal, 6), ui::kParkedLeft);
}

TEST_F(WorldControlsTest, LocationButtonsShowTheMessageOfTheirCaption)
{
    // The captions of these two buttons are the other way round from their names. The titles
    // follow the captions in click order.
    Click(Ctl::cmdPoyozos);  // captioned "Clones Location"
    Click(Ctl::cmdClones);  // captioned "Poyozos Location"
    ASSERT_EQ(
        MessageTitles(), (std::vector<std::string>{"Clones [Location]", "Poyozos [Location]"}));
    for (const RecordedDialogs::Shown& shown : dialogs.shown) {
        EXPECT_EQ(shown.message.text, ui::kLocationMessage);
        EXPECT_EQ(shown.message.icon, ui::Icon::None);
    }
}

TEST_F(WorldControlsTest, CaptionScrollsThroughItsBlackStripOnTheTimer)
{
    auto* timer = window->findChild<QTimer*>("tmrScroll");
    ASSERT_NE(timer, nullptr);
    // The timer runs only while the caption's page is in view. processEvents lets the show take
    // effect before the check.
    EXPECT_FALSE(timer->isActive()) << "its page is not in view";
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), ui::kScrollInterval);
    QWidget* strip = window->findChild<QWidget*>("Picture1");
    EXPECT_EQ(strip->palette().color(QPalette::Window), QColor(Qt::black));
    auto* caption = Find<QLabel>(Ctl::lblScroll);
    EXPECT_EQ(caption->parentWidget(), strip);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    const QFontMetrics metrics(caption->font());
    // Equal advances for 'i' and 'W' show that the font is fixed-pitch.
    EXPECT_EQ(
        metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(caption->font().pointSizeF(), 9.0);

    const int start = Ui().Left(Ctl::lblScroll, -1);
    // Polls for up to 5000 ms until the caption has moved left by at least 50 units.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ui().Left(Ctl::lblScroll, -1) <= start - 50; }, 5000));
    const int left = Ui().Left(Ctl::lblScroll, -1);
    // Each tick moves by a multiple of 25 units, so a start of 1000 and a left of 950 give a
    // remainder of 0.
    EXPECT_EQ((start - left) % 25, 0);
    // The pixel position where the text is painted must match the left converted with ToPixels.
    EXPECT_EQ(static_cast<ui::qt::ScrollingCaption*>(caption)->TextLeft(), Ui().ToPixels(left));
}

// A step shifts the pixels the window shows and paints only what it uncovers: what the window
// shows must be what a whole paint gives, as the text leaves on the left, wraps and comes back.
TEST_F(WorldControlsTest, TheStripShowsTheCaptionWhereItsLeftSaysThroughAWrap)
{
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    auto* caption = Find<ui::qt::ScrollingCaption>(Ctl::lblScroll);
    caption->SetPaused(true);  // the test steps it itself
    // Starting far to the left puts the text partly off the strip, so the wrap comes within the
    // 120 ticks below.
    Ui().SetLeft(Ctl::lblScroll, -1, -3600);
    QCoreApplication::processEvents();
    // The strip reaches beyond its page, which cuts it off.
    const QRect seen = caption->visibleRegion().boundingRect();
    ASSERT_FALSE(seen.isEmpty());
    // grabWindow takes window coordinates, so the corner of the seen region is mapped from the
    // caption to the window.
    const QPoint at = caption->mapTo(window.get(), seen.topLeft());
    bool wrapped = false;
    bool cameBack = false;
    for (int tick = 0; tick < 120; ++tick) {
        // The timer handler is called directly as a function from the current left to the next
        // one.
        const int left = ui::tmrScroll_Timer(Ui().Left(Ctl::lblScroll, -1));
        Ui().SetLeft(Ctl::lblScroll, -1, left);
        const QImage shown
            = window->screen()
                  ->grabWindow(window->winId(), at.x(), at.y(), seen.width(), seen.height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32);
        const QImage whole = caption->grab(seen).toImage().convertToFormat(QImage::Format_RGB32);
        // The screen shows the incrementally shifted pixels, and grab does a whole repaint. A
        // mismatch names the left at which they differ.
        ASSERT_EQ(shown, whole) << "left " << left;
        wrapped = wrapped || left > 5000;
        // This is assigned each tick rather than accumulated, so at the end it holds only if,
        // after the wrap, the text's left edge is at least 20 pixels inside the seen region.
        cameBack = wrapped && caption->TextRect().left() < seen.right() - 20;
    }
    EXPECT_TRUE(cameBack);
}

// The caption paints from a picture made once; the picture must follow its font and size.
TEST_F(WorldControlsTest, CaptionPaintsItsWholeTextGreenOnBlackAfterItsFontGrows)
{
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    auto* caption = Find<ui::qt::ScrollingCaption>(Ctl::lblScroll);
    // The columns holding any green, first and last; every pixel is black or a shade of green.
    auto greenSpan = [caption] {
        const QImage image = caption->grab(caption->TextRect()).toImage();
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // Red and blue stay below 40 everywhere, so every pixel is black or a shade of
                // green.
                EXPECT_TRUE(c.red() < 40 && c.blue() < 40) << x << "," << y;
                if (c.green() > 128) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        // The last green column is given as a percentage of the width. For example, column 170 of
        // 200 gives 85.
        return std::pair{first, last * 100 / image.width()};
    };
    const auto [first, lastPercent] = greenSpan();
    EXPECT_LE(first, 5);
    EXPECT_GE(lastPercent, 85);

    QFont font = caption->font();
    // Doubling the point size forces the cached picture to follow the new font. The text must
    // still start near the left and reach most of the strip.
    font.setPointSizeF(18);
    caption->setFont(font);
    const auto [firstAfter, lastPercentAfter] = greenSpan();
    EXPECT_LE(firstAfter, 10);
    EXPECT_GE(lastPercentAfter, 85) << "the larger text reaches the end of the strip";
}

}  // namespace
}  // namespace valdane::qttest
