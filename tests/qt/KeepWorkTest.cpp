// Nothing the user did is lost or done without asking: edits that are not saved are asked about
// on every way that would drop them, and the first save of a file asks about grants carried over
// from another file and about writing into a file without any emulator's mark.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>
#include <QWindow>

#include "WindowFixture.h"
#include "gamedata/Grants.h"
#include "qt/StatusLine.h"
#include "qt/UndoHistory.h"

namespace valdane::qttest {
namespace {

using ui::qt::CarriedGrantsAnswer;
using ui::qt::DiscardAnswer;

// Byte offset of Chrono's power value in a state file; the tests index the raw bytes from
// fixture::ReadBytes with it to see whether a save reached the disk.
constexpr std::uint32_t kChronoPower = 0x321E;

// Helpers that drive the window as a user would, through keys, clicks and menu actions, so each
// question is reached by the same route a user takes.
class KeepWorkTest : public WindowTest
{
protected:
    // Replaces the window with a fresh one on the same recording dialogs; the loop tests need this
    // because a case that closes the window leaves nothing to reuse, and key clicks go nowhere
    // unless the window is active, hence the ASSERT.
    void NewWindow()
    {
        window = std::make_unique<EditorWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The recording dialogs hand back nextFileName as the chosen file, so the path must be set
    // before Ctrl+O is sent.
    void Open(const std::string& path)
    {
        dialogs.nextFileName = QString::fromStdString(path);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    }
    void Save() { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); }
    // The control's page is shown first so the edit can take focus; Ctrl+A selects the old text so
    // the typed keys replace all of it rather than append.
    void Type(Ctl c, int i, const char* keys)
    {
        ShowPageOf(c, i);
        auto* edit = Find<QLineEdit>(c, i);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
    }
    // i defaults to -1 for controls that have no elements.
    void Click(Ctl c, int i = -1)
    {
        ShowPageOf(c, i);
        QTest::mouseClick(Ui().Widget(c, i), Qt::LeftButton);
    }
    // Returns null for an unknown name, so a misspelt action name fails at the call that uses it.
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
    // Pending events are processed first so the title already carries the latest change, such as
    // the asterisk added by an edit.
    QString Title()
    {
        QCoreApplication::processEvents();
        return window->windowHandle()->title();
    }
};

// Every way is run with every answer: no answer means nothing is edited, so nothing may be asked
// and the way simply goes ahead; Cancel keeps the edit and the file; Discard goes on and leaves
// the file as loaded; Save writes 99 and then goes on.
TEST_F(KeepWorkTest, EveryWayThatWouldDropEditsAsksFirstAndDoesWhatTheAnswerSays)
{
    // The file both open ways switch to, made once for all cases.
    const std::string b = StateFile("b.zs1", 4);
    enum class Then { Closes, OpensB, OpensBByDialog, Reverts };
    // clang-format off
    const struct
    {
        const char* way;
        Then then;
        std::function<void()> go;
    } ways[] = {
        {"the title bar's close", Then::Closes, [&] { window->close(); }},
        {"File > Exit", Then::Closes, [&] { Action("mnuFileExit")->trigger(); }},
        {"Ctrl+Q", Then::Closes, [&] { QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier); }},
        {"File > Open", Then::OpensBByDialog, [&] { Open(b); }},
        {"another file opened by name", Then::OpensB, [&] { window->OpenFile(QString::fromStdString(b)); }},
        {"File > Revert to Saved", Then::Reverts, [&] { Action("mnuFileRevert")->trigger(); }},
    };
    // clang-format on
    const std::optional<DiscardAnswer> answers[]
        = {std::nullopt, DiscardAnswer::Cancel, DiscardAnswer::Discard, DiscardAnswer::Save};
    // Six ways times four answers give 24 cases, each in a new window so a closed window or an
    // edit left from the previous case cannot carry over.
    for (const auto& way : ways) {
        for (const std::optional<DiscardAnswer>& answer : answers) {
            SCOPED_TRACE(std::string(way.way) + ", answer "
                + (answer ? std::to_string(static_cast<int>(*answer)) : "none: nothing edited"));
            NewWindow();
            // Clears the previous case's questions so asked.size() counts only this case.
            dialogs.Clear();
            const std::string a = StateFile("a.zs1");
            const auto loaded = fixture::ReadBytes(a);
            // A file already holding 99 would make a Save answer indistinguishable from Discard.
            ASSERT_NE(loaded[kChronoPower], 99);
            Open(a);
            // The answer is set before the way runs because the question is asked inside go().
            if (answer) {
                Type(Ctl::txtPower, 0, "99");
                dialogs.discardAnswer = *answer;
            }
            const bool closes = way.then == Then::Closes;
            const bool reverting = way.then == Then::Reverts;
            way.go();

            // Only Cancel stops the way; no edit, Discard and Save all let it go on.
            const bool goOn = !answer || *answer != DiscardAnswer::Cancel;
            // Exactly one question after an edit, none without one.
            ASSERT_EQ(dialogs.asked.size(), answer ? 1u : 0u);
            if (answer) {
                EXPECT_EQ(dialogs.asked[0].title, "Unsaved changes");
                EXPECT_EQ(dialogs.asked[0].text,
                    "a.zs1 has changes that are not saved. Save them first?");
                // The detail lists each change as old value, arrow, new value: a loaded power of 5
                // gives "Chrono Power 5 → 99".
                EXPECT_EQ(dialogs.asked[0].detail,
                    "1 unsaved change:\nChrono Power " + std::to_string(loaded[kChronoPower])
                        + " \u2192 99");
            }
            // Hidden only when a closing way goes on; Cancel keeps the window shown.
            EXPECT_EQ(window->isVisible(), !(closes && goOn));
            // Revert keeps the same file and a close leaves none to compare, so only the open ways
            // are checked: b when going on, still a after Cancel.
            if (!closes && !reverting) {
                EXPECT_EQ(window->Process().currentFile, goOn ? b : a);
            }
            // Asked before the open dialog, which then opens without asking again.
            if (way.then == Then::OpensBByDialog) {
                // nextFileName is still set exactly when Cancel stopped the open before the file
                // dialog could take it.
                EXPECT_EQ(dialogs.nextFileName.has_value(), !goOn);
            }
            // True only when the optional holds Save.
            const bool saved = answer == DiscardAnswer::Save;
            EXPECT_EQ(fixture::ReadBytes(a)[kChronoPower], saved ? 99 : loaded[kChronoPower]);
            // After Cancel the edit stays in the window; after Save then Revert, the reload reads
            // back the 99 just written.
            if (answer == DiscardAnswer::Cancel || (reverting && saved)) {
                EXPECT_EQ(Ui().Text(Ctl::txtPower, 0), "99");
            }
            if (reverting && answer == DiscardAnswer::Discard) {
                // Discard then Revert shows the value from disk again.
                EXPECT_EQ(Ui().Text(Ctl::txtPower, 0), std::to_string(loaded[kChronoPower]));
            }
        }
    }
}

TEST_F(KeepWorkTest, AGrantIsUnsavedWhileItWouldChangeTheFile)
{
    const std::string a = StateFile("a.zs1");
    Open(a);
    EXPECT_EQ(Title(), "a.zs1 \u2014 Valdane Save State Editor v1.01");
    // Ticking a grant alone marks the window edited.
    Click(Ctl::chkTechs, 0);
    EXPECT_EQ(Title(), "a.zs1* \u2014 Valdane Save State Editor v1.01");
    // Cancel makes close() return false, so the rest of the test keeps this window.
    dialogs.discardAnswer = DiscardAnswer::Cancel;
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // With no typed edit, the detail names only the pending grant.
    EXPECT_EQ(dialogs.asked[0].detail, "Next save also: All Techs (Chrono)");

    // Saved, the file holds what the grant writes: still ticked, it changes nothing.
    Save();
    // The grant stays ticked but no longer counts as unsaved.
    EXPECT_TRUE(Find<QAbstractButton>(Ctl::chkTechs, 0)->isChecked());
    EXPECT_EQ(Title(), "a.zs1 \u2014 Valdane Save State Editor v1.01");
    EXPECT_TRUE(window->close());
    // The count stays at the one question from the earlier Cancel: closing asked nothing.
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(KeepWorkTest, ASaveThatDoesNotHappenKeepsTheWindowOpen)
{
    // Every discard question in this first half is answered Save.
    dialogs.discardAnswer = DiscardAnswer::Save;
    Open(StateFile("a.zs1"));
    Type(Ctl::txtHPL, 0, "ab");  // no number: the save refuses it
    // The refused save makes close() return false even though the answer was Save.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{workflow::kCannotSaveTitle});

    // Not written into a file that may be no save state: nor closed.
    const std::string x
        = StateFile("x.zs1", [](fixture::StateImage& image) { image.Byte(0, 0x7F); });
    // The question about writing into an unmarked file is answered no.
    dialogs.writeUnmarked = false;
    // Discard lets the open of x go past the "ab" edit still in the window.
    dialogs.discardAnswer = DiscardAnswer::Discard;
    Open(x);
    // Save for the question the close below asks.
    dialogs.discardAnswer = DiscardAnswer::Save;
    Type(Ctl::txtPower, 0, "42");
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The last question is the unmarked-file one, so the refusal came from it.
    EXPECT_EQ(dialogs.asked.back().text, "Write into x.zs1 anyway?");
    // A second file y made by the same recipe is the reference: x still holds exactly its bytes as
    // created.
    EXPECT_EQ(fixture::ReadBytes(x),
        fixture::ReadBytes(StateFile("y.zs1", [](auto& image) { image.Byte(0, 0x7F); })));
}

// Refused, nothing is written and the status says so; accepted, later saves of the same opening
// write without asking; opening the file again asks again.
TEST_F(KeepWorkTest, AFileWithoutAnyMarkIsWrittenIntoOnceTheUserSaysSo)
{
    // Changing byte 0 is what makes this file come out unmarked, as the "Not a save state?"
    // question below shows.
    const std::string x
        = StateFile("x.zs1", [](fixture::StateImage& image) { image.Byte(0, 0x7F); });
    const auto loaded = fixture::ReadBytes(x);
    Open(x);
    Type(Ctl::txtPower, 0, "42");
    // The question comes at save time, not at open, so setting the answer after the edit is
    // enough.
    dialogs.writeUnmarked = false;
    Save();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Not a save state?");
    EXPECT_EQ(fixture::ReadBytes(x), loaded);
    EXPECT_EQ(window->StatusBar().Result(), "Save cancelled");

    dialogs.writeUnmarked = true;
    Save();
    // The refusal did not settle the question, so this save asks a second time.
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(fixture::ReadBytes(x)[kChronoPower], 42);
    Type(Ctl::txtPower, 0, "43");
    Save();
    EXPECT_EQ(dialogs.asked.size(), 2u) << "asked once per file opened";
    EXPECT_EQ(fixture::ReadBytes(x)[kChronoPower], 43);

    // Opening again, even the same path, resets the once-per-file answer.
    Open(x);
    Type(Ctl::txtPower, 0, "44");
    Save();
    EXPECT_EQ(dialogs.asked.size(), 3u);
}

// Blanking switched on for a.zs1 stays on when b.zs1 is opened; the first save of b.zs1 asks
// whether it goes there too, once.
TEST_F(KeepWorkTest, GrantsThatReplaceDataAndCameFromAnotherFileAreAskedAboutOnce)
{
    // The item codes and quantities of the slots the blanking clears.
    const auto itemList = [](const std::vector<std::uint8_t>& bytes) {
        // Joins the first kBlankedSlots bytes of the item-code table and of the quantity table
        // into one list compared as a whole.
        std::vector<std::uint8_t> list;
        for (std::uint32_t table : {gamedata::kItemCodes, gamedata::kQuantities})
            list.insert(
                list.end(), bytes.begin() + table, bytes.begin() + table + gamedata::kBlankedSlots);
        return list;
    };
    // What itemList gives once both tables are blanked.
    const std::vector<std::uint8_t> blank(2 * gamedata::kBlankedSlots, 0);
    for (const CarriedGrantsAnswer answer : {CarriedGrantsAnswer::SaveWith,
             CarriedGrantsAnswer::SaveWithout, CarriedGrantsAnswer::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        NewWindow();
        dialogs.Clear();
        dialogs.carriedAnswer = answer;
        const std::string a = StateFile("a.zs1"), b = StateFile("b.zs1", 4);
        const auto bLoaded = fixture::ReadBytes(b);
        Open(a);
        Click(Ctl::cmdOnOff);
        Save();  // switched on while a.zs1 is open: its own
        // A grant set while its file is open saves without a question.
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_EQ(itemList(fixture::ReadBytes(a)), blank);

        Open(b);
        // Blanking is still on after b opens; the level edit makes a save needed.
        Type(Ctl::txtLevel, 0, "42");
        Save();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text,
            "This save also blanks the item list of b.zs1 (set while editing a.zs1).");
        const bool saved = answer != CarriedGrantsAnswer::Cancel;
        // The typed level 42 lands here only when the save went ahead.
        EXPECT_EQ(fixture::ReadBytes(b)[fixture::RecordByte(0, 0x12)],
            saved ? 42 : bLoaded[fixture::RecordByte(0, 0x12)]);
        // SaveWith blanks b's items; SaveWithout saves the level but leaves them; Cancel writes
        // nothing.
        EXPECT_EQ(itemList(fixture::ReadBytes(b)),
            answer == CarriedGrantsAnswer::SaveWith ? blank : itemList(bLoaded));
        EXPECT_EQ(
            Ui().Caption(Ctl::cmdOnOff), answer == CarriedGrantsAnswer::SaveWithout ? "OFF" : "ON");
        // Clearing the carried grant is an undoable step; undoing it switches blanking back on.
        if (answer == CarriedGrantsAnswer::SaveWithout) {
            EXPECT_EQ(Action("mnuEditUndo")->text(), "&Undo Clear grants carried over");
            Action("mnuEditUndo")->trigger();
            EXPECT_EQ(Ui().Caption(Ctl::cmdOnOff), "ON");
        }

        Save();
        // Either save answer settles the question for this file, even with blanking undone back on
        // after SaveWithout; after Cancel it is asked again.
        EXPECT_EQ(dialogs.asked.size(), saved ? 1u : 2u);
    }

    // Set while the file is open: saved as the user asked, without a question; set with no file
    // open: carried like any other.
    NewWindow();
    dialogs.Clear();
    const std::string b = StateFile("b.zs1", 4);
    // Ticked before any file is open, so it counts as carried into b.
    Click(Ctl::chkItemHelmet);
    Open(b);
    // Ticked while b is open: its own, and not part of the question.
    Click(Ctl::chkItemWeapon);
    Save();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
        "This save also replaces part of the item list of b.zs1 with 99/All Helmets (set "
        "before b.zs1 was opened).");
    // The first item code holds 1, showing the weapon grant ticked while b was open reached the
    // file.
    EXPECT_EQ(fixture::ReadBytes(b)[gamedata::kItemCodes], 1) << "the first weapon";
}

TEST_F(KeepWorkTest, TheQuestionsOfferTheirAnswersWithCancelTheDefaultAndEscapesLeavesIt)
{
    const workflow::Question question{"Title", "Text", "Detail"};
    // Built directly rather than through the recording dialogs, so their buttons can be inspected.
    const auto discard = Dialogs::DiscardBox(window.get(), question);
    EXPECT_EQ(
        discard->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(discard->informativeText(), "Detail");
    const auto carried = Dialogs::CarriedGrantsBox(window.get(), question);
    const auto unmarked = Dialogs::UnmarkedBox(window.get(), question);
    const struct
    {
        QMessageBox* box;
        QStringList answers;
    } boxes[] = {
        {discard.get(),  {}                                           },
        {carried.get(),  {"Save with it", "Save without it", "Cancel"}},
        {unmarked.get(), {"Write", "Cancel"}                          },
    };
    for (const auto& [box, answers] : boxes) {
        SCOPED_TRACE(box->buttons().size());
        // The discard box uses standard buttons, already checked above, so its text check is
        // skipped.
        if (!answers.isEmpty()) {
            QStringList shown;
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            // Both lists are sorted so the check does not depend on the order the box lays its
            // buttons out in.
            shown.sort();
            QStringList expected = answers;
            expected.sort();
            EXPECT_EQ(shown, expected);
        }
        // The discard box's Cancel is a standard button; the other boxes' Cancel is found by the
        // object name "Cancel".
        QAbstractButton* cancel = box == discard.get() ? discard->button(QMessageBox::Cancel)
                                                       : box->findChild<QPushButton*>("Cancel");
        EXPECT_EQ(box->defaultButton(), cancel);
        box->show();
        QTest::keyClick(box, Qt::Key_Escape);
        // Escape on the shown box must click that same Cancel button.
        EXPECT_EQ(box->clickedButton(), cancel);
    }
}

}  // namespace
}  // namespace valdane::qttest
