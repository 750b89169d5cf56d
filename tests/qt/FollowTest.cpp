// The window follows its state on disk while another program writes it: real files written the
// way the emulators write them (in place, or a new copy renamed over the old one), real watches,
// real clicks on the bar.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "WindowFixture.h"
#include "qt/ChangeBar.h"
#include "qt/FileFollower.h"
#include "qt/StatusLine.h"
#include "qt/WindowBody.h"

namespace valdane::qttest {
namespace {

constexpr std::uint32_t kChronoHp = fixture::RecordByte(0, 0x03);

class FollowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window->Follower().SetSettle(30);
        path = StateFile("demo.zs1", [](fixture::StateImage& s) { s.Word(kChronoHp, 120); });
        ASSERT_TRUE(window->OpenFile(QString::fromStdString(path)));
    }

    // The emulator writing the state again with Chrono's HP changed: in place, or as a new copy
    // swapped in for the old one.
    void Rewrite(std::uint16_t hp, bool swapped = false)
    {
        fixture::StateImage image = ReadState(path);
        image.Word(kChronoHp, hp);
        if (!swapped)
            return image.WriteTo(path);
        image.WriteTo(path + ".tmp");
        std::filesystem::rename(path + ".tmp", path);
    }

    QString Hp() { return Find<QLineEdit>(Ctl::txtHPL, 0)->text(); }
    QString Status() { return window->StatusBar().Result(); }
    ui::qt::ChangeBar& Bar() { return *window->Body().Bar(); }
    QPushButton* BarButton(const char* name) { return Bar().findChild<QPushButton*>(name); }
    // Long enough for a change to settle several times over.
    void Quiet() { QTest::qWait(300); }

    void Type(const char* text)
    {
        QLineEdit* edit = Find<QLineEdit>(Ctl::txtLevel, 0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    std::string path;
};

TEST_F(FollowTest, AWindowWithoutEditsLoadsEachRewriteAndNamesWhatChanged)
{
    for (bool swapped : {false, true, false}) {
        SCOPED_TRACE(swapped ? "swapped in" : "in place");
        const QString before = Hp();
        const std::uint16_t hp = static_cast<std::uint16_t>(before.toInt() + 220);
        Rewrite(hp, swapped);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Hp() == QString::number(hp); }, 3000));
        EXPECT_TRUE(Status().startsWith("Reloaded demo.zs1: changed on disk at "))
            << Status().toStdString();
        EXPECT_TRUE(Status().endsWith(
            QStringLiteral("\u2014 Chrono HP (left box) %1 \u2192 %2").arg(before).arg(hp)))
            << Status().toStdString();
        EXPECT_TRUE(Bar().isHidden());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FollowTest, AWindowWithEditsOffersTheReloadAndKeepsThemUntilAsked)
{
    const QSize normal = window->size();
    Type("50");
    Rewrite(340);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Bar().isHidden(); }, 3000));
    EXPECT_EQ(Bar().Text(), "demo.zs1 changed on disk.");
    // The window makes room for the bar above the pages, and gives it back.
    EXPECT_EQ(window->size(), normal + QSize(0, Bar().sizeHint().height()));
    EXPECT_EQ(BarButton("cmdReloadFromDisk")->text(), "Reload (discards 1 edit)");
    EXPECT_EQ(BarButton("cmdKeepMyEdits")->text(), "Keep my edits");
    EXPECT_EQ(Hp(), "120");

    // Kept: the bar goes and stays gone for that version; the next one brings it back.
    QTest::mouseClick(BarButton("cmdKeepMyEdits"), Qt::LeftButton);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(window->size(), normal);
    Quiet();
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtLevel, 0)->text(), "50");
    Rewrite(341, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Bar().isHidden(); }, 3000));

    QTest::mouseClick(BarButton("cmdReloadFromDisk"), Qt::LeftButton);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(Hp(), "341");
    EXPECT_NE(Find<QLineEdit>(Ctl::txtLevel, 0)->text(), "50");
    EXPECT_TRUE(Status().contains(QStringLiteral("Chrono HP (left box) 120 \u2192 341")))
        << Status().toStdString();
    EXPECT_TRUE(window->StatusBar().Unsaved().isEmpty());
}

TEST_F(FollowTest, TheWindowsOwnSaveIsNoChange)
{
    Type("50");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(Status().startsWith("Saved demo.zs1")) << Status().toStdString();
    const QString saved = Status();
    Quiet();
    EXPECT_EQ(Status(), saved);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(dialogs.questions, 0);
}

TEST_F(FollowTest, AFileGoneOrUnreadableIsToldInTheBarAndTheValuesStay)
{
    Type("50");
    std::filesystem::remove(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Bar().isHidden(); }, 3000));
    EXPECT_EQ(Bar().Text(),
        "demo.zs1 is no longer on disk (removed or renamed). The window keeps its values.");
    EXPECT_TRUE(BarButton("cmdReloadFromDisk")->isHidden());
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtLevel, 0)->text(), "50");

    // Back, but cut short: the emulator is not done, then it is something the editor cannot read.
    std::ofstream(path, std::ios::binary) << std::string(100, '\0');
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Bar().Text().startsWith("demo.zs1 changed on disk and cannot be read: "); },
        3000))
        << Bar().Text().toStdString();
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtLevel, 0)->text(), "50");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FollowTest, TurnedOffTheWindowLeavesTheFileAlone)
{
    window->findChild<QAction*>("mnuFileFollow")->trigger();
    EXPECT_FALSE(window->Follower().On());
    Rewrite(340);
    Quiet();
    EXPECT_EQ(Hp(), "120");
    // Turned on again, it catches up with what happened meanwhile.
    window->findChild<QAction*>("mnuFileFollow")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Hp() == "340"; }, 3000));
}

}  // namespace
}  // namespace valdane::qttest
