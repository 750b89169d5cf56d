// The real window and the window-less editor, given the same file and the same edits, hold the
// same values and write the same bytes: the Qt layer adds no rule and loses no event.
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "WindowFixture.h"
#include "headless/HeadlessSurface.h"

namespace valdane::qttest {
namespace {

class ParityTest : public WindowTest
{
protected:
    // The same keys, typed into the window and into the window-less editor character by
    // character, after emptying the field.
    void Type(Ctl c, int i, std::string_view keys)
    {
        ShowPageOf(c, i);
        auto* edit = Find<QLineEdit>(c, i);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(
            edit, QString::fromLatin1(keys.data(), static_cast<qsizetype>(keys.size())));

        headless.SetText(c, i, "");
        const auto limit = static_cast<std::size_t>(ui::Info(c).typingLimit);
        for (char key : keys) {
            const std::string now = headless.Text(c, i);
            if (limit > 0 && now.size() + 1 > limit)
                continue;  // the limit swallows the key
            headless.SetText(c, i, now + key);
        }
    }

    void Click(Ctl c, int i)
    {
        ShowPageOf(c, i);
        QTest::mouseClick(Ui().Widget(c, i), Qt::LeftButton);
        if (ui::Info(c).kind == ui::Kind::Check)
            headless.SetCheckValue(c, i, 1 - headless.CheckValue(c, i));
        else
            headless.Press(c, i);
    }

    // Steps a drop-down with the arrow keys; the window-less editor picks the same entry.
    void Step(Ctl c, int i, Qt::Key key, int times)
    {
        ShowPageOf(c, i);
        auto* combo = Find<QComboBox>(c, i);
        combo->setFocus();
        for (int k = 0; k < times; ++k)
            QTest::keyClick(combo, key);
        ASSERT_TRUE(headless.SetListIndex(c, i, combo->currentIndex()));
    }

    std::vector<std::pair<std::string, std::string>> Notices(
        const std::vector<ui::Message>& messages)
    {
        std::vector<std::pair<std::string, std::string>> notices;
        for (const ui::Message& m : messages)
            notices.emplace_back(m.title, m.text);
        return notices;
    }
    std::vector<std::pair<std::string, std::string>> WindowNotices()
    {
        std::vector<ui::Message> messages;
        for (const RecordedDialogs::Shown& shown : dialogs.shown)
            messages.push_back(shown.message);
        return Notices(messages);
    }

    ui::HeadlessSurface headless;
    workflow::Process process;
};

TEST_F(ParityTest, SameFileAndSameEditsGiveTheSameValuesAndTheSameBytes)
{
    // Robo's record carries Ayla's name and face: a notice, and his fields stay out of the save.
    const std::string path = StateFile(
        "party.zs1", [](fixture::StateImage& image) { image.Byte(0x3303, 5); }, 11);
    const std::string twin = dir.File("twin.zs1");
    std::filesystem::copy_file(path, twin);

    window->OpenFile(QString::fromStdString(path));
    ASSERT_EQ(workflow::LoadStateFile(headless, process, twin), workflow::LoadResult::Loaded);
    EXPECT_EQ(NamedValues(Ui()), NamedValues(headless));
    EXPECT_EQ(WindowNotices(), Notices(headless.Messages()));

    Type(Ctl::txtPower, 2, "300");
    Type(Ctl::txtMagic, 5, "12abc");
    Type(Ctl::txtLevel, 0, "123");
    Type(Ctl::txtHPR, 6, "4567");
    Type(Ctl::txtCats, -1, "1999");
    Type(Ctl::txtSilver, -1, "2.5");
    Type(Ctl::txtScore1, -1, "70000");
    Type(Ctl::txtEHP3, -1, "1234");
    Step(Ctl::cboHelmet, 1, Qt::Key_Down, 2);
    Step(Ctl::cboWeaponLucca, -1, Qt::Key_Up, 1);
    Step(Ctl::cboStuff, -1, Qt::Key_Up, 2);
    Step(Ctl::cboNameFace, 3, Qt::Key_Up, 2);  // back to Robo
    Click(Ctl::chkExp, 2);
    Click(Ctl::chkTechs, 4);
    Click(Ctl::chkItemHelmet, -1);
    Click(Ctl::chkMoney, -1);
    Click(Ctl::cmdAR, 0);
    Click(Ctl::cmdEpoch, -1);
    ShowPageOf(Ctl::lstPortal, -1);
    auto* portals = Find<QListWidget>(Ctl::lstPortal);
    QTest::mouseClick(portals->viewport(), Qt::LeftButton, {},
        portals->visualItemRect(portals->item(6)).center());
    ASSERT_TRUE(headless.SetListIndex(Ctl::lstPortal, -1, 6));
    EXPECT_EQ(NamedValues(Ui()), NamedValues(headless));

    dialogs.Clear();
    headless.ClearMessages();
    window->Save();
    ASSERT_EQ(workflow::SaveStateFile(headless, process, twin), workflow::SaveResult::Saved);
    EXPECT_EQ(fixture::ReadBytes(path), fixture::ReadBytes(twin));
    EXPECT_EQ(NamedValues(Ui()), NamedValues(headless));
    EXPECT_EQ(WindowNotices(), Notices(headless.Messages()));
    EXPECT_EQ(ReadState(path).At(0x3303), 3);  // Robo is himself again
}

}  // namespace
}  // namespace valdane::qttest
