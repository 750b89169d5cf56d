// The three tab strips with real key presses and clicks: one page in view per strip, Ctrl+Tab
// steps on and wraps, nothing else changes a tab.
#include <gtest/gtest.h>

#include <QStyle>
#include <QTabBar>

#include "WindowFixture.h"
#include "handlers/Handlers.h"
#include "qt/TabStrip.h"

namespace valdane::qttest {
namespace {

// Adds to WindowTest a way to reach a strip's QTabBar and two checks on where that strip's pages
// stand, both read from the surface's page positions and from the page widgets themselves.
class TabsTest : public WindowTest
{
protected:
    // Goes through Find, so a strip that is missing, is not a QTabBar or carries another object
    // name records a failure instead of passing quietly.
    QTabBar* Strip(Ctl strip) { return Find<QTabBar>(strip); }

    // Only the selected tab's page stands at the page position, shown and enabled; the others
    // are parked far to the left and disabled.
    void ExpectOnlyPageInView(Ctl strip, int tab)
    {
        // `pages` is the control whose elements are this strip's pages, element k being the page
        // of tab k + 1.
        const Ctl pages = ui::StripOf(strip).pages;
        for (int k = 0; k < Ui().TabCount(strip); ++k) {
            SCOPED_TRACE(ui::ElementName(pages, k));
            QWidget* page = Ui().Widget(pages, k);
            // Tabs count from 1 and elements from 0: tab 2 selects element 1.
            const bool selected = k == tab - 1;
            const int left = selected ? ui::StripOf(strip).pageLeft : ui::kParkedLeft;
            EXPECT_EQ(Ui().Left(pages, k), left);
            // Left is in the surface's own units and ToPixels turns it into the widget's x, so
            // this checks that the model and the widget agree.
            EXPECT_EQ(page->x(), Ui().ToPixels(left));
            EXPECT_EQ(page->isEnabled(), selected);
            // A parked page lies wholly outside the window.
            EXPECT_EQ(
                page->isVisible() && window->centralWidget()->rect().intersects(page->geometry()),
                selected);
        }
    }

    // A snapshot of every page's left position in surface units; tests compare one taken before an
    // action with one taken after it to show that no page moved.
    std::vector<int> PageLefts(Ctl strip)
    {
        std::vector<int> lefts;
        for (int k = 0; k < Ui().TabCount(strip); ++k)
            lefts.push_back(Ui().Left(ui::StripOf(strip).pages, k));
        return lefts;
    }
};

TEST_F(TabsTest, CtrlTabStepsEachStripToTheNextTabAndWrapsToTheFirst)
{
    for (Ctl strip : {Ctl::tbsOptions, Ctl::tbsMisc1, Ctl::tbsMisc2}) {
        SCOPED_TRACE(ui::Info(strip).name);
        QTabBar* bar = Strip(strip);
        bar->setFocus();
        const int n = bar->count();
        for (int press = 1; press <= n; ++press) {
            QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
            // This assumes each strip starts on tab 1. With n = 3: press 1 gives 1 % 3 + 1 = 2,
            // press 2 gives 3, and press 3 gives 3 % 3 + 1 = 1.
            const int expected = press % n + 1;  // from the last tab back to the first
            EXPECT_EQ(Ui().SelectedTab(strip), expected);
            // currentIndex counts from 0, so it is one less than the surface's tab number.
            EXPECT_EQ(bar->currentIndex(), expected - 1);
            ExpectOnlyPageInView(strip, expected);
        }
    }
}

TEST_F(TabsTest, TabShiftTabAndCtrlShiftTabChangeNoTab)
{
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Press presses[] = {
        {Qt::Key_Tab,     Qt::NoModifier,                          "Tab"           },
        {Qt::Key_Backtab, Qt::ShiftModifier,                       "Shift+Tab"     },
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"},
        {Qt::Key_Tab,     Qt::ControlModifier | Qt::AltModifier,   "Ctrl+Alt+Tab"  },
    };
    for (Ctl strip : {Ctl::tbsOptions, Ctl::tbsMisc1, Ctl::tbsMisc2}) {
        // Tab 3 is a tab from which a step forward or back would land on a different tab, so any
        // step shows up.
        Ui().SelectTab(strip, 3);
        // Taken once per strip, so every press is compared with the same snapshot, and a change
        // made by one press is not hidden by a later one.
        const std::vector<int> before = PageLefts(strip);
        for (const Press& press : presses) {
            SCOPED_TRACE(std::string(ui::Info(strip).name) + " " + press.name);
            QTabBar* bar = Strip(strip);
            bar->setFocus();
            // Qt reports Shift+Tab as Key_Backtab with Shift held, so the presses use that key.
            QTest::keyClick(bar, press.key, press.modifiers);
            EXPECT_EQ(Ui().SelectedTab(strip), 3);
            EXPECT_EQ(PageLefts(strip), before);
        }
    }
}

TEST_F(TabsTest, ClickingATabShowsItsPageAndLeavesTheOtherStripsAlone)
{
    // Snapshots of the two strips that are not clicked, compared afterwards to show the click
    // reached only its own strip.
    const std::vector<int> options = PageLefts(Ctl::tbsOptions);
    const std::vector<int> misc2 = PageLefts(Ctl::tbsMisc2);
    QTabBar* bar = Strip(Ctl::tbsMisc1);
    // tabRect(1) is the second tab, which is tab 2 in the surface's numbering.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());  // "Race"
    EXPECT_EQ(Ui().SelectedTab(Ctl::tbsMisc1), 2);
    ExpectOnlyPageInView(Ctl::tbsMisc1, 2);
    EXPECT_EQ(PageLefts(Ctl::tbsOptions), options);
    EXPECT_EQ(PageLefts(Ctl::tbsMisc2), misc2);
    // Besides the page positions, the controls themselves are checked: txtScore1 is visible, and
    // element 0 of chkTechs is disabled.
    EXPECT_TRUE(Find<QWidget>(Ctl::txtScore1)->isVisible());
    EXPECT_FALSE(Find<QWidget>(Ctl::chkTechs, 0)->isEnabled());
}

}  // namespace
}  // namespace valdane::qttest

namespace valdane::qttest {
namespace {

// Builds its own window rather than using the fixture's, so the style and font set just before the
// call are in force while the window is made. For each TabStrip it checks that each caption gets
// at least the width it measures and that each tab lies within the bar.
void ExpectWholeCaptions()
{
    // Declared before the window, which uses the dialogs for as long as it exists.
    RecordedDialogs dialogs;
    EditorWindow window(dialogs);
    window.show();
    for (auto* bar : window.findChildren<ui::qt::TabStrip*>()) {
        for (int k = 0; k < bar->count(); ++k) {
            SCOPED_TRACE(bar->tabText(k).toStdString());
            EXPECT_GE(bar->CaptionRect(k).width(), bar->CaptionWidth(k));
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(k)));
        }
    }
}

// Fusion from 8 to 12 pt here; ctest also runs it under a desktop's own Qt settings (qt6ct:
// Fusion, Noto Sans 9), which measure a tab's padding otherwise than the strip's compact tabs.
TEST(TabCaptions, NeverClipUnderFusionTheDesktopsSettingsOrALargeFont)
{
    // Under a desktop platform theme the captions are checked with that theme's own style and
    // font, leaving them unchanged.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
        SCOPED_TRACE(
            "platform theme " + qEnvironmentVariable("QT_QPA_PLATFORMTHEME").toStdString());
        ExpectWholeCaptions();
        return;
    }
    // The application's font and style are saved so they can be restored afterwards, because
    // QApplication settings are shared by every later test in the process.
    const QFont font = QApplication::font();
    const QString style = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    for (const int points : {8, 10, 12}) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        QFont sized = font;
        sized.setPointSize(points);
        // Set before ExpectWholeCaptions makes its window, so the tabs are measured at this size.
        QApplication::setFont(sized);
        ExpectWholeCaptions();
    }
    QApplication::setFont(font);
    QApplication::setStyle(style);
}

// A plain WindowTest under its own name, for the key presses made from fields.
class TabKeysTest : public WindowTest
{ };

TEST_F(TabKeysTest, TabKeysFromAFieldStepItsStripAndKeepTheSameFieldInFocus)
{
    struct Press
    {
        Ctl from;
        // -1 means a control with no elements, as in Find's default.
        int element;
        QKeyCombination keys;
        Ctl strip;
        int tab;  // selected afterwards
        Ctl focus;  // holding the focus afterwards
        int focusElement;
    };
    // In the tbsOptions rows the focused element follows the tab: txtPower 2 with Ctrl+Tab ends on
    // tab 4 with txtPower 3 focused, and cboHelmet 0 with Ctrl+PageUp wraps back to tab 7 and
    // cboHelmet 6. Alt with a digit picks that tab directly. The tbsMisc1, tbsMisc2 and
    // cboWeaponLucca rows end with focus on a different control.
    const Press presses[] = {
        {Ctl::txtPower,       2,  Qt::CTRL | Qt::Key_Tab,                 Ctl::tbsOptions, 4, Ctl::txtPower,  3 },
        {Ctl::txtPower,       2,  Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Ctl::tbsOptions, 2,
         Ctl::txtPower,                                                                                       1 },
        {Ctl::cboWeaponLucca, -1, Qt::CTRL | Qt::Key_PageDown,            Ctl::tbsOptions, 4,
         Ctl::cboWeaponRobo,                                                                                  -1},
        {Ctl::cboHelmet,      0,  Qt::CTRL | Qt::Key_PageUp,              Ctl::tbsOptions, 7, Ctl::cboHelmet, 6 },
        {Ctl::txtScore1,      -1, Qt::CTRL | Qt::Key_Tab,                 Ctl::tbsMisc1,   3, Ctl::txtCHP1,   -1},
        {Ctl::txtSilver,      -1, Qt::CTRL | Qt::Key_PageDown,            Ctl::tbsMisc2,   1, Ctl::txtEpoch,  -1},
        {Ctl::txtCats,        -1, Qt::ALT | Qt::Key_5,                    Ctl::tbsOptions, 5, Ctl::txtCats,   -1},
        {Ctl::txtLevel,       1,  Qt::ALT | Qt::Key_7,                    Ctl::tbsOptions, 7, Ctl::txtLevel,  6 },
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(ui::ElementName(p.from, p.element) + " "
            + QKeySequence(p.keys).toString().toStdString());
        // The field's page is shown first so the widget exists and can take focus; the assertion
        // stops the row if it could not.
        ShowPageOf(p.from, p.element);
        QWidget* from = Ui().Widget(p.from, p.element);
        from->setFocus();
        ASSERT_TRUE(from->hasFocus());
        // The QKeyCombination is split into key and modifiers, which is the form keyClick takes.
        QTest::keyClick(from, p.keys.key(), p.keys.keyboardModifiers());
        EXPECT_EQ(Ui().SelectedTab(p.strip), p.tab);
        // On a mismatch the message names the widget that has the focus, or "none".
        EXPECT_EQ(QApplication::focusWidget(), Ui().Widget(p.focus, p.focusElement))
            << (QApplication::focusWidget()
                       ? QApplication::focusWidget()->objectName().toStdString()
                       : "none");
    }
}

}  // namespace
}  // namespace valdane::qttest
