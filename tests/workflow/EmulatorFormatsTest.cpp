// Snes9x and RetroArch states hold the same work RAM as a ZSNES state: the editor shows the same
// window for them, and a save changes the same work RAM bytes and nothing else of the state.
#include <filesystem>
#include <sys/stat.h>
#include <variant>

#include <gtest/gtest.h>

#include "FuzzChecks.h"
#include "headless/HeadlessSurface.h"
#include "storage/StateCodec.h"
#include "support/CoreFixture.h"
#include "support/FormatCases.h"
#include "support/SnapshotFixture.h"
#include "support/TestFileSystems.h"
#include "workflow/Workflow.h"

using namespace valdane;
using fixture::FormatCase;
using fixture::StateImage;
using workflow::LoadResult;
using workflow::SaveResult;

namespace {

storage::DecodedState Decoded(const std::vector<std::uint8_t>& file)
{
    // A decoding error is recorded and an empty state returned, so the test goes on to its later
    // checks instead of throwing from std::get.
    auto decoded = storage::DecodeState(file);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<storage::DecodedState>(std::move(decoded));
}

// One editor window: its headless surface and the process state that loads and saves through it.
struct Window
{
    ui::HeadlessSurface ui;
    workflow::Process process;
};

}  // namespace

TEST(EmulatorFormats, ShowTheWindowAZsnesStateWouldAndSaveTheSameWorkRam)
{
    // 0x3303 is RecordBase(3), that is 0x3213 + 3 * 0x50, so the identity byte of slot 3 becomes
    // 5.
    const StateImage zsnes = StateImage().Plausible(12).Byte(0x3303, 5);  // Robo's record changed
    const auto wram = fixture::WorkRamOf(zsnes);
    const auto expectedWram = fixture::ZsnesWorkRamAfterEdits(zsnes);
    // The number of work RAM bytes the edits change, which every format's save must report as
    // bytesChanged.
    std::size_t changedBytes = 0;
    for (std::size_t k = 0; k < wram.size(); ++k)
        changedBytes += wram[k] != expectedWram.at(k) ? 1 : 0;
    fixture::TempDir dir;
    Window reference;
    const std::string zsnesPath = dir.File("reference.zs1");
    zsnes.WriteTo(zsnesPath);
    ASSERT_EQ(
        workflow::LoadStateFile(reference.ui, reference.process, zsnesPath), LoadResult::Loaded);

    for (const FormatCase& c : fixture::FormatCases(wram)) {
        SCOPED_TRACE(c.format + ", " + std::to_string(c.file.size()) + " bytes");
        const std::string path = dir.File("state.000");
        // Removed so each format starts from no file and the folder holds exactly reference.zs1
        // and state.000.
        std::filesystem::remove(path);
        {
            // Size 0 skips the pattern and header, so the image only serves to write the case's
            // bytes.
            StateImage image(0);
            image.Bytes() = c.file;
            image.WriteTo(path);
        }
        ::chmod(path.c_str(), 0640);
        Window w;
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Loaded);
        EXPECT_EQ(w.process.format, c.format);
        EXPECT_EQ(fuzz::WindowDump(w.ui), fuzz::WindowDump(reference.ui));
        // Each format must raise the same number of messages as the ZSNES load, no extra warnings.
        ASSERT_EQ(w.ui.Messages().size(), reference.ui.Messages().size());

        fixture::ApplyEdits(w.ui);
        ASSERT_EQ(workflow::SaveStateFile(w.ui, w.process, path), SaveResult::Saved)
            << (w.ui.Messages().empty() ? "" : w.ui.Messages().back().text);
        const auto saved = fixture::ReadBytes(path);
        const storage::DecodedState after = Decoded(saved);
        EXPECT_EQ(after.plain, fixture::WithWorkRam(c, expectedWram))
            << "only the work RAM bytes a ZSNES save changes may change";
        EXPECT_EQ(after.format, Decoded(c.file).format)
            << "the file keeps its layers: compression, chunk size, container, padding";
        EXPECT_EQ(w.process.bytesChanged, changedBytes) << "the save counts what it changed";
        struct stat st
        { };
        ::stat(path.c_str(), &st);
        // st is zero-initialised, so a failed stat shows up as mode 0 here.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << "the new file keeps the old one's permissions";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                      std::filesystem::directory_iterator()),
            2)
            << "no copy left beside the file";
        // Saving again without an edit changes nothing, not even the compressed bytes.
        ASSERT_EQ(workflow::SaveStateFile(w.ui, w.process, path), SaveResult::Saved);
        EXPECT_EQ(fixture::ReadBytes(path), saved);
        EXPECT_EQ(w.process.bytesChanged, 0u);
    }
}

// The file is replaced only once its new copy is complete: a failure at any step leaves the old
// file whole, says so, and leaves no copy behind.
TEST(EmulatorFormats, AFailedSaveLeavesTheOldFileWhole)
{
    const StateImage zsnes = StateImage().Plausible(13);
    // Index 1 of the format cases, one gzip-compressed file, used for every fault.
    const FormatCase c = fixture::FormatCases(fixture::WorkRamOf(zsnes))[1];  // snes9x-gzip
    const struct
    {
        const char* what;
        void (*fault)(fixture::MemoryFileSystem& base, fixture::HookedFileSystem& f);
        const char* says;
    } cases[] = {
        {"no new file can be made",
         [](auto&,                            auto& f) {
                // Only the modes that create a file are refused. Opening an existing path still
                // reaches the memory file system.
                f.open = [&f](const std::string& p, storage::OpenMode m) {
                    return m == storage::OpenMode::CreateNew
                            || m == storage::OpenMode::CreateUnnamed
                        ? -EACCES
                        : f.real.Open(p, m);
                };
            },                                                               "Permission denied"        },
        {"the disk fills up",
         [](auto&,                            auto& f) {
                f.write = [](int, const void*, std::size_t, std::uint64_t) -> std::int64_t {
                    return -ENOSPC;
                };
            },                                                               "No space left on device"  },
        {"the flush fails",         [](auto&, auto& f) { f.sync = [](int) { return -EIO; }; },
         "Input/output error"                                                                                             },
        {"the rename fails",
         [](auto&,                            auto& f) {
                // Both ways of putting the new copy in place fail, so the save has no fallback.
                f.exchange = [](const std::string&, const std::string&) { return -EINVAL; };
                f.rename = [](const std::string&, const std::string&) { return -EXDEV; };
            },                                                               "Invalid cross-device link"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fixture::MemoryFileSystem memory;
        const std::string path = "/saves/state.000";
        memory.Put(path, c.file, 0600);
        fixture::HookedFileSystem files(memory);
        Window w;
        w.process.files = &files;
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Loaded);
        fixture::ApplyEdits(w.ui);
        // The fault is set after the load and the edits, so only the save meets it.
        k.fault(memory, files);
        EXPECT_EQ(workflow::SaveStateFile(w.ui, w.process, path), SaveResult::Failed);
        ASSERT_FALSE(w.ui.Messages().empty());
        const ui::Message& m = w.ui.Messages().back();
        EXPECT_EQ(m.title, workflow::kSaveFailedTitle);
        EXPECT_NE(m.text.find(k.says), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("Nothing was written"), std::string::npos) << m.text;
        // Old bytes, no stray path, and no descriptor or watch left open.
        EXPECT_EQ(memory.Bytes(path), c.file);
        EXPECT_EQ(memory.Paths(), std::vector<std::string>{path});
        EXPECT_EQ(memory.OpenDescriptors(), 0);
        // The edits that never reached the file are not what the next load shows.
        Window fresh;
        fixture::ApplyEdits(fresh.ui);  // the options a load keeps
        fresh.process.files = &memory;
        ASSERT_EQ(workflow::LoadStateFile(fresh.ui, fresh.process, path), LoadResult::Loaded);
        // Reloading through the unhooked memory file system, so the faults no longer apply.
        w.process.files = &memory;
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Loaded);
        EXPECT_EQ(fuzz::WindowDump(w.ui), fuzz::WindowDump(fresh.ui));
    }
}

// A compressed state's plain bytes are kept from one load or save of the file to the next, but
// only while the file holds what they came from: a file rewritten in between is read anew.
TEST(EmulatorFormats, AFileRewrittenSinceItWasReadIsDecodedAnew)
{
    const auto wramA = fixture::WorkRamOf(StateImage().Plausible(14));
    auto wramB = fixture::WorkRamOf(StateImage().Plausible(15));
    wramB[0] = static_cast<std::uint8_t>(wramA[0] ^ 0x5A);  // a byte no field owns
    const auto a = fixture::FormatCases(wramA);
    const auto b = fixture::FormatCases(wramB);
    fixture::TempDir dir;
    const std::string path = dir.File("state.000");
    auto put = [&path](const std::vector<std::uint8_t>& bytes) {
        StateImage image(0);
        image.Bytes() = bytes;
        image.WriteTo(path);
    };
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(a[k].format);
        // The reference is file B loaded into a new window.
        put(b[k].file);
        Window reference;
        ASSERT_EQ(
            workflow::LoadStateFile(reference.ui, reference.process, path), LoadResult::Loaded);

        // Loading A, then rewriting the file as B and loading again, must show B. Plain bytes kept
        // from A must not be reused.
        put(a[k].file);
        Window w;
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Loaded);
        put(b[k].file);
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Loaded);
        EXPECT_EQ(fuzz::WindowDump(w.ui), fuzz::WindowDump(reference.ui));

        // Saved over a file rewritten since the load, the bytes the editor does not own are the
        // new file's.
        put(a[k].file);
        // Overwrite answers the question the save asks because the file changed since the load.
        w.ui.SetChangedFileAnswer(ui::ChangedFileAnswer::Overwrite);
        ASSERT_EQ(workflow::SaveStateFile(w.ui, w.process, path), SaveResult::Saved);
        const storage::DecodedState saved = Decoded(fixture::ReadBytes(path));
        ASSERT_GT(saved.plain.size(), saved.format.wramOffset);
        // The file now holds A, and byte 0 of the work RAM is owned by no field, so the save must
        // keep A's byte, not B's.
        EXPECT_EQ(saved.plain[saved.format.wramOffset], wramA[0]);
    }
}

// A file with an emulator's mark is read by that emulator's format or refused, never read as a
// ZSNES state; a known mark of an unknown version is refused with what the editor reads. The file
// stays as it was, and there is nothing to save.
TEST(EmulatorFormats, UnknownVersionsAndForeignMarksAreRefusedAndLeftAlone)
{
    const auto wram = fixture::WorkRam(4);
    // Core data of 0x30000 bytes of 0x44, meant to match no core the editor knows.
    std::vector<std::uint8_t> unknownCore(0x30000, 0x44);
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* says;
    } cases[] = {
        {"bsnes 116.0",                                                                        fixture::Bsnes115State(wram, 0,    true, "116.0"),
         "bsnes 116.0 state: this editor reads bsnes 115 states"},
        {"bsnes-mercury serializer 28",
         fixture::RetroArchContainer(
                fixture::BsnesMercuryState(fixture::kAccuracy,                                                           wram,                                                               0, 28)),
         "bsnes state of serializer version 28: this editor reads bsnes-mercury's version 27"},
        {"Mesen-S format 9",                                 fixture::Rzipped(fixture::MesenImage(wram).Format(9).Bytes()),
         "Mesen-S state of format 9: this editor reads format 8 states"},
        {"Snes9x snapshot version 13", fixture::SnapshotImage(wram).Version(13).Bytes(),
         "is of version 13; this editor reads versions up to 12"              },
        {"RetroArch state of an unknown core",                       fixture::RetroArchContainer(unknownCore),
         "RetroArch state of another core"                                                                                        },
        {"bsnes-mercury with a byte too many",
         [&] {
                auto b = fixture::BsnesMercuryState(fixture::kPerformance, wram);
                b.push_back(0);
                return b;
            }(),
         "a size no cartridge has"           },
        {"Mesen-S of a Game Boy game",                                                    fixture::MesenImage(wram).GameBoy(true).Bytes(),                                                                               "Game Boy"},
    };
    fixture::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("state.state");
        {
            StateImage image(0);
            image.Bytes() = c.file;
            image.WriteTo(path);
        }
        Window w;
        // The load fails with a single message naming what the editor reads.
        ASSERT_EQ(workflow::LoadStateFile(w.ui, w.process, path), LoadResult::Failed);
        ASSERT_EQ(w.ui.Messages().size(), 1u);
        EXPECT_NE(w.ui.Messages()[0].text.find(c.says), std::string::npos)
            << w.ui.Messages()[0].text;
        // Nothing was loaded, so a save of the current file has no file to write.
        EXPECT_EQ(
            workflow::SaveStateFile(w.ui, w.process, w.process.currentFile), SaveResult::NoFile);
        // The refused file is left byte for byte as written.
        EXPECT_EQ(fixture::ReadBytes(path), c.file);
    }
}
