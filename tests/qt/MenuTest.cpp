// File and Help menus through their shortcuts and actions, the current file, the busy pointer
// and the boxes the window shows.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBrowser>

#include "WindowFixture.h"
#include "headless/HeadlessSurface.h"
#include "support/TestFileSystems.h"
#include "ui/Texts.h"

namespace valdane::qttest {
namespace {

// Helpers reaching File commands through their Ctrl shortcuts, as a user would.
class MenuTest : public WindowTest
{
protected:
    void Shortcut(Qt::Key key) { QTest::keyClick(window.get(), key, Qt::ControlModifier); }

    // The recording dialogs return nextFileName; an empty path stands for a cancelled dialog.
    void OpenWithShortcut(const std::string& path)
    {
        dialogs.nextFileName = QString::fromStdString(path);
        Shortcut(Qt::Key_O);
    }

    // The page is shown first so the edit can take focus; Ctrl+A then lets the typed keys replace
    // the old text.
    void TypePower(int slot, const char* keys)
    {
        ShowPageOf(Ctl::txtPower, slot);
        auto* edit = Find<QLineEdit>(Ctl::txtPower, slot);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
    }

    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
};

TEST_F(MenuTest, MenusHoldTheirCommandsInOrderWithTheirShortcuts)
{
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(menus[2]->text(), "&Help");
    // Separators become "-", other actions "text shortcut"; an action without a shortcut ends in a
    // space, as in "Open &Recent ".
    auto captions = [](QMenu* menu) {
        QStringList list;
        for (QAction* a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-")
                                      : a->text() + QLatin1Char(' ') + a->shortcut().toString());
        return list;
    };
    EXPECT_EQ(captions(menus[0]->menu()),
        QStringList({"&Open Ctrl+O", "Open &Recent ", "S&lots ", "&Save Ctrl+S",
            "&Revert to Saved ", "-", "Keep a &Backup Before the First Save ",
            "&Follow Changes on Disk ", "-", "&Exit Ctrl+Q"}));
    EXPECT_EQ(captions(menus[1]->menu()), QStringList({"&Undo Ctrl+Z", "&Redo Ctrl+Shift+Z"}));
    // Redo also takes Ctrl+Y as its second shortcut; value(1) gives an empty sequence when there
    // is none, failing the check.
    EXPECT_EQ(Action("mnuEditRedo")->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(captions(menus[2]->menu()), QStringList({"&Help ", "-", "&About "}));
}

TEST_F(MenuTest, CtrlOOpensTheChosenFileAndCtrlSWritesWhatTheWindowLessEditorWrites)
{
    const std::string a = StateFile("a.zs1", 3), b = StateFile("b.zs1", 4);
    const std::string reference = dir.File("reference.zs1");
    // Copied before any edit so the reference and a start from the same bytes.
    std::filesystem::copy_file(a, reference);

    OpenWithShortcut(a);
    ASSERT_EQ(window->Process().currentFile, a);
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 0)->text().toStdString(),
        std::to_string(ReadState(a).At(0x321E)));
    TypePower(0, "99");
    ShowPageOf(Ctl::chkExp, 2);
    QTest::mouseClick(Find<QCheckBox>(Ctl::chkExp, 2), Qt::LeftButton);
    Shortcut(Qt::Key_S);

    // The same two edits replayed on the window-less editor must produce a byte-for-byte equal
    // file.
    ui::HeadlessSurface headless;
    workflow::Process process;
    workflow::LoadStateFile(headless, process, reference);
    headless.SetText(Ctl::txtPower, 0, "99");
    headless.SetCheckValue(Ctl::chkExp, 2, 1);
    ASSERT_EQ(workflow::SaveStateFile(headless, process, reference), workflow::SaveResult::Saved);
    EXPECT_EQ(fixture::ReadBytes(a), fixture::ReadBytes(reference));
    EXPECT_EQ(ReadState(a).At(0x321E), 99);

    // A second Open makes Save write the other file.
    OpenWithShortcut(b);
    TypePower(0, "77");
    Shortcut(Qt::Key_S);
    EXPECT_EQ(ReadState(b).At(0x321E), 77);
    EXPECT_EQ(ReadState(a).At(0x321E), 99);
    // Neither open nor save showed any message.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MenuTest, SaveBeforeAnyOpenDoesNothing)
{
    Shortcut(Qt::Key_S);
    Action("mnuFileSave")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(window->Process().currentFile.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // No test file was created here, so any file in the folder came from the save.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(MenuTest, OpenStartsWhereTheStatesAreWithTheOpenFilesKindChosen)
{
    // Clears remembered folders so no earlier test decides where the dialog starts.
    QSettings().clear();
    OpenWithShortcut("");  // nothing open, nothing remembered: the dialog's own start
    EXPECT_TRUE(dialogs.lastFolder.isEmpty());
    EXPECT_TRUE(dialogs.lastSelected.isEmpty());
    // The filter entries are separated by ";;"; at least three are needed for the indexing below.
    const QStringList entries = dialogs.lastFilter.split(QStringLiteral(";;"));
    ASSERT_GE(entries.size(), 3);
    const QString every = entries[entries.size() - 2];
    ASSERT_TRUE(every.startsWith(QStringLiteral("All save states (")));
    // The entry shows the file names of every front end, and only save states.
    const QStringList patterns
        = every.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
    // A name counts as shown when any pattern, read as a wildcard, matches it.
    auto shown = [&](const char* name) {
        return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
            return QRegularExpression::fromWildcard(pattern).match(QLatin1String(name)).hasMatch();
        });
    };
    for (const char* name : {"a.zst", "a.zs1", "a.000", "a.009", "a.frz", "a.state", "a.state1"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("a.txt"));

    const std::string a = StateFile("a.zs1");
    const QString folder = QFileInfo(QString::fromStdString(a)).absolutePath();
    OpenWithShortcut(a);
    // After a.zs1 is opened, the dialog starts in its folder with the ZSNES entry chosen, the kind
    // a.zs1 is.
    OpenWithShortcut("");
    EXPECT_EQ(dialogs.lastFolder, folder);
    EXPECT_EQ(dialogs.lastSelected, entries.front());  // the ZSNES entry

    // A window that has nothing open starts in the folder a state was last opened from.
    window = std::make_unique<EditorWindow>(dialogs);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A value the dialog must overwrite, so an empty result proves it was really asked and chose
    // no entry.
    dialogs.lastSelected = QStringLiteral("not asked");
    OpenWithShortcut("");
    EXPECT_EQ(dialogs.lastFolder, folder);
    EXPECT_TRUE(dialogs.lastSelected.isEmpty());
    // Cleared again so the remembered folder does not reach later tests.
    QSettings().clear();
}

TEST_F(MenuTest, CancelledOrFailedOpenKeepsTheCurrentFile)
{
    const std::string a = StateFile("a.zs1");
    OpenWithShortcut(a);
    OpenWithShortcut("");  // the dialog was cancelled
    // A cancelled dialog shows no message.
    EXPECT_TRUE(dialogs.shown.empty());
    OpenWithShortcut(dir.File("missing.zs1"));
    ASSERT_EQ(MessageTitles(), std::vector<std::string>{workflow::kOpenFailedTitle});
    // The failure is shown with the critical icon and the normal pointer rather than the busy one,
    // and a stays the current file.
    EXPECT_EQ(dialogs.shown.front().message.icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs.shown.front().pointer, Qt::ArrowCursor);
    EXPECT_EQ(window->Process().currentFile, a);

    TypePower(1, "12");
    Shortcut(Qt::Key_S);
    // Saving still writes a; slot 1's power is read 0x50 past slot 0's.
    EXPECT_EQ(ReadState(a).At(0x321E + 0x50), 12);
}

TEST_F(MenuTest, AnUnexpectedErrorEndsInAMessageAndKeepsTheWindow)
{
    const std::string a = StateFile("a.zs1");
    OpenWithShortcut(a);
    TypePower(1, "12");
    fixture::HookedFileSystem files;
    // Every read throws, so both the open of b and the following save fail with an exception that
    // is not a file error.
    files.read
        = [](int, void*, std::size_t, std::uint64_t) -> std::int64_t { throw std::bad_alloc(); };
    // The process is pointed at the hooked file system for these two commands only.
    window->Process().files = &files;
    OpenWithShortcut(StateFile("b.zs1"));
    Shortcut(Qt::Key_S);
    // The real file system is put back before the checks.
    window->Process().files = &storage::RealFileSystem();
    ASSERT_EQ(MessageTitles(),
        (std::vector<std::string>{workflow::kOpenFailedTitle, workflow::kSaveFailedTitle}));
    // The message text carries the exception's description.
    EXPECT_NE(dialogs.shown.back().message.text.find("std::bad_alloc"), std::string::npos);
    EXPECT_EQ(dialogs.shown.back().pointer, Qt::ArrowCursor);
    EXPECT_EQ(window->Process().currentFile, a);
    EXPECT_EQ(Ui().Text(Ctl::txtPower, 1), "12");
    // a still holds exactly the image it was created with: the failing save wrote nothing.
    EXPECT_EQ(ReadState(a).Bytes(), fixture::StateImage().Plausible(7).Bytes());
}

TEST_F(MenuTest, IdentityNoticesShowOverTheBusyPointerWithTheNormalOne)
{
    const std::string path = StateFile("changed.zs1", [](fixture::StateImage& image) {
        // Records 1 and 4 are changed, so two notices come, in that order.
        image.Byte(fixture::RecordBase(1), 0).Byte(fixture::RecordBase(4), 2);
    });
    OpenWithShortcut(path);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const RecordedDialogs::Shown& shown = dialogs.shown[static_cast<std::size_t>(k)];
        EXPECT_EQ(shown.message.title, "Notice");
        // k = 0 expects the notice of record 1, k = 1 that of record 4.
        EXPECT_EQ(shown.message.text, ui::kIdentityNotices[k == 0 ? 1 : 4]);
        EXPECT_EQ(shown.message.icon, ui::Icon::Exclamation);
        // Shown with the arrow pointer although the load is busy.
        EXPECT_EQ(shown.pointer, Qt::ArrowCursor);
    }

    // The pointer while busy, and back after a message shown in the middle.
    Ui().SetBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A message in the middle of busy work is shown with the arrow, and the wait cursor returns
    // after it.
    Ui().ShowMessage({"Title", "Text", ui::Icon::None});
    EXPECT_EQ(dialogs.shown.back().pointer, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Balances SetBusy(true) so no override cursor is left for later tests.
    Ui().SetBusy(false);
}

TEST_F(MenuTest, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo)
{
    const std::string path = StateFile("a.zs1");
    OpenWithShortcut(path);
    fixture::StateImage changed = ReadState(path);
    changed.Byte(
        0x100, static_cast<std::uint8_t>(changed.At(0x100) + 1));  // another program's write
    changed.WriteTo(path);

    TypePower(0, "33");
    dialogs.nextAnswer = ui::ChangedFileAnswer::Cancel;
    // Cancel: one question, and the file still holds the other program's bytes.
    Shortcut(Qt::Key_S);
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_EQ(fixture::ReadBytes(path), changed.Bytes());

    dialogs.nextAnswer = ui::ChangedFileAnswer::Overwrite;
    // Overwrite: both the typed power and the other program's byte at 0x100 are in the file
    // afterwards.
    Shortcut(Qt::Key_S);
    EXPECT_EQ(dialogs.questions, 2);
    EXPECT_EQ(ReadState(path).At(0x321E), 33);
    EXPECT_EQ(ReadState(path).At(0x100), changed.At(0x100));

    // Built directly so its buttons and escape button can be inspected.
    const auto box = Dialogs::ChangedFileBox(window.get(), QString::fromStdString(path));
    EXPECT_EQ(box->windowTitle(), "File changed on disk");
    EXPECT_TRUE(box->text().contains("a.zs1"));
    QStringList buttons;
    for (QAbstractButton* button : box->buttons())
        buttons << button->text();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "Overwrite", "Reload"}));
    EXPECT_EQ(box->escapeButton()->text(), "Cancel");
}

TEST_F(MenuTest, ReloadTakesTheFileAsItIsNowAndATouchedFileIsNoChange)
{
    const std::string path = StateFile("a.zs1");
    OpenWithShortcut(path);

    // Rewritten with the same bytes (a new modification time): no question.
    ReadState(path).WriteTo(path);
    TypePower(0, "34");
    Shortcut(Qt::Key_S);
    // questions counts only changed-file questions; a same-bytes rewrite adds none.
    EXPECT_EQ(dialogs.questions, 0);
    EXPECT_EQ(ReadState(path).At(0x321E), 34);

    // Another program's write, answered with Reload: the window shows the file as it is now, a
    // grant ticked in the window stays ticked, and nothing is written.
    fixture::StateImage changed = ReadState(path);
    changed.Byte(0x321E, 77);
    changed.WriteTo(path);
    TypePower(0, "35");
    ShowPageOf(Ctl::chkTechs, 1);
    // Ticks the tech grant for slot 1 before the save that will be answered with Reload.
    QTest::mouseClick(Find<QCheckBox>(Ctl::chkTechs, 1), Qt::LeftButton);
    dialogs.nextAnswer = ui::ChangedFileAnswer::Reload;
    Shortcut(Qt::Key_S);
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_EQ(fixture::ReadBytes(path), changed.Bytes());
    // The power shows 77 from disk; the typed 35 is gone.
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 0)->text(), "77");
    EXPECT_TRUE(Find<QCheckBox>(Ctl::chkTechs, 1)->isChecked());

    // The reload remembered the new content: the next save asks nothing.
    Shortcut(Qt::Key_S);
    EXPECT_EQ(dialogs.questions, 1);
    // This save writes without a question, and the file then reads 0xFF at 0x344B.
    EXPECT_EQ(ReadState(path).At(0x344B), 0xFF);
}

// Each ui::Icon maps to one QMessageBox icon; CRLF in the text is shown as a plain line break,
// with only an OK button.
TEST_F(MenuTest, MessageBoxesShowTitleTextAndTheIconOfTheirKind)
{
    const std::pair<ui::Icon, QMessageBox::Icon> icons[] = {
        {ui::Icon::Exclamation, QMessageBox::Warning },
        {ui::Icon::Critical,    QMessageBox::Critical},
        {ui::Icon::None,        QMessageBox::NoIcon  },
    };
    for (const auto& [icon, shown] : icons) {
        const auto box
            = Dialogs::MessageBoxFor(window.get(), {"Notice", "line one\r\nline two", icon});
        EXPECT_EQ(box->icon(), shown);
        EXPECT_EQ(box->windowTitle(), "Notice");
        EXPECT_EQ(box->text(), "line one\nline two");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
    // The filter is turned into Qt's "name (patterns)" form.
    EXPECT_EQ(Dialogs::FileDialogFilter(ui::kFileFilter), "Zsnes Save State Files (*.zs*)");
}

TEST_F(MenuTest, HelpShowsTheTourAboutShowsTheModalAboutBoxExitClosesTheWindow)
{
    // The guide is the README's tour, beside the window rather than in front of it.
    Action("mnuFileHelp")->trigger();
    // Found by object name among the window's children; it must not be modal.
    auto* help = window->findChild<QDialog*>("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    const QString guide = help->findChild<QTextBrowser*>("txtHelp")->toPlainText();
    EXPECT_TRUE(guide.startsWith("A short tour")) << guide.left(40).toStdString();
    EXPECT_TRUE(guide.contains("Follow Changes on Disk"));
    // No in-page Markdown link syntax is left in the shown text.
    EXPECT_FALSE(guide.contains("](#"));
    help->close();
    EXPECT_TRUE(dialogs.shown.empty());
    // About is not created until its action runs.
    EXPECT_EQ(window->findChild<QDialog*>("frmAbout"), nullptr);

    Action("mnuFileAbout")->trigger();
    auto* about = window->findChild<QDialog*>("frmAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // Unlike Help, About must be modal.
    EXPECT_NE(about->windowModality(), Qt::NonModal);
    EXPECT_EQ(about->windowTitle(), "About Valdane Save State Editor");
    EXPECT_FALSE(about->findChild<QLabel*>("Picture1")->pixmap().isNull());
    auto* label = about->findChild<QLabel*>("lblAbout");
    EXPECT_EQ(label->text(), "Valdane Save State Ed.");
    auto* text = about->findChild<QPlainTextEdit*>("txtAbout");
    // Both in plain Courier New, or the fixed-pitch face standing in for it.
    for (const QFont& font : {label->font(), text->font()}) {
        EXPECT_EQ(font.family(), "Courier New");
        EXPECT_EQ(font.styleHint(), QFont::TypeWriter);
        EXPECT_FALSE(font.bold());
    }
    // Label and text share one point size.
    EXPECT_EQ(label->font().pointSizeF(), text->font().pointSizeF());
    EXPECT_TRUE(text->toPlainText().startsWith("Valdane Save State Editor v1.01\n"));
    about->close();

    // Exit with nothing edited closes the window without a question.
    Action("mnuFileExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace valdane::qttest
