// Edit > Undo and Redo over every kind of control, as the user saw each action happen, typing
// merged into one step, the history kept by a save and cleared by a load, and the title that
// names the file and marks unsaved edits.
#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QUndoStack>
#include <QWindow>

#include "WindowFixture.h"
#include "qt/StatusLine.h"
#include "qt/UndoHistory.h"

namespace valdane::qttest {
namespace {

// Drives the window through the same keys, clicks and menu actions a user would, and reads the
// history back through the Edit menu's texts and the window's undo stack.
class UndoTest : public WindowTest
{
protected:
    // The recorded dialogs answer the next file request with `path`, and Ctrl+O then opens that
    // file through the window's own shortcut.
    void Open(const std::string& path)
    {
        dialogs.nextFileName = QString::fromStdString(path);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    }
    void Save() { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); }
    // With `replace`, Ctrl+A selects the whole text so the keys overwrite it. Without it, the keys
    // are added at the cursor, which tests use to extend a step already begun.
    QLineEdit* Type(Ctl c, int i, const char* keys, bool replace = true)
    {
        ShowPageOf(c, i);
        auto* edit = Find<QLineEdit>(c, i);
        edit->setFocus();
        if (replace)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
        return edit;
    }
    void Click(Ctl c, int i = -1)
    {
        ShowPageOf(c, i);
        QTest::mouseClick(Ui().Widget(c, i), Qt::LeftButton);
    }
    // Sends the key to the focused widget when there is one, so the shortcut is handled from
    // wherever the user's focus sits.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
            key, modifiers);
    }
    // The action text holds the "&Undo " mnemonic prefix followed by the name of the step.
    QString UndoText() { return window->findChild<QAction*>("mnuEditUndo")->text(); }
    QString RedoText() { return window->findChild<QAction*>("mnuEditRedo")->text(); }
    QUndoStack& Stack() { return *window->History().Stack(); }
    // Pending events are processed first so that a title change queued by the last action is
    // applied before it is read.
    QString Title()
    {
        QCoreApplication::processEvents();
        return window->windowHandle()->title();
    }
    // What the user sees of the values: every control's, and where the portal pictures stand.
    std::vector<std::pair<std::string, std::string>> Seen()
    {
        auto seen = NamedValues(Ui());
        for (int k = 0; k < ui::kPortals; ++k)
            seen.emplace_back("imgPortal", std::to_string(Ui().Left(Ctl::imgPortal, k)));
        return seen;
    }
    // The text of the list entry now chosen: the surface's list index taken into the control's
    // table of entries.
    std::string Entry(Ctl c, int i) const
    {
        return std::string(
            ui::Info(c).entries[static_cast<std::size_t>(window->Surface().ListIndex(c, i))]);
    }
};

TEST_F(UndoTest, EveryKindOfControlUndoesAndRedoesAsTheUserSawItHappen)
{
    Open(StateFile("a.zs1"));
    const std::string level = Ui().Text(Ctl::txtLevel, 0), power = Ui().Text(Ctl::txtPower, 2);
    const std::string helmet = Entry(Ctl::cboHelmet, 1), stuff = Entry(Ctl::cboStuff, -1);
    const std::string portal = Entry(Ctl::lstPortal, -1);
    const std::string revive = Ui().Caption(Ctl::cmdAR, 3);
    ASSERT_LT(Ui().ListIndex(Ctl::cboHelmet, 1), 23);
    ASSERT_LT(Ui().ListIndex(Ctl::cboStuff), 5);
    auto down = [this](Ctl c, int i) {
        ShowPageOf(c, i);
        auto* list = Find<QComboBox>(c, i);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    };
    // Three entries on from the loaded portal, wrapping round; with 8 portals, index 6 gives (6 +
    // 3) % 8 = 1.
    const int otherPortal = (Ui().ListIndex(Ctl::lstPortal) + 3) % ui::kPortals;
    const auto portalTo = [&] {
        ShowPageOf(Ctl::lstPortal, -1);
        auto* list = Find<QListWidget>(Ctl::lstPortal);
        // The click lands on the centre of the item's rectangle in viewport coordinates, where the
        // list takes its clicks.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualItemRect(list->item(otherPortal)).center());
    };
    // The arrow that separates the old value from the new one in every step name.
    const std::string to = " \u2192 ";
    // What the user does, and the step's name once it is done.
    // clang-format off
    const struct
    {
        const char* what;
        std::function<void()> act;
        // A function evaluated after `act`, because some names read the new value, such as Entry
        // after a Down key. A label's ampersand appears doubled so that the menu shows it as one.
        std::function<std::string()> step;
    } cases[] = {
        {"typing, two keys in one step",
            [&] { Type(Ctl::txtLevel, 0, "50"); }, [&] { return "Chrono Level " + level + to + "50"; }},
        {"the input rule's correction",
            [&] { Type(Ctl::txtPower, 2, "300"); }, [&] { return "Lucca Power " + power + to + "255"; }},
        {"a list's choice",
            [&] { down(Ctl::cboHelmet, 1); },
            [&] { return "Marle Helmet " + helmet + to + Entry(Ctl::cboHelmet, 1); }},
        {"a list whose label holds an ampersand, which the menu shows as it is",
            [&] { down(Ctl::cboNameFace, 0); }, [&] { return "Chrono Name && Face Chrono" + to + "Marle"; }},
        {"a choice that changes the description",
            [&] { down(Ctl::cboStuff, -1); },
            [&] { return "Special Stuff " + stuff + to + Entry(Ctl::cboStuff, -1); }},
        {"a choice that changes the picture",
            portalTo, [&] { return "Portal " + portal + to + std::to_string(otherPortal); }},
        {"a switch",
            [&] { Click(Ctl::cmdAR, 3); },
            [&] { return "Robo Auto Revive " + revive + to + Ui().Caption(Ctl::cmdAR, 3); }},
        {"a check box that fills a text box",
            [&] { Click(Ctl::chkMoney); }, [&] { return "Gold Pieces (grant) unticked" + to + "ticked"; }},
        {"a grant",
            [&] { Click(Ctl::chkItemWeapon); }, [&] { return "99/All Weapons unticked" + to + "ticked"; }},
        {"the item list's blanking",
            [&] { Click(Ctl::cmdOnOff); }, [&] { return "Blank the item list OFF" + to + "ON"; }},
        {"a character's grant",
            [&] { Click(Ctl::chkExp, 4); },
            [&] { return "Frog Max Experience Ponits unticked" + to + "ticked"; }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Seen();
        const int steps = Stack().count();
        c.act();
        const auto after = Seen();
        // The action must change something the user sees before its undo means anything, so a case
        // that changes nothing stops here.
        ASSERT_NE(after, before);
        EXPECT_EQ(Stack().count(), steps + 1);
        const QString step = QString::fromStdString(c.step());
        EXPECT_EQ(UndoText(), "&Undo " + step);
        // Both redo shortcuts are exercised in turn: Ctrl+Z undoes, Ctrl+Shift+Z redoes, Ctrl+Z
        // undoes again and Ctrl+Y redoes.
        Key(Qt::Key_Z);
        EXPECT_EQ(Seen(), before);
        EXPECT_EQ(RedoText(), "&Redo " + step);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Seen(), after);
        Key(Qt::Key_Z);
        EXPECT_EQ(Seen(), before);
        Key(Qt::Key_Y);
        EXPECT_EQ(Seen(), after);
    }
}

TEST_F(UndoTest, TypingInOneFieldIsOneStepUntilTheFocusMovesOrASave)
{
    Open(StateFile("a.zs1"));
    const std::string score = Ui().Text(Ctl::txtScore1, -1);
    // Typed back to what it was: nothing to undo.
    Type(Ctl::txtScore1, -1, score.c_str());
    // Retyping the value the field already holds leaves the stack empty.
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(Stack().canUndo());

    Type(Ctl::txtScore1, -1, "5");
    // Typing without replacing adds to "5", and the two keystrokes merge into the single step
    // "score → 50".
    Type(Ctl::txtScore1, -1, "0", false);
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(UndoText(), QString::fromStdString("&Undo Score 1 " + score + " \u2192 50"));
    // Moving the focus away ends the merging, so the next key in this field starts a new step.
    Find<QLineEdit>(Ctl::txtScore2, -1)->setFocus();
    Type(Ctl::txtScore1, -1, "1", false);
    EXPECT_EQ(Stack().count(), 2) << "the focus moved in between";
    // A save also ends the merging. The new step "501 → 5012" starts from the value held at the
    // save.
    Save();
    Type(Ctl::txtScore1, -1, "2", false);
    EXPECT_EQ(Stack().count(), 3) << "a save in between";
    EXPECT_EQ(UndoText(), "&Undo Score 1 501 \u2192 5012");
}

// Ctrl+Z in a text box is the window's undo: it may undo another field's step, and the box's own
// history never undoes behind the window's back.
TEST_F(UndoTest, CtrlZInATextBoxIsTheWindowsUndo)
{
    Open(StateFile("a.zs1"));
    const std::string level = Ui().Text(Ctl::txtLevel, 0), hp = Ui().Text(Ctl::txtHPL, 0);
    Type(Ctl::txtLevel, 0, "12");
    QLineEdit* box = Type(Ctl::txtHPL, 0, "34");
    // The first Ctrl+Z undoes this box's step and the second undoes the level step in another
    // field. Ctrl+Y then redoes only the level step, so the box keeps its old value.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), hp);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Ui().Text(Ctl::txtLevel, 0), level);
    EXPECT_FALSE(Stack().canUndo());
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Ui().Text(Ctl::txtLevel, 0), "12");
    EXPECT_EQ(box->text().toStdString(), hp);
}

TEST_F(UndoTest, ASaveKeepsTheHistoryALoadClearsItAndTheTitleMarksWhatIsUnsaved)
{
    const QString caption = QStringLiteral("Valdane Save State Editor v1.01");
    EXPECT_EQ(Title(), caption);
    // With no file open there is nothing to revert to.
    EXPECT_FALSE(window->findChild<QAction*>("mnuFileRevert")->isEnabled());
    const std::string a = StateFile("a.zs1");
    Open(a);
    EXPECT_EQ(Title(), "a.zs1 \u2014 " + caption);
    const std::string level = Ui().Text(Ctl::txtLevel, 0);
    Type(Ctl::txtLevel, 0, "50");
    // The asterisk after the file name marks unsaved edits.
    EXPECT_EQ(Title(), "a.zs1* \u2014 " + caption);
    Save();
    EXPECT_EQ(Title(), "a.zs1 \u2014 " + caption);
    // The save kept the step, so it can still be undone.
    ASSERT_TRUE(Stack().canUndo());

    // Undone after the save, the field is unsaved again.
    Key(Qt::Key_Z);
    EXPECT_EQ(Ui().Text(Ctl::txtLevel, 0), level);
    EXPECT_EQ(Title(), "a.zs1* \u2014 " + caption);
    // The status line names the unsaved change from the saved value to the current one: here from
    // 50 back to the loaded level.
    EXPECT_EQ(window->StatusBar().Unsaved().toStdString(),
        "1 unsaved change: Chrono Level 50 \u2192 " + level);
    Key(Qt::Key_Y);
    EXPECT_EQ(Title(), "a.zs1 \u2014 " + caption);

    Type(Ctl::txtLevel, 0, "51");
    // Revert asks once through the recorded dialogs, goes back to the saved "50" and empties the
    // history.
    window->findChild<QAction*>("mnuFileRevert")->trigger();  // the edit discarded when asked
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Ui().Text(Ctl::txtLevel, 0), "50");
    EXPECT_FALSE(Stack().canUndo());
    Type(Ctl::txtLevel, 0, "52");
    // Opening another file while "52" is unsaved also clears the history, and the title names the
    // new file without an asterisk.
    Open(StateFile("b.zs1", 4));
    EXPECT_FALSE(Stack().canUndo());
    EXPECT_EQ(Title(), "b.zs1 \u2014 " + caption);
}

}  // namespace
}  // namespace valdane::qttest
