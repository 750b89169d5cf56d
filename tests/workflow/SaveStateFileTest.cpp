/*
 * Tests for saving a loaded state file through `workflow::SaveStateFile`. Each test builds a
 * `Session` from a `StateImage`, loads it into the headless UI, edits controls, saves, and then
 * checks the file's bytes, the UI's texts and messages, and the busy-indicator history.
 * `OpenCounter` swaps the session's file system for a counting hook, so a test can see how many
 * times the file was opened. The order is always load, edit, then save, because a save works from
 * what the last load saw. The outcome of a save is read from its `SaveResult`: Saved, SavedEarly,
 * Refused, Failed, Reloaded, Cancelled or NoFile.
 */
#include <filesystem>
#include <utime.h>

#include <gtest/gtest.h>

#include "storage/StateFile.h"
#include "support/Session.h"
#include "support/TestFileSystems.h"

using namespace valdane;
using fixture::Demo;
using fixture::RecordByte;
using fixture::Session;
using fixture::StateImage;
using ui::Ctl;
using workflow::SaveResult;

namespace {

// Counts the opens of the file during a call: one for the byte pass, one per word, one per load.
struct OpenCounter
{
    // Only opens made after construction are counted, so tests build this after `Load()` to leave
    // the load's own open out.
    int count = 0;
    fixture::HookedFileSystem files;
    explicit OpenCounter(Session& s)
    {
        // The lambda captures `this`, and `s.process.files` points at the member `files`, so the
        // counter must stay in place and outlive every save it watches.
        files.open = [this](const std::string& path, storage::OpenMode mode) {
            ++count;
            // Forwards to the real file system, so the save behaves as it would unhooked and only
            // the count is added.
            return files.real.Open(path, mode);
        };
        s.process.files = &files;
    }
};

}  // namespace

TEST(SaveStateFile, WritesTheEditsAndReloads)
{
    Session s(Demo());
    s.Load();
    s.ui.SetText(Ctl::txtPower, 2, "99");
    s.ui.SetCheckValue(Ctl::chkExp, 2, 1);
    // Element -1 is used for controls that have no per-character element, as with the other single
    // fields below.
    s.ui.SetText(Ctl::txtEHP7, -1, "999");
    s.ui.SetText(Ctl::txtHPL, 2, "65535");
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    StateImage expected = Demo();
    expected.Byte(0x32BE, 99)
        .Byte(0x32C6, 0x7F)
        .Byte(0x32C7, 0x96)
        .Byte(0x32C8, 0x98)
        .Byte(0x32C9, 0x00);
    expected.Word(0x6EC3, 999).Word(0x32B6, 0xFFFF);
    const auto bytes = s.Bytes();
    // 0x32CA is in the list although `expected` leaves it alone, so an edit next to it is also
    // checked for not spilling over. Each word is checked at both of its bytes: 0x6EC3/0x6EC4 and
    // 0x32B6/0x32B7.
    for (std::uint32_t offset :
        {0x32BEu, 0x32C6u, 0x32C7u, 0x32C8u, 0x32C9u, 0x32CAu, 0x6EC3u, 0x6EC4u, 0x32B6u, 0x32B7u})
        EXPECT_EQ(bytes[offset], expected.At(offset)) << std::hex << offset;
    EXPECT_EQ(s.ui.CheckValue(Ctl::chkExp, 2), 1) << "the option survives the reload";
    EXPECT_EQ(s.ui.Text(Ctl::txtPower, 2), "99");
    // Three busy on/off pairs. The early-save test shows that a save without a reload adds one
    // pair, so here there is one pair for the load, one for the save and one for its reload.
    EXPECT_EQ(s.ui.BusyChanges(), (std::vector<bool>{true, false, true, false, true, false}));
}

// A ZSNES state gets its words after the count is taken; the count still sees each byte of them.
TEST(SaveStateFile, CountsEachByteItChanged)
{
    Session s(Demo());
    s.Load();
    // Each case below is compared against the previous save, because the session keeps its state
    // across the loop.
    s.ui.SetText(Ctl::txtEHP7, -1, "999");  // 0x03E7
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const struct
    {
        const char* text;
        std::size_t changed;
    } cases[] = {
        {"999",  0}, // the same word
        {"743",  1}, // 0x02E7: the high byte only
        {"744",  1}, // 0x02E8: the low byte only
        {"1001", 2}, // 0x03E9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        s.ui.SetText(Ctl::txtEHP7, -1, c.text);
        ASSERT_EQ(s.Save(), SaveResult::Saved);
        EXPECT_EQ(s.process.bytesChanged, c.changed);
    }
}

TEST(SaveStateFile, EmptyPathDoesNothing)
{
    ui::HeadlessSurface ui;
    workflow::Process process;
    // No session is needed here: with an empty path the call returns before touching the UI, and
    // the busy indicator is never switched.
    EXPECT_EQ(workflow::SaveStateFile(ui, process, ""), SaveResult::NoFile);
    EXPECT_TRUE(ui.BusyChanges().empty());
}

TEST(SaveStateFile, WritesEquipmentCodesByTheirLists)
{
    const struct
    {
        int slot;
        Ctl list;
        int element;
        int index;
        std::uint32_t rel;
        std::uint8_t code;
    } cases[] = {
        {0, Ctl::cboWeaponChrono, -1, 16, 0x29, 0x4F},
        {0, Ctl::cboWeaponChrono, -1, 17, 0x29, 0x53},
        {0, Ctl::cboWeaponChrono, -1, 0,  0x29, 0x01},
        {0, Ctl::cboWeaponChrono, -1, 15, 0x29, 0x10},
        {4, Ctl::cboWeaponFrog,   -1, 8,  0x29, 0x43},
        {4, Ctl::cboWeaponFrog,   -1, 9,  0x29, 0x50},
        {6, Ctl::cboWeaponMagus,  -1, 3,  0x29, 0x4E},
        {1, Ctl::cboHelmet,       1,  0,  0x27, 0x7C},
        {2, Ctl::cboArmor,        2,  31, 0x28, 0x7A},
        {3, Ctl::cboAcc,          3,  38, 0x2A, 0xBB},
    };
    Session s(Demo());
    s.Load();
    // The cases share one session, so each case's save and reload start from the file that the
    // previous case wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::Info(c.list).name);
        s.Set(c.list, c.element, c.index);
        ASSERT_EQ(s.Save(), SaveResult::Saved);
        // Only the target byte's code is asserted. The list index must map to that code, and the
        // reload must map the code back to the same index.
        EXPECT_EQ(s.Bytes()[RecordByte(c.slot, c.rel)], c.code);
        EXPECT_EQ(s.ui.ListIndex(c.list, c.element), c.index) << "reloads as the same entry";
    }
}

TEST(SaveStateFile, ListsWithoutASelectionKeepTheirBytes)
{
    // Chrono's empty helmet and armour, a weapon from another list and the "nothing" codes.
    StateImage image = Demo();
    // These bytes match no entry of their lists, so the lists load with no selection. A save must
    // then leave each byte exactly as it was loaded.
    image.Byte(RecordByte(0, 0x27), 0x00)
        .Byte(RecordByte(0, 0x28), 0x00)
        .Byte(RecordByte(4, 0x29), 0x44);
    image.Byte(RecordByte(1, 0x27), 0x7B)
        .Byte(RecordByte(1, 0x28), 0x5A)
        .Byte(RecordByte(1, 0x2A), 0x94)
        .Byte(RecordByte(1, 0x29), 0x00);
    image.Byte(0x10CB9, 12)
        .Byte(0x10C8F, 3)
        .Byte(0x10D0A, 9)
        .Byte(0x10DAF, 1)
        .Byte(0x10DE5, 200)
        .Byte(0x10C13, 7);
    Session s(image);
    s.Load();
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    for (std::uint32_t offset : {RecordByte(0, 0x27), RecordByte(0, 0x28), RecordByte(4, 0x29),
             RecordByte(1, 0x27), RecordByte(1, 0x28), RecordByte(1, 0x2A), RecordByte(1, 0x29),
             0x10CB9u, 0x10C8Fu, 0x10D0Au, 0x10DAFu, 0x10DE5u, 0x10C13u})
        EXPECT_EQ(s.Bytes()[offset], image.At(offset)) << std::hex << offset;
    // Picking an entry does write it.
    s.Set(Ctl::lstPortal, -1, 3);
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    EXPECT_EQ(s.Bytes()[0x10CB9], 3);
}

TEST(SaveStateFile, AutoReviveIsWrittenAsAWord)
{
    // Record 0 starts with 0xFE and record 1 with 0xFF at 0x22, and both have 0x77 at 0x23. Only
    // 0xFF loads as "Enabled".
    Session s(Demo()
                  .Byte(RecordByte(0, 0x22), 0xFE)
                  .Byte(RecordByte(1, 0x22), 0xFF)
                  .Byte(RecordByte(0, 0x23), 0x77)
                  .Byte(RecordByte(1, 0x23), 0x77));
    s.Load();
    EXPECT_EQ(s.ui.Caption(Ctl::cmdAR, 0), "Disabled");
    EXPECT_EQ(s.ui.Caption(Ctl::cmdAR, 1), "Enabled");
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const auto bytes = s.Bytes();
    // Saving rewrites both bytes of the pair: disabled becomes 00 00 and enabled becomes FF 00, so
    // the loaded 0x77 at 0x23 is cleared in both records.
    EXPECT_EQ(bytes[RecordByte(0, 0x22)], 0x00);
    EXPECT_EQ(bytes[RecordByte(1, 0x22)], 0xFF);
    EXPECT_EQ(bytes[RecordByte(0, 0x23)], 0x00);
    EXPECT_EQ(bytes[RecordByte(1, 0x23)], 0x00);
}

TEST(SaveStateFile, AChangedRecordKeepsEverythingButItsIdentity)
{
    // Storing 5 in record 3's first byte makes the record's character differ from the one the slot
    // expects. That marks the record as changed, and the record is then left alone.
    StateImage image = Demo().Byte(RecordByte(3, 0), 5);
    Session s(image);
    s.Load();
    s.ui.SetText(Ctl::txtHPL, 3, "junk");  // not saved, so not checked
    s.ui.SetText(Ctl::txtPower, 3, "1");
    OpenCounter opens(s);
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    // The lock, the byte pass, the words, the reload.
    EXPECT_EQ(opens.count, 1 + 1 + 43 + 1) << "five words fewer for the changed record";
    const auto bytes = s.Bytes();
    // All 0x50 bytes of the record are compared, so neither the Power edit nor anything else may
    // reach a changed record.
    for (std::uint32_t rel = 0; rel < 0x50; ++rel)
        EXPECT_EQ(bytes[RecordByte(3, rel)], image.At(RecordByte(3, rel))) << rel;
    // Putting the right character back makes the record editable again.
    s.Set(Ctl::cboNameFace, 3, 3);
    s.ui.ClearMessages();
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    EXPECT_EQ(s.Bytes()[RecordByte(3, 0)], 3);
    EXPECT_TRUE(s.ui.Messages().empty());
    EXPECT_FALSE(s.process.NameFaceChanged[3]);
}

TEST(SaveStateFile, AChangedSeventhRecordWritesOnlyTheRecordBytes)
{
    // A zero first byte in record 6 makes the save stop after the byte pass. It then returns
    // `SavedEarly`, with only two opens and one busy pair.
    StateImage image = Demo().Byte(RecordByte(6, 0), 0);
    Session s(image);
    s.Load();
    s.ui.SetText(Ctl::txtPower, 0, "201");
    // The money and techs checkboxes and the HP word are edited too, but `expected` holds only the
    // Power byte and the auto-revive pairs. None of these other edits reach the file on an early
    // end.
    s.ui.SetCheckValue(Ctl::chkMoney, -1, 1);
    s.ui.SetCheckValue(Ctl::chkTechs, 0, 1);
    s.ui.SetText(Ctl::txtHPL, 0, "1");
    s.ui.ClearMessages();
    const auto busyBefore = s.ui.BusyChanges().size();
    OpenCounter opens(s);
    ASSERT_EQ(s.Save(), SaveResult::SavedEarly);
    EXPECT_EQ(opens.count, 1 + 1) << "the lock and the byte pass: no word written and no reload";
    EXPECT_TRUE(s.ui.Messages().empty());
    EXPECT_EQ(s.ui.BusyChanges().size(), busyBefore + 2);
    StateImage expected = image;
    expected.Byte(RecordByte(0, 0x0B), 201);
    for (int slot = 0; slot < 6; ++slot)
        expected.Byte(RecordByte(slot, 0x23), 0)
            .Byte(RecordByte(slot, 0x22), image.At(RecordByte(slot, 0x22)) == 0xFF ? 0xFF : 0);
    EXPECT_EQ(s.Bytes(), expected.Bytes());
}

TEST(SaveStateFile, AnEarlyEndIsNotTakenForAnotherProgramsChange)
{
    Session s(Demo().Byte(RecordByte(6, 0), 0));
    s.Load();
    s.ui.SetText(Ctl::txtPower, 0, "201");
    ASSERT_EQ(s.Save(), SaveResult::SavedEarly);
    s.ui.SetText(Ctl::txtPower, 0, "202");
    // The second save must not ask about a changed file, even though the first save wrote to it.
    // The save's own writes count as the last known state.
    EXPECT_EQ(s.Save(), SaveResult::SavedEarly);
    EXPECT_EQ(s.ui.ChangedFileQuestions(), 0) << "the first save's own writes";
    EXPECT_EQ(s.Bytes()[RecordByte(0, 0x0B)], 202);
}

TEST(SaveStateFile, RefusesTextsThatCannotBeStoredAndWritesNothing)
{
    const struct
    {
        Ctl ctl;
        int element;
        const char* text;
        const char* names;
    } cases[] = {
        {Ctl::txtLevel,     0,  "",      "\"Chrono\" tab, \"Level:\" holds \"\""          },
        {Ctl::txtHPL,       1,  "abc",   "\"Marle\" tab, \"HP: (left box)\" holds \"abc\""},
        {Ctl::txtMPR,       2,  "-1",    "from 0 to 65535"                                },
        {Ctl::txtTPN,       6,  "65536", "\"Magus\" tab"                                  },
        {Ctl::txtLevel,     3,  "256",   "from 0 to 255"                                  },
        {Ctl::txtBoost,     -1, "1e",    "\"Race\" tab, \"# Speed Boosts:\""              },
        {Ctl::txtTimeBoost, -1, "x",     "\"Time Boost:\""                                },
        {Ctl::txtScore1,    -1, "-3",    "\"Score 1:\" holds \"-3\""                      },
        {Ctl::txtScore3,    -1, "",      "\"Score 3:\""                                   },
        {Ctl::txtCHP1,      -1, "12a",   "\"Battle HP\" tab, \"Chr #1:\""                 },
        {Ctl::txtEHP7,      -1, "-",     "\"Enemy: (7th)\""                               },
    };
    const StateImage image = Demo();
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::Info(c.ctl).name);
        // A fresh session per case keeps one case's bad text from leaking into the next.
        Session s(image);
        s.Load();
        s.ui.SetText(Ctl::txtPower, 0, "1");  // a valid edit that must not reach the file either
        s.ui.SetText(c.ctl, c.element, c.text);
        s.ui.ClearMessages();
        OpenCounter opens(s);
        EXPECT_EQ(s.Save(), SaveResult::Refused);
        // Zero opens, not even the lock: the texts are checked before the file is touched.
        EXPECT_EQ(opens.count, 0);
        ASSERT_EQ(s.ui.Messages().size(), 1u);
        EXPECT_EQ(s.ui.Messages()[0].title, "Cannot save");
        EXPECT_NE(s.ui.Messages()[0].text.find(c.names), std::string::npos)
            << s.ui.Messages()[0].text;
        // The refused text stays in its box so it can be corrected, and the file still equals the
        // image although Power held a valid edit.
        EXPECT_EQ(s.ui.Text(c.ctl, c.element), c.text);
        EXPECT_EQ(s.Bytes(), image.Bytes());
    }

    // All of them at once: one box names the first ten, one line each, and counts the rest.
    Session s(image);
    s.Load();
    for (const auto& c : cases)
        s.ui.SetText(c.ctl, c.element, c.text);
    s.ui.ClearMessages();
    EXPECT_EQ(s.Save(), SaveResult::Refused);
    // Every bad field is collected, not just the first one.
    EXPECT_EQ(s.process.refused.size(), std::size(cases));
    ASSERT_EQ(s.ui.Messages().size(), 1u);
    const std::string& text = s.ui.Messages()[0].text;
    EXPECT_TRUE(text.starts_with("11 fields cannot be saved:\nOn the \"Chrono\" tab, \"Level:\""))
        << text;
    // Worked count: the header line ends with one newline, the ten named fields are joined by
    // nine, and "and 1 more." and the closing sentence each add one, which makes 12.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;
    EXPECT_TRUE(text.ends_with("\nand 1 more.\nNothing was saved; the file is unchanged.")) << text;
    EXPECT_EQ(s.Bytes(), image.Bytes());
}

TEST(SaveStateFile, LoadedValuesLongerThanTheBoxesSaveBackUnchanged)
{
    StateImage image = Demo();
    // These loaded values must turn back into exactly the same bytes when the unedited boxes are
    // saved.
    image.Word(RecordByte(0, 0x03), 54321)
        .Word(0x6A43, 12345)
        .Byte(RecordByte(0, 0x12), 200)
        .Byte(0xCAD, 123);
    Session s(image);
    s.Load();
    EXPECT_EQ(s.ui.Text(Ctl::txtHPL, 0), "54321");
    EXPECT_EQ(s.ui.Text(Ctl::txtCHP1), "12345");
    EXPECT_EQ(s.ui.Text(Ctl::txtBoost), "123");
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const auto bytes = s.Bytes();
    for (std::uint32_t offset :
        {RecordByte(0, 0x03), RecordByte(0, 0x04), 0x6A43u, 0x6A44u, RecordByte(0, 0x12), 0xCADu})
        EXPECT_EQ(bytes[offset], image.At(offset));
}

TEST(SaveStateFile, ReportsAFileThatCannotBeWrittenAndCreatesNone)
{
    const StateImage image = Demo();
    const struct
    {
        const char* what;
        void (*spoil)(const std::string& path);
        const char* says;
    } cases[] = {
        {"deleted",                 [](const std::string& p) { std::filesystem::remove(p); },               "No such file"  },
        {"shortened",               [](const std::string& p) { std::filesystem::resize_file(p, 0x10DE5); },
         "69093 bytes long"                                                                                                 },
        {"replaced by a directory",
         [](const std::string& p) {
                std::filesystem::remove(p);
                std::filesystem::create_directory(p);
            },                                                                                              "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(image);
        s.Load();
        s.ui.SetText(Ctl::txtPower, 0, "1");
        c.spoil(s.path);
        // A snapshot is taken only while a regular file exists. For the deleted and directory
        // cases it is left empty and is not compared.
        const auto before
            = std::filesystem::exists(s.path) && std::filesystem::is_regular_file(s.path)
            ? s.Bytes()
            : std::vector<std::uint8_t>{};
        s.ui.ClearMessages();
        EXPECT_EQ(s.Save(), SaveResult::Failed);
        ASSERT_EQ(s.ui.Messages().size(), 1u);
        EXPECT_EQ(s.ui.Messages()[0].title, "Save failed");
        EXPECT_NE(s.ui.Messages()[0].text.find(c.says), std::string::npos)
            << s.ui.Messages()[0].text;
        EXPECT_EQ(s.ui.Text(Ctl::txtPower, 0), "1") << "no reload";
        if (std::filesystem::is_regular_file(s.path)) {
            EXPECT_EQ(s.Bytes(), before);
        } else if (std::string(c.what) == "deleted") {
            EXPECT_FALSE(std::filesystem::exists(s.path));
        }
        // The busy indicator ends switched off even when the save fails.
        EXPECT_EQ(s.ui.BusyChanges().back(), false);
    }
}

TEST(SaveStateFile, AsksBeforeOverwritingAFileThatChangedOnDisk)
{
    const StateImage original = Demo();
    StateImage newer = original;
    // The file on disk is replaced after the load with two bytes changed. The save must notice
    // this and ask once.
    newer.Byte(RecordByte(2, 0x0B), 42)
        .Byte(RecordByte(5, 0x0C), 43);  // the emulator saved again meanwhile
    const struct
    {
        ui::ChangedFileAnswer answer;
        SaveResult result;
        int power;  // Lucca's Power on disk afterwards
        int stamina;  // Ayla's Stamina on disk afterwards
        const char* shown;
    } cases[] = {
        {ui::ChangedFileAnswer::Overwrite, SaveResult::Saved, 99,                               original.At(RecordByte(5, 0x0C)),
         "99"},
        {ui::ChangedFileAnswer::Reload,                                SaveResult::Reloaded,                     42,  43,    "42"      },
        {ui::ChangedFileAnswer::Cancel,                                SaveResult::Cancelled,                     42, 43,   "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Session s(original);
        s.Load();
        s.ui.SetText(Ctl::txtPower, 2, "99");
        s.ui.SetCheckValue(Ctl::chkTechs, 0, 1);  // not filled by a load: survives a reload
        newer.WriteTo(s.path);
        s.ui.SetChangedFileAnswer(c.answer);
        EXPECT_EQ(s.Save(), c.result);
        EXPECT_EQ(s.ui.ChangedFileQuestions(), 1);
        const auto bytes = s.Bytes();
        EXPECT_EQ(bytes[RecordByte(2, 0x0B)], c.power);
        EXPECT_EQ(bytes[RecordByte(5, 0x0C)], c.stamina);
        EXPECT_EQ(s.ui.Text(Ctl::txtPower, 2), c.shown);
        // `chkTechs` keeps its tick in all three cases, because a load does not fill it.
        EXPECT_EQ(s.ui.CheckValue(Ctl::chkTechs, 0), 1);
        if (c.answer == ui::ChangedFileAnswer::Cancel) {
            EXPECT_EQ(bytes, newer.Bytes());
        }
        EXPECT_EQ(s.ui.BusyChanges().back(), false);
        // Whatever the answer, the next save of an untouched file asks nothing.
        if (c.answer != ui::ChangedFileAnswer::Cancel) {
            EXPECT_EQ(s.Save(), SaveResult::Saved);
            EXPECT_EQ(s.ui.ChangedFileQuestions(), 1);
        }
    }
}

TEST(SaveStateFile, ATouchedFileWithTheSameBytesSavesWithoutAQuestion)
{
    Session s(Demo());
    s.Load();
    Demo().WriteTo(s.path);  // rewritten with the same content: a new modification time
    ::utime(s.path.c_str(), nullptr);
    EXPECT_EQ(s.Save(), SaveResult::Saved);
    EXPECT_EQ(s.Save(), SaveResult::Saved);
    EXPECT_EQ(s.ui.ChangedFileQuestions(), 0);
}
