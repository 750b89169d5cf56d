// The ways to a file besides File > Open: Open Recent, the Slots menu and its keys, a drop.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "WindowFixture.h"
#include "qt/RecentFiles.h"
#include "qt/StatusLine.h"

namespace valdane::qttest {
namespace {

// Fixture for the ways into a file that bypass File > Open, with helpers that open a file straight
// through the window and read back which file the window's process now holds.
class OpenWaysTest : public WindowTest
{
protected:
    // Calls OpenFile directly, so the open dialog is never involved. The result is returned so
    // that ASSERT_TRUE can stop a test whose setup file did not load.
    bool Open(const std::string& path) { return window->OpenFile(QString::fromStdString(path)); }
    std::string Current() { return window->Process().currentFile; }

    // The submenu's items as the File menu shows them.
    QList<QAction*> Items(const char* menu)
    {
        // The submenus are read only after the File menu has been told it is about to show, as a
        // user's click would tell it, so whatever the menu does on showing has been done.
        QMenu* file = window->findChild<QMenu*>("mnuFile");
        emit file->aboutToShow();
        QList<QAction*> items;
        // Separators are left out so that indexes count entries only; Clear Menu is an entry and
        // stays in the list.
        for (QAction* a : window->findChild<QMenu*>(menu)->actions())
            if (!a->isSeparator())
                items << a;
        return items;
    }
};

TEST_F(OpenWaysTest, OpenRecentListsTheLastTenNewestFirstGreysTheMissingAndOpensOne)
{
    std::vector<std::string> files;
    // Twelve files are opened in order, each newer than the last. A ten-entry list drops game0 and
    // game1, which puts game11 first and game2 tenth.
    for (int k = 0; k < 12; ++k) {
        files.push_back(StateFile("game" + std::to_string(k) + ".zs1", 10 + k));
        ASSERT_TRUE(Open(files.back()));
    }
    // game10 is removed after it was opened, so it is still listed but must be greyed.
    std::filesystem::remove(files[10]);
    QList<QAction*> items = Items("mnuFileRecent");
    ASSERT_EQ(items.size(), 11);  // ten files and Clear Menu
    // The newest entry carries the mnemonic &1, the file name and, in parentheses, its folder.
    EXPECT_EQ(items[0]->text(),
        QStringLiteral("&1 game11.zs1 (%1)").arg(QString::fromStdString(dir.Path().string())));
    // The tenth entry is numbered &0, not &10. left(12) cuts the text before the folder part.
    EXPECT_EQ(items[9]->text().left(12), "&0 game2.zs1");
    EXPECT_FALSE(items[1]->isEnabled());  // game10.zs1, gone
    EXPECT_TRUE(items[2]->isEnabled());

    // Newest first, index 5 is game11, game10, game9, game8, game7, game6: the sixth, game6.
    items[5]->trigger();  // game6.zs1
    EXPECT_EQ(Current(), files[6]);
    EXPECT_TRUE(window->StatusBar().Result().startsWith("Loaded game6.zs1"));
    // Opening an entry moves it to the front of the list.
    EXPECT_EQ(window->Recent().Files().front().toStdString(), files[6]);

    // Remembered for the next window.
    window.reset();
    // A fresh window built with the same dialogs must show the list that the last window left
    // behind.
    window = std::make_unique<EditorWindow>(dialogs);
    EXPECT_EQ(Items("mnuFileRecent")[0]->text().left(12), "&1 game6.zs1");
    // Clear Menu is the last non-separator entry.
    Items("mnuFileRecent").back()->trigger();  // Clear Menu
    EXPECT_TRUE(window->Recent().Files().empty());
}

TEST_F(OpenWaysTest, SlotsListTheSiblingsOfEachEmulatorsNamingAndCtrlDigitOpensOne)
{
    // For each naming scheme: the file to open, the siblings the Slots menu must list, files it
    // must leave out, the digit pressed with Ctrl and the file that key must open.
    struct Naming
    {
        const char* open;
        std::vector<const char*> siblings;  // in slot order, the newest last
        std::vector<const char*> others;  // another game's, another emulator's
        Qt::Key key;
        const char* keyed;
    };
    // Each case's key opens a sibling other than the one opened, so the test can tell whether the
    // key acted.
    const Naming namings[] = {
        {"game.zs1",    {"game.zst", "game.zs1", "game.zs3", "game.z12"}, {"other.zs2", "game.000"},
         Qt::Key_3,                                                                                               "game.zs3"  },
        {"game.001",    {"game.000", "game.001", "game.009"},             {"game.state", "other.002"}, Qt::Key_9,
         "game.009"                                                                                                           },
        {"game.state2", {"game.state", "game.state2", "game.state.auto"}, {"game.zs2", "gam.state"},
         Qt::Key_0,                                                                                               "game.state"},
    };
    // Incremented for each file so that no two images are alike.
    int seed = 20;
    for (const Naming& n : namings) {
        SCOPED_TRACE(n.open);
        // Each case gets a fresh folder, so one case's files never show up among another's slots.
        const fixture::TempDir folder;
        auto made = [&](const char* name, int age) {
            fixture::StateImage image;
            image.Plausible(static_cast<unsigned>(++seed));
            image.WriteTo(folder.File(name));
            // Each file is backdated by its age in minutes. Siblings get 99, 98 and so on, so
            // later entries are newer. The others get age 0, making them the newest of all, so age
            // alone cannot keep them off the menu.
            std::filesystem::last_write_time(folder.File(name),
                std::filesystem::file_time_type::clock::now() - std::chrono::minutes(age));
        };
        int age = 100;
        for (const char* name : n.siblings)
            made(name, --age);
        for (const char* name : n.others)
            made(name, 0);
        ASSERT_TRUE(Open(folder.File(n.open)));

        const QList<QAction*> items = Items("mnuFileSlots");
        // Exactly as many entries as siblings: none of the others slipped in.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(n.siblings.size()));
        for (qsizetype k = 0; k < items.size(); ++k) {
            SCOPED_TRACE(n.siblings[static_cast<std::size_t>(k)]);
            const QString text = items[k]->text();
            EXPECT_TRUE(text.contains(
                QStringLiteral(": %1, ").arg(n.siblings[static_cast<std::size_t>(k)])))
                << text.toStdString();
            // Only the last entry, the newest sibling, is marked " (newest)".
            EXPECT_EQ(text.endsWith(" (newest)"), k == items.size() - 1) << text.toStdString();
            // Exactly the entry naming the opened file is checked.
            EXPECT_EQ(items[k]->isChecked(), text.contains(QStringLiteral(": %1, ").arg(n.open)));
        }
        QTest::keyClick(window.get(), n.key, Qt::ControlModifier);
        EXPECT_EQ(Current(), folder.File(n.keyed));
    }
}

TEST_F(OpenWaysTest, ADroppedStateOpensAndAnythingElseIsRefusedAsOpenRefusesIt)
{
    const std::string a = StateFile("a.zs1", 3), b = StateFile("b.zs1", 4);
    ASSERT_TRUE(Open(a));
    // The drop carries the path both as a local-file URL and as plain text, then sends a
    // drag-enter and a drop, and both must be accepted. The short wait lets any queued work from
    // the drop run before the checks.
    auto drop = [&](QWidget* target, const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        data.setText(QString::fromStdString(path));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        QTest::qWait(20);
    };
    // On a text box the file is opened, not typed in.
    auto* power = Find<QLineEdit>(Ctl::txtPower, 0);
    // Dropped on a line edit, the file must open instead of landing in the field as typed text.
    drop(power, b);
    EXPECT_EQ(Current(), b);
    EXPECT_FALSE(power->text().contains("b.zs1"));

    // A text file that is no state: the drop is still accepted as an event, but the open fails,
    // the current file stays b, and one "Open failed" message is shown.
    const std::string junk = dir.File("notes.txt");
    std::ofstream(junk) << "not a state";
    drop(window.get(), junk);
    EXPECT_EQ(Current(), b);
    ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Open failed"});
}

}  // namespace
}  // namespace valdane::qttest
