// Typing into the real text boxes: the input rules run on every change, the typing limits stop
// typing only, and text the program sets is never cut.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>

#include "WindowFixture.h"

namespace valdane::qttest {
namespace {

class InputTest : public WindowTest
{
protected:
    QLineEdit* Focus(Ctl c, int i)
    {
        ShowPageOf(c, i);
        auto* edit = Find<QLineEdit>(c, i);
        edit->setFocus();
        return edit;
    }

    // Empties a field the way a user does: select everything, delete it.
    QLineEdit* Clear(Ctl c, int i)
    {
        QLineEdit* edit = Focus(c, i);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        return edit;
    }
};

TEST_F(InputTest, TypingRunsTheFieldsRuleAndStopsAtItsLimit)
{
    struct Case
    {
        Ctl ctl;
        int element;
        const char* keys;
        const char* shows;
    };
    const Case cases[] = {
        {Ctl::txtPower,   2,  "300",   "255"  }, // byte rule: the bound
        {Ctl::txtMagic,   0,  "12abc", "12"   }, // byte rule: letters dropped as typed
        {Ctl::txtSilver,  -1, "abc",   "0"    }, // byte rule: no number at all
        {Ctl::txtStamina, 6,  "1999",  "255"  }, // ruled, no limit
        {Ctl::txtCats,    -1, "1999",  "199"  }, // ruled and limited: the limit stops the fourth digit
        {Ctl::txtScore1,  -1, "70000", "65535"},
        {Ctl::txtScore2,  -1, "-3",    "-3"   }, // the upper bound alone leaves the rest as typed
        {Ctl::txtLevel,   0,  "abc",   "ab"   }, // no rule: only the limit
        {Ctl::txtHPL,     1,  "12345", "123"  },
        {Ctl::txtMPR,     3,  "999",   "99"   },
        {Ctl::txtTPN,     4,  "1234",  "123"  },
        {Ctl::txtBoost,   -1, "123",   "12"   },
        {Ctl::txtEHP7,    -1, "1000",  "100"  },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::ElementName(c.ctl, c.element) + " <- " + c.keys);
        QLineEdit* edit = Clear(c.ctl, c.element);
        QTest::keyClicks(edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->text().toStdString(), c.shows);
        EXPECT_EQ(Ui().Text(c.ctl, c.element), c.shows);
    }
    // Deleting the last digit of a byte field leaves "0", and typing goes on after it.
    QLineEdit* power = Clear(Ctl::txtPower, 2);
    EXPECT_EQ(power->text(), "0");
    QTest::keyClicks(power, "42");
    EXPECT_EQ(power->text(), "42");
    // The rule touches only the element typed into.
    EXPECT_EQ(Ui().Text(Ctl::txtPower, 3), "");
}

TEST_F(InputTest, PastedTextPassesTheSameRulesAndLimits)
{
    QApplication::clipboard()->setText("1.5");
    QLineEdit* magic = Clear(Ctl::txtMagic, 1);
    QTest::keyClick(magic, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(magic->text(), "2");

    QApplication::clipboard()->setText("123");
    QLineEdit* level = Clear(Ctl::txtLevel, 1);
    QTest::keyClick(level, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(level->text(), "");  // three characters would pass the limit of two
    QApplication::clipboard()->setText("7");
    QTest::keyClick(level, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(level->text(), "7");
}

TEST_F(InputTest, ReadOnlyBoxesRefuseTyping)
{
    ShowPageOf(Ctl::txtMoney, -1);
    auto* money = Find<QLineEdit>(Ctl::txtMoney);
    money->setFocus();
    QTest::keyClicks(money, "123");
    EXPECT_EQ(money->text(), "");
}

TEST_F(InputTest, LoadedTextLongerThanTheLimitShowsInFullCanBeShortenedAndSavesBack)
{
    const std::string path
        = StateFile("long.zs1", [](fixture::StateImage& image) { image.Word(0x3216, 54321); });
    window->OpenFile(QString::fromStdString(path));
    QLineEdit* hp = Focus(Ctl::txtHPL, 0);
    ASSERT_EQ(hp->text(), "54321");

    // Saving with an edit elsewhere writes the five digits back as they are.
    QLineEdit* power = Clear(Ctl::txtPower, 0);
    QTest::keyClicks(power, "50");
    window->Save();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().message.text;
    const fixture::StateImage saved = ReadState(path);
    EXPECT_EQ(saved.WordAt(0x3216), 54321);
    EXPECT_EQ(saved.At(0x321E), 50);

    // Deleting works; the text may not grow while it is longer than the limit.
    hp = Focus(Ctl::txtHPL, 0);
    hp->end(false);
    QTest::keyClick(hp, Qt::Key_Backspace);
    EXPECT_EQ(hp->text(), "5432");
    QTest::keyClicks(hp, "9");
    EXPECT_EQ(hp->text(), "5432");
    QTest::keyClick(hp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(hp, "7777");
    EXPECT_EQ(hp->text(), "777");
}

}  // namespace
}  // namespace valdane::qttest
