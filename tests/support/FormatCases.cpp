/*
 * Turns one work RAM into a FormatCase for every supported file kind, each pairing the file with
 * its decoded bytes and the work RAM's offset in them. WithWorkRam uses that offset to predict the
 * decoded bytes once another work RAM is written in. ZsnesWorkRamAfterEdits runs the editor's
 * load, ApplyEdits and save on a ZSNES image and returns the work RAM the save left.
 */
#include "support/FormatCases.h"

#include <algorithm>
#include <stdexcept>

#include "headless/HeadlessSurface.h"
#include "support/CoreFixture.h"
#include "support/SnapshotFixture.h"
#include "workflow/Workflow.h"

namespace valdane::fixture {

namespace {

constexpr std::size_t kWorkRamStart = 0xC13;
constexpr std::size_t kWorkRamSize = 0x20000;

}  // namespace

// Copies 0x20000 bytes from 0xC13, so the image must hold at least 0x20C13 bytes.
std::vector<std::uint8_t> WorkRamOf(const StateImage& zsnes)
{
    const auto& bytes = zsnes.Bytes();
    return {bytes.begin() + kWorkRamStart, bytes.begin() + kWorkRamStart + kWorkRamSize};
}

std::vector<FormatCase> FormatCases(std::span<const std::uint8_t> wram)
{
    const SnapshotImage current(wram);
    const auto snapshot = current.Bytes();
    const auto container = RetroArchContainer(snapshot);
    SnapshotImage older(wram);
    // The ROM path in NAM lengthens that block and moves the work RAM, so this case uses
    // older.WramOffset() instead of at.
    older.Version(6, "/home/player/test cartridge.sfc");
    const auto olderBytes = older.Bytes();
    // The 13-byte RPLY block before MEM takes 8 header bytes plus 13, padded to 24, which is the +
    // 24 in its case; 5,000-byte chunks make its RZIP stream span many chunks.
    const auto replayed = RetroArchContainer(snapshot,
        {
            {"RPLY", std::vector<std::uint8_t>(13, 7)}
    });
    const std::size_t at = current.WramOffset();
    const std::size_t inContainer = kContainerCoreOffset + at;
    // clang-format off
    std::vector<FormatCase> cases = {
        {"snes9x",                snapshot,             snapshot,   at                },
        {"snes9x-gzip",           Gzipped(snapshot),    snapshot,   at                },
        {"snes9x-gzip",           Gzipped(olderBytes),  olderBytes, older.WramOffset()},
        {"snes9x-rzip",           Rzipped(snapshot),    snapshot,   at                },
        {"retroarch-snes9x",      container,            container,  inContainer       },
        {"retroarch-snes9x-rzip", Rzipped(container),   container,  inContainer       },
        {"retroarch-snes9x-rzip", Rzipped(replayed, 5000), replayed, inContainer + 24 },
    };
    // clang-format on

    // Each other core's data in the three forms RetroArch writes (bare, in its container,
    // compressed around that) and the compressed bare form older RetroArch wrote.
    auto forms
        = [&](const std::string& id, const std::vector<std::uint8_t>& core, std::size_t wramAt) {
              // Bare and compressed bare share the core's offset; both container forms add
              // kContainerCoreOffset, since the offset applies to the decoded bytes.
              const auto contained = RetroArchContainer(core);
              const std::size_t inside = kContainerCoreOffset + wramAt;
              cases.push_back({id, core, core, wramAt});
              cases.push_back({id + "-rzip", Rzipped(core), core, wramAt});
              cases.push_back({"retroarch-" + id, contained, contained, inside});
              cases.push_back({"retroarch-" + id + "-rzip", Rzipped(contained), contained, inside});
          };
    forms("bsnes-mercury-accuracy", BsnesMercuryState(kAccuracy, wram), kMercuryWram);
    // Cartridge RAM lies before work RAM, so 0x2000 bytes of it move the offset by the same
    // amount.
    forms("bsnes-mercury-balanced", BsnesMercuryState(kBalanced, wram, 0x2000),
        kMercuryWram + 0x2000);
    forms("bsnes-mercury-performance", BsnesMercuryState(kPerformance, wram, 0x8000),
        kMercuryWram + 0x8000);
    forms("bsnes-115", Bsnes115State(wram), kBsnes115Wram);
    forms("snes9x-2005", Snes9x2005State(wram), kSnes9x2005Wram);
    forms("snes9x-2005-plus", Snes9x2005State(wram, true), kSnes9x2005Wram);
    // The slow PPU with cartridge RAM appears only compressed inside a container.
    const auto bsnesSlowPpu = Bsnes115State(wram, 0x2000, false);
    cases.push_back({"retroarch-bsnes-115-rzip", Rzipped(RetroArchContainer(bsnesSlowPpu)),
        RetroArchContainer(bsnesSlowPpu), kContainerCoreOffset + kBsnes115Wram + 0x2000});
    const auto snes9x2010 = Snes9x2010Snapshot(wram);
    // Carries the same format name as the current snapshot's container case; only the work RAM
    // offset differs.
    cases.push_back({"retroarch-snes9x", RetroArchContainer(snes9x2010),
        RetroArchContainer(snes9x2010), kContainerCoreOffset + kSnes9x2010Wram});

    // Mesen-S: the decoded bytes are its data inflated, wherever the ROM's name puts it.
    const MesenImage mesen(wram);
    const auto& inflated = mesen.Inflated();
    const auto mesenBytes = mesen.Bytes();
    // The plain bytes are the inflated data, so the offset is kMesenWram in every form.
    cases.push_back({"mesen-s", mesenBytes, inflated, kMesenWram});
    cases.push_back({"mesen-s-rzip", Rzipped(mesenBytes), inflated, kMesenWram});
    cases.push_back({"retroarch-mesen-s", RetroArchContainer(mesenBytes), inflated, kMesenWram});
    // The five-letter name puts the sizes at 61 instead of 74 and PaddedTo(0) drops the padding,
    // yet the inflated bytes and offset stay the same.
    const auto unpadded = MesenImage(wram).RomName("x.smc").PaddedTo(0).Bytes();
    cases.push_back(
        {"retroarch-mesen-s-rzip", Rzipped(RetroArchContainer(unpadded)), inflated, kMesenWram});
    return cases;
}

std::vector<std::uint8_t> WithWorkRam(const FormatCase& c, std::span<const std::uint8_t> wram)
{
    // Works on a copy; wramOffset plus the work RAM's size must fit inside plain.
    std::vector<std::uint8_t> plain = c.plain;
    std::copy(wram.begin(), wram.end(), plain.begin() + static_cast<std::ptrdiff_t>(c.wramOffset));
    return plain;
}

void ApplyEdits(ui::Surface& ui)
{
    using ui::Ctl;
    // Record edits reach slots 0 to 6, while index -1 addresses a single control.
    ui.SetText(Ctl::txtPower, 2, "99");
    ui.SetText(Ctl::txtLevel, 0, "77");
    ui.SetText(Ctl::txtHPL, 1, "999");
    ui.SetText(Ctl::txtTPN, 6, "321");
    ui.SetCheckValue(Ctl::chkExp, 3, 1);
    ui.Press(Ctl::cmdAR, 4);
    (void)ui.SetListIndex(Ctl::cboHelmet, 5, 3);
    (void)ui.SetListIndex(Ctl::cboWeaponFrog, -1, 10);
    (void)ui.SetListIndex(Ctl::cboStuff, -1, 4);
    (void)ui.SetListIndex(Ctl::lstPortal, -1, 6);
    ui.SetText(Ctl::txtSilver, -1, "200");
    ui.SetText(Ctl::txtScore2, -1, "65535");
    ui.SetText(Ctl::txtEHP7, -1, "999");
    ui.SetCheckValue(Ctl::chkTechs, 0, 1);
    ui.SetCheckValue(Ctl::chkItemHelmet, -1, 1);
    ui.SetCheckValue(Ctl::chkMoney, -1, 1);
    // Pressing only when the caption is not ON means at most one press, whatever the file loaded
    // with.
    if (ui.Caption(Ctl::cmdEpoch) != "ON")
        ui.Press(Ctl::cmdEpoch);
}

std::vector<std::uint8_t> ZsnesWorkRamAfterEdits(const StateImage& zsnes)
{
    TempDir dir;
    const std::string path = dir.File("state.zs1");
    zsnes.WriteTo(path);
    ui::HeadlessSurface ui;
    workflow::Process process;
    // Any result other than Loaded or Saved throws, so a failed load or save never yields a work
    // RAM.
    if (workflow::LoadStateFile(ui, process, path) != workflow::LoadResult::Loaded)
        throw std::runtime_error("the ZSNES state did not load");
    ApplyEdits(ui);
    if (workflow::SaveStateFile(ui, process, path) != workflow::SaveResult::Saved)
        throw std::runtime_error("the ZSNES state did not save");
    // Replacing the image's bytes with the saved file lets WorkRamOf read the result.
    StateImage saved(0);
    saved.Bytes() = ReadBytes(path);
    return WorkRamOf(saved);
}

}  // namespace valdane::fixture
