/*
 * Drives LoadStateFile through a Session, which writes a StateImage to its path and loads it into
 * a headless window and a Process, then checks what the window shows. The tests cover values
 * filled on every page and notices, in slot order, for records whose identity byte changed. They
 * also cover empty selections for codes no list entry stands for, refused files that leave the
 * window and currentFile untouched, opening for reading only, repeated loads and the notice for a
 * file without any known header.
 */
#include <algorithm>
#include <cstring>
#include <fcntl.h>

#include <gtest/gtest.h>

#include "storage/StateFile.h"
#include "support/Session.h"
#include "support/TestFileSystems.h"
#include "ui/Texts.h"

using namespace valdane;
using fixture::Demo;
using fixture::RecordByte;
using fixture::Session;
using fixture::StateImage;
using ui::Ctl;

namespace { }  // namespace

TEST(LoadStateFile, FillsEveryPageFromAnIntactFile)
{
    StateImage image = Demo();
    // Lucca's record (slot 2) gets the largest word and byte, so they must show unchanged as
    // "65535" and "255".
    image.Word(RecordByte(2, 0x03), 0xFFFF).Byte(RecordByte(2, 0x0B), 255);  // Lucca
    image.Word(0x6A43, 300).Word(0x10D45, 40000).Byte(0x10C13, 174).Byte(0x10CB9, 6);
    Session s(image);
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    EXPECT_TRUE(s.ui.Messages().empty());
    // No record carries another identity here, so no NameFaceChanged flag is set.
    EXPECT_EQ(s.process.NameFaceChanged, (std::array<bool, 7>{}));
    EXPECT_EQ(s.ui.Text(Ctl::txtHPL, 2), "65535");
    EXPECT_EQ(s.ui.Text(Ctl::txtPower, 2), "255");
    EXPECT_EQ(s.ui.Text(Ctl::txtCHP1), "300");
    EXPECT_EQ(s.ui.Text(Ctl::txtScore2), "40000");
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboStuff), 4);
    EXPECT_EQ(s.ui.Caption(Ctl::lblEditor, 140), ui::kStuffDescriptions[4]);
    EXPECT_EQ(s.ui.Left(Ctl::imgPortal, 6), 360);
    EXPECT_EQ(s.ui.Left(Ctl::imgPortal, 0), -20000);
    EXPECT_EQ(s.ui.Caption(Ctl::cmdEpoch), "ON");
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(s.ui.ListIndex(Ctl::cboNameFace, slot), slot);
        EXPECT_EQ(s.ui.Text(Ctl::txtLevel, slot), std::to_string(image.At(RecordByte(slot, 0x12))));
        // The helmet list index is the stored code minus 0x7C, so code 0x7C is entry 0.
        EXPECT_EQ(s.ui.ListIndex(Ctl::cboHelmet, slot), image.At(RecordByte(slot, 0x27)) - 0x7C);
    }
    // Busy is turned on once before the read and off once after it.
    EXPECT_EQ(s.ui.BusyChanges(), (std::vector<bool>{true, false}));
    EXPECT_EQ(s.process.currentFile, s.path);
}

TEST(LoadStateFile, EmptyPathDoesNothing)
{
    valdane::ui::HeadlessSurface ui;
    workflow::Process process;
    // An empty path returns NoFile before anything else: busy is never toggled and no message is
    // shown.
    EXPECT_EQ(workflow::LoadStateFile(ui, process, ""), workflow::LoadResult::NoFile);
    EXPECT_TRUE(ui.BusyChanges().empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(LoadStateFile, ChangedIdentitiesShowTheirNoticesInSlotOrder)
{
    Session s(Demo().Byte(0x3263, 4).Byte(0x3353, 9));  // Marle carries Frog; Frog carries nothing
    // Set before the load so the test can see the changed record's field cleared rather than kept.
    s.ui.SetText(Ctl::txtPower, 1, "11");
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    ASSERT_EQ(s.ui.Messages().size(), 2u);
    // One notice per changed record, in slot order: slot 1 before slot 4.
    EXPECT_EQ(s.ui.Messages()[0].text, ui::kIdentityNotices[1]);
    EXPECT_EQ(s.ui.Messages()[1].text, ui::kIdentityNotices[4]);
    EXPECT_EQ(s.ui.Messages()[0].title, "Notice");
    EXPECT_EQ(s.ui.Messages()[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(s.process.NameFaceChanged,
        (std::array<bool, 7>{false, true, false, false, true, false, false}));
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboNameFace, 1), 4);
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboNameFace, 4), -1) << "no character has identity 9";
    // A changed record's fields are not loaded, and show nothing of what was there before.
    EXPECT_EQ(s.ui.Text(Ctl::txtPower, 1), "");
    // Only the changed record's fields are disabled; its identity list stays enabled, and other
    // slots stay enabled.
    EXPECT_FALSE(s.ui.Enabled(Ctl::txtPower, 1));
    EXPECT_TRUE(s.ui.Enabled(Ctl::cboNameFace, 1));
    EXPECT_TRUE(s.ui.Enabled(Ctl::txtPower, 0));
    EXPECT_NE(s.ui.Text(Ctl::txtSilver), "") << "the world values still load";
}

TEST(LoadStateFile, AChangedSeventhRecordEndsTheLoad)
{
    // Records lie 0x50 apart with slot 1 at 0x3263, so 0x3263 + 5 × 0x50 = 0x33F3 is the seventh
    // record's identity byte.
    Session s(Demo().Byte(0x33F3, 2));
    s.ui.SetText(Ctl::txtCHP1, -1, "5");
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    ASSERT_EQ(s.ui.Messages().size(), 1u);
    EXPECT_EQ(s.ui.Messages()[0].text, ui::kIdentityNotices[6]);
    // The load stops at that record: the "5" typed beforehand stays, the world values stay empty
    // and the Epoch shows OFF, yet busy is still cleared.
    EXPECT_EQ(s.ui.Text(Ctl::txtCHP1), "5");
    EXPECT_EQ(s.ui.Text(Ctl::txtSilver), "");
    EXPECT_EQ(s.ui.Caption(Ctl::cmdEpoch), "OFF");
    EXPECT_EQ(s.ui.BusyChanges(), (std::vector<bool>{true, false}));
    // An intact file afterwards fills them again.
    Demo().WriteTo(s.path);
    s.Load();
    EXPECT_NE(s.ui.Text(Ctl::txtCHP1), "5");
}

TEST(LoadStateFile, StoredCodesWithoutAnEntryShowNoSelection)
{
    Session s(Demo());
    // The first load gives every list a selection, so the second must clear each one.
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    // Codes no list entry stands for: a previous selection must not linger.
    StateImage odd = Demo();
    odd.Byte(RecordByte(0, 0x29), 0x20)  // Chrono with a Lucca weapon code
        .Byte(RecordByte(0, 0x27), 0x00)  // Chrono's empty helmet
        .Byte(0x3263 + 0x28, 0x00)  // Marle's armour 0x00
        .Byte(0x32B3 + 0x2A, 0xBC)  // past the accessories
        .Byte(0x10CB9, 12)
        .Byte(0x10D0A, 9)
        .Byte(0x10DAF, 44)
        .Byte(0x10DE5, 3)
        .Byte(0x10C8F, 1);
    odd.WriteTo(s.path);
    // Each list whose stored code has no entry ends with index -1.
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboWeaponChrono), -1);
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboHelmet, 0), -1);
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboArmor, 1), -1);
    EXPECT_EQ(s.ui.ListIndex(Ctl::cboAcc, 2), -1);
    for (Ctl c : {Ctl::lstPortal, Ctl::cboDesert, Ctl::cboPyr1, Ctl::cboMoon, Ctl::cboLuccaMom})
        EXPECT_EQ(s.ui.ListIndex(c), -1) << ui::Info(c).name;
}

TEST(LoadStateFile, RefusedFilesLeaveTheEditorAsItWas)
{
    Session s(Demo());
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    // An edit made after a good load, which every refused load must leave in place.
    s.ui.SetText(Ctl::txtLevel, 0, "edited");
    const std::string good = s.path;
    const std::string shortFile = s.dir.File("short.zs1");
    // 0x10DE5 bytes is 69093, one byte too few to hold offset 0x10DE5, which the load reads.
    StateImage(0x10DE5).Intact().WriteTo(shortFile);
    // A missing file, a folder and a too-short file are each refused the same way.
    for (const std::string& path : {s.dir.File("missing.zs1"), s.dir.Path().string(), shortFile}) {
        SCOPED_TRACE(path);
        s.ui.ClearMessages();
        EXPECT_EQ(workflow::LoadStateFile(s.ui, s.process, path), workflow::LoadResult::Failed);
        ASSERT_EQ(s.ui.Messages().size(), 1u);
        EXPECT_EQ(s.ui.Messages()[0].title, "Open failed");
        EXPECT_NE(s.ui.Messages()[0].text.find(path), std::string::npos);
        EXPECT_EQ(s.ui.Text(Ctl::txtLevel, 0), "edited");
        EXPECT_EQ(s.process.currentFile, good);
    }
    // Messages were cleared each round, so only the short file's message is left, and it states
    // its length.
    EXPECT_NE(s.ui.Messages()[0].text.find("69093 bytes long"), std::string::npos);
    // A refused open does not create the missing file.
    EXPECT_FALSE(std::filesystem::exists(s.dir.File("missing.zs1")));
}

TEST(LoadStateFile, OnlyReads)
{
    Session s(Demo());
    std::vector<storage::OpenMode> modes;
    fixture::HookedFileSystem files;
    // Records each open mode: the load must open once, for reading, and leave the file's bytes as
    // written.
    files.open = [&](const std::string& path, storage::OpenMode mode) {
        modes.push_back(mode);
        return files.real.Open(path, mode);
    };
    s.process.files = &files;
    EXPECT_EQ(s.Load(), workflow::LoadResult::Loaded);
    EXPECT_EQ(modes, std::vector{storage::OpenMode::Read});
    EXPECT_EQ(s.Bytes(), Demo().Bytes());
}

TEST(LoadStateFile, LoadingTwiceGivesTheSameWindow)
{
    // 0x3263 + 2 × 0x50 = 0x3303 is slot 3's identity byte, so each load raises the same notice
    // again.
    Session s(Demo().Byte(0x3303, 5));
    s.Load();
    const auto first = s.ui.Messages();
    s.ui.ClearMessages();
    s.Load();
    ASSERT_EQ(s.ui.Messages().size(), first.size());
    EXPECT_EQ(s.ui.Messages()[0].text, first[0].text);
}

// A file with no mark at all, not even ZSNES's header, is read as a ZSNES state only because
// nothing else fits: the player is told before anything else, and only when it is opened.
TEST(LoadStateFile, AFileWithoutAnyMarkIsNamedBeforeTheRecordNotices)
{
    const struct
    {
        const char* head;
        bool unmarked;
    } cases[] = {
        {"ZSNES Save State File V143", false},
        {"ZSNES Save State File V0.6", false},
        {"ZSNES save state file V143", true }, // the emulator writes its header exactly so
        {"\x7F"
         "ELF\x02\x01\x01",   true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        StateImage image = Demo().Byte(0x3263, 4);  // Marle's record carries Frog
        // The head is copied over the first bytes without its terminating zero.
        std::copy_n(c.head, std::strlen(c.head), image.Bytes().begin());
        Session s(image);
        ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
        EXPECT_EQ(s.process.unmarked, c.unmarked);
        // An unmarked file gets its own notice first, then the record notice.
        ASSERT_EQ(s.ui.Messages().size(), c.unmarked ? 2u : 1u);
        if (c.unmarked) {
            EXPECT_EQ(s.ui.Messages()[0].title, "Notice");
            EXPECT_NE(s.ui.Messages()[0].text.find("state.zs1 does not look like a save state"),
                std::string::npos);
        }
        EXPECT_EQ(s.ui.Messages().back().text, ui::kIdentityNotices[1]);
        // The save's own reload does not repeat it.
        ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
        // The save adds exactly one message, and the unmarked flag stays as the load set it.
        EXPECT_EQ(s.ui.Messages().size(), c.unmarked ? 3u : 2u);
        EXPECT_EQ(s.process.unmarked, c.unmarked);
    }
}
