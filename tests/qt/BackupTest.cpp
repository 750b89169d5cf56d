// The backup the window keeps before the first save of each opened file, and the File menu item
// that turns it off and on, remembered between runs.
#include <filesystem>

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "WindowFixture.h"
#include "qt/StatusLine.h"

namespace valdane::qttest {
namespace {

class BackupTest : public WindowTest
{
protected:
    // Every test starts as a first run would, and leaves no setting behind.
    void SetUp() override
    {
        QSettings().clear();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        QSettings().clear();
    }

    void NewWindow()
    {
        window = std::make_unique<EditorWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QAction* Item() { return window->findChild<QAction*>("mnuFileBackup"); }

    // Alt+F opens the File menu; the item's access key B chooses it.
    void ChooseBackupItem()
    {
        QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the File menu did not open";
        ASSERT_EQ(menu->objectName(), "mnuFile");
        QTest::keyClick(menu, Qt::Key_B);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    void Open(const std::string& path)
    {
        dialogs.nextFileName = QString::fromStdString(path);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(window->Process().currentFile, path);
    }

    void SavePower(const char* value)
    {
        ShowPageOf(Ctl::txtPower, 0);
        auto* edit = Find<QLineEdit>(Ctl::txtPower, 0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, value);
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    }

    std::string Result() { return window->StatusBar().Result().toStdString(); }
};

TEST_F(BackupTest, TheFirstSaveSinceAnOpenKeepsTheFileAsItWasLoaded)
{
    ASSERT_NE(Item(), nullptr);
    EXPECT_TRUE(Item()->isCheckable());
    EXPECT_TRUE(Item()->isChecked()) << "on unless turned off";
    const std::string a = StateFile("a.zs1", 3);
    const std::string bak = a + ".bak";
    const auto loaded = fixture::ReadBytes(a);

    Open(a);
    SavePower("99");
    EXPECT_EQ(ReadState(a).At(0x321E), 99);
    EXPECT_EQ(fixture::ReadBytes(bak), loaded);
    EXPECT_TRUE(Result().ends_with("; the file as it was loaded is kept in " + bak)) << Result();

    // Later saves keep that backup and say nothing of it.
    SavePower("98");
    EXPECT_EQ(ReadState(a).At(0x321E), 98);
    EXPECT_EQ(fixture::ReadBytes(bak), loaded);
    EXPECT_TRUE(Result().ends_with(" changed")) << Result();

    // Opened again, the file is backed up again as it is now.
    Open(a);
    const auto reopened = fixture::ReadBytes(a);
    SavePower("97");
    EXPECT_EQ(fixture::ReadBytes(bak), reopened);
    EXPECT_NE(reopened, loaded);

    // A NAME.bak the editor did not make is left alone, and nothing is saved.
    const std::string b = StateFile("b.zs1", 4);
    const std::vector<std::uint8_t> theirs = {'m', 'i', 'n', 'e'};
    fixture::StateImage notes(0);
    notes.Bytes() = theirs;
    notes.WriteTo(b + ".bak");
    const auto before = fixture::ReadBytes(b);
    Open(b);
    SavePower("96");
    EXPECT_EQ(fixture::ReadBytes(b), before);
    EXPECT_EQ(fixture::ReadBytes(b + ".bak"), theirs);
    ASSERT_EQ(MessageTitles(), std::vector<std::string>{workflow::kSaveFailedTitle});
    EXPECT_NE(dialogs.shown.back().message.text.find("turn the backup off"), std::string::npos)
        << dialogs.shown.back().message.text;
    EXPECT_TRUE(Result().starts_with("Save failed: Cannot keep a backup of")) << Result();

    // Turned off, the same save goes through and leaves that file as it is.
    ChooseBackupItem();
    SavePower("95");
    EXPECT_EQ(ReadState(b).At(0x321E), 95);
    EXPECT_EQ(fixture::ReadBytes(b + ".bak"), theirs);
}

TEST_F(BackupTest, TheMenuItemIsRememberedBetweenRuns)
{
    ChooseBackupItem();
    EXPECT_FALSE(Item()->isChecked());

    NewWindow();
    EXPECT_FALSE(Item()->isChecked());
    const std::string a = StateFile("a.zs1");
    Open(a);
    SavePower("99");
    EXPECT_EQ(ReadState(a).At(0x321E), 99);
    EXPECT_FALSE(std::filesystem::exists(a + ".bak"));
    EXPECT_TRUE(Result().ends_with(" changed")) << Result();

    // Turned on again: the next save of the open file keeps it as it was loaded last.
    ChooseBackupItem();
    EXPECT_TRUE(Item()->isChecked());
    const auto loaded = fixture::ReadBytes(a);
    SavePower("98");
    EXPECT_EQ(fixture::ReadBytes(a + ".bak"), loaded);

    NewWindow();
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace valdane::qttest
