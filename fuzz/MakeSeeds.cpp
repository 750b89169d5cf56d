// Writes the seed inputs of the fuzz targets: small synthetic inputs that reach each kind of file
// length, each kind of edit and each way a save can end, and each save-state format the codec
// reads, so a short run starts from deep paths.
// Usage: fuzz_make_seeds CORPUS_DIR
//   (writes CORPUS_DIR/fuzz_state/*, fuzz_load/*, fuzz_rules/* and fuzz_formats/*)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "StateInput.h"
#include "support/CoreFixture.h"
#include "support/SnapshotFixture.h"

using namespace valdane::fuzz;
using valdane::ui::Ctl;

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A believable save state a little past the minimum length: small files keep the runs fast.
Header Plausible(LengthMode length = LengthMode::Above)
{
    Header h;
    h.length = length;
    h.parameter = 0x1000;
    h.fill = Fill::Plausible;
    h.anchor = 7;
    return h;
}

// A fresh copy of every slot but one, whose record holds another character (or none, above 6).
Header ChangedRecord(int slot, int holds)
{
    Header h = Plausible();
    h.changeIdentity = true;
    h.identity = static_cast<std::uint8_t>(slot + 7 * holds);
    return h;
}

Edit Do(Op op, std::uint8_t target = 0, std::uint8_t arg = 0, std::uint16_t value = 0)
{
    return {op, target, arg, value, {}};
}

Edit Type(Ctl ctl, int index, TextKind kind, std::uint16_t value = 0)
{
    return Do(
        Op::TypeText, TargetOf(Op::TypeText, ctl, index), static_cast<std::uint8_t>(kind), value);
}

Edit Pick(Ctl list, int index, std::uint8_t arg)
{
    return Do(Op::PickList, TargetOf(Op::PickList, list, index), arg);
}

Edit Change(DiskChange kind, std::uint8_t high = 0, std::uint16_t low = 0)
{
    return Do(Op::ChangeOnDisk, high, static_cast<std::uint8_t>(kind), low);
}

class Seeds
{
public:
    explicit Seeds(fs::path dir)
        : m_dir(std::move(dir))
    {
        fs::create_directories(m_dir);
    }
    void Add(const char* name, const Header& header, const std::vector<Edit>& edits,
        const std::vector<std::uint8_t>& content = {})
    {
        Write(m_dir / name, EncodeStateInput(header, edits, content));
    }

private:
    fs::path m_dir;
};

void WriteStateSeeds(Seeds& seeds)
{
    seeds.Add("plausible-no-edits", Plausible(LengthMode::EmulatorSize), {});
    seeds.Add("minimum-length", Plausible(LengthMode::JustAbove), {Do(Op::Save)});
    Header below;
    below.length = LengthMode::JustBelow;
    below.fill = Fill::Pattern;
    below.intact = true;
    seeds.Add("one-byte-short", below, {Do(Op::Save)});
    seeds.Add("empty-file", Header{}, {});
    seeds.Add("tiny-file", Header{}, {}, {0, 1, 2, 3});
    Header past;
    past.length = LengthMode::WellPast;
    past.parameter = 0xFFFF;
    past.intact = true;
    past.epoch = true;
    seeds.Add("well-past-repeated", past, {}, {0x00, 0xA0, 0xFF, 0x7F});

    // Every kind of text into a byte field, a race score, a word field and a byte without rule.
    std::vector<Edit> texts;
    for (Ctl ctl : {Ctl::txtPower, Ctl::txtScore1, Ctl::txtHPL, Ctl::txtLevel})
        for (int kind = 0; kind < static_cast<int>(TextKind::Count); ++kind)
            texts.push_back(
                Type(ctl, ctl == Ctl::txtScore1 ? -1 : 2, static_cast<TextKind>(kind), 300));
    seeds.Add("texts-of-every-kind", Plausible(), texts);
    seeds.Add("valid-edits-saved", Plausible(),
        {Type(Ctl::txtPower, 2, TextKind::Byte, 99), Type(Ctl::txtHPL, 2, TextKind::Word, 65535),
            Type(Ctl::txtEHP7, -1, TextKind::Word, 999), Type(Ctl::txtCats, -1, TextKind::Huge, 1),
            Type(Ctl::txtScore2, -1, TextKind::Word, 40000), Do(Op::Save),
            Type(Ctl::txtBoost, -1, TextKind::Byte, 9)});

    std::vector<Edit> picks;
    for (std::uint8_t arg : {0, 1, 2, 3, 9, 44, 250, 251, 252, 253, 254, 255}) {
        picks.push_back(Pick(Ctl::cboNameFace, 3, arg));
        for (Ctl list : {Ctl::cboWeaponFrog, Ctl::lstPortal, Ctl::cboStuff, Ctl::cboDolls})
            picks.push_back(Pick(list, -1, arg));
    }
    seeds.Add("list-picks", Plausible(), picks);

    std::vector<Edit> grants;
    for (std::size_t k = 0; k < EditTargets(Op::Tick).size(); ++k)
        grants.push_back(Do(Op::Tick, static_cast<std::uint8_t>(k), 1));
    for (std::size_t k = 0; k < EditTargets(Op::Press).size(); ++k)
        grants.push_back(Do(Op::Press, static_cast<std::uint8_t>(k)));
    seeds.Add("every-grant-and-switch", Plausible(), grants);

    std::vector<Edit> tabs;
    for (std::uint8_t strip = 0; strip < 3; ++strip)
        for (std::uint8_t arg = 0; arg < 10; ++arg)
            tabs.push_back(Do(Op::SelectTab, strip, arg));
    seeds.Add("tab-selections", Plausible(), tabs);

    // Robo's record holds Ayla; the seventh holds Lucca, so the save ends early.
    seeds.Add("changed-record", ChangedRecord(3, 5),
        {Type(Ctl::txtHPL, 3, TextKind::Letters), Pick(Ctl::cboNameFace, 3, 6)});
    seeds.Add("changed-seventh-record", ChangedRecord(6, 2),
        {Type(Ctl::txtPower, 0, TextKind::Byte, 201), Do(Op::Save),
            Type(Ctl::txtPower, 1, TextKind::Byte, 7)});

    const char* const answers[]
        = {"changed-on-disk-overwrite", "changed-on-disk-reload", "changed-on-disk-cancel"};
    for (std::uint8_t answer = 0; answer < 3; ++answer)
        seeds.Add(answers[answer], Plausible(),
            {Do(Op::Answer, 0, answer), Type(Ctl::txtPower, 0, TextKind::Byte, 5),
                Change(DiskChange::FlipByte, 0, 0x3220)});
    seeds.Add("shortened-before-save", Plausible(),
        {Change(DiskChange::Shorten, 1, 0x0DE5), Do(Op::Save), Do(Op::Load)});
    seeds.Add("deleted-before-save", Plausible(),
        {Change(DiskChange::Delete), Do(Op::Save), Do(Op::Load)});

    // The decoded kinds: written whole through a new file, an early save, a refused save, and a
    // file damaged on disk (a flipped byte breaks the gzip check sum) before a save and a reload.
    const std::vector<Edit> valid
        = {Type(Ctl::txtPower, 2, TextKind::Byte, 99), Type(Ctl::txtHPL, 2, TextKind::Word, 65535),
            Type(Ctl::txtScore2, -1, TextKind::Word, 40000), Do(Op::Save),
            Type(Ctl::txtBoost, -1, TextKind::Byte, 9)};
    for (FileForm form : {FileForm::Snes9x, FileForm::Snes9xGzip}) {
        const std::string name = form == FileForm::Snes9x ? "snes9x" : "snes9x-gzip";
        Header h = Plausible();
        h.form = form;
        seeds.Add((name + "-edits-saved").c_str(), h, valid);
        seeds.Add((name + "-refused-save").c_str(), h,
            {Type(Ctl::txtLevel, 2, TextKind::Letters), Do(Op::Save),
                Type(Ctl::txtLevel, 2, TextKind::Byte, 3)});
        seeds.Add((name + "-damaged-before-save").c_str(), h,
            {Do(Op::Answer, 0, 0), Change(DiskChange::FlipByte, 0, 0x0100), Do(Op::Save),
                Do(Op::Load), Change(DiskChange::Shorten, 0, 0x4000), Do(Op::Save)});
        Header seventh = ChangedRecord(6, 2);
        seventh.form = form;
        seeds.Add((name + "-changed-seventh-record").c_str(), seventh,
            {Type(Ctl::txtPower, 0, TextKind::Byte, 201), Do(Op::Save)});
    }
}

// One file of each length, fill and form, with records intact, changed or not set up at all.
void WriteLoadSeeds(Seeds& seeds)
{
    seeds.Add("plausible", Plausible(LengthMode::EmulatorSize), {});
    seeds.Add("plausible-epoch",
        [] {
            Header h = Plausible();
            h.epoch = true;
            return h;
        }(),
        {});
    seeds.Add("changed-record", ChangedRecord(3, 5), {});
    seeds.Add("changed-seventh-record", ChangedRecord(6, 2), {});
    seeds.Add("no-character-in-a-record", ChangedRecord(1, 20), {});
    const struct
    {
        const char* name;
        LengthMode length;
        Fill fill;
    } shapes[] = {
        {"empty",          LengthMode::Exact,         Fill::Repeat },
        {"short",          LengthMode::Short,         Fill::Pattern},
        {"one-byte-short", LengthMode::JustBelow,     Fill::Pattern},
        {"around-minimum", LengthMode::AroundMinimum, Fill::Zeros  },
        {"well-past",      LengthMode::WellPast,      Fill::Repeat },
    };
    for (const auto& shape : shapes) {
        Header h;
        h.length = shape.length;
        h.fill = shape.fill;
        h.parameter = 0x0FFF;
        h.intact = true;
        seeds.Add(shape.name, h, {}, {0x00, 0xA0, 0xFF, 0x7F, 0x04, 0xC7});
    }
    for (FileForm form : {FileForm::Snes9x, FileForm::Snes9xGzip}) {
        Header h = Plausible();
        h.form = form;
        seeds.Add(form == FileForm::Snes9x ? "snes9x" : "snes9x-gzip", h, {});
    }
}

// Work RAM that is mostly zeros, so the compressed seeds are small.
std::vector<std::uint8_t> SparseWram()
{
    std::vector<std::uint8_t> wram(0x20000, 0);
    for (std::size_t i = 0; i < wram.size(); i += 0x1000)
        wram[i] = static_cast<std::uint8_t>(i >> 12);
    return wram;
}

// The smallest snapshot the codec accepts keeps the runs fast: the blocks before work RAM, RAM
// itself and two small ones after it.
valdane::fixture::SnapshotImage SmallSnapshot()
{
    valdane::fixture::SnapshotImage image(SparseWram());
    for (const char* big : {"VRA", "SRA", "FIL", "SND"})
        image.Remove(big);
    return image;
}

void WriteFormatSeeds(const fs::path& dir)
{
    using namespace valdane::fixture;
    fs::create_directories(dir);
    const auto snapshot = SmallSnapshot().Bytes();
    const auto container = RetroArchContainer(snapshot,
        {
            {"RPLY", std::vector<std::uint8_t>(5, 1)}
    });
    SnapshotImage older = SmallSnapshot();
    older.Version(4, "cartridge.smc");
    for (auto& block : older.Blocks())
        block.longHeader = true;
    SnapshotImage movie = SmallSnapshot();
    movie.Blocks().push_back({"MID", std::vector<std::uint8_t>(1'000'001, 0), false});
    std::vector<std::uint8_t> otherCore = {'B', 'S', 'T', '1', 27, 0, 0, 0};
    otherCore.resize(0x400, 0);
    const auto gzipped = Gzipped(snapshot);

    Write(dir / "snes9x", snapshot);
    Write(dir / "snes9x-gzip", gzipped);
    Write(dir / "snes9x-rzip", Rzipped(snapshot, 16384));
    Write(dir / "retroarch-snes9x", container);
    Write(dir / "retroarch-snes9x-rzip", Rzipped(container));
    Write(dir / "older-version-gzip", Gzipped(older.Bytes()));
    Write(dir / "long-block-gzip", Gzipped(movie.Bytes()));
    Write(dir / "other-core-rzip", Rzipped(RetroArchContainer(otherCore), 256));
    Write(dir / "cut-gzip", std::vector<std::uint8_t>(gzipped.begin(), gzipped.begin() + 60));

    // The other cores: their own states are large, so the seeds are compressed around them (the
    // bare forms are one RZIP layer away); Mesen-S compresses its own data.
    const auto wram = SparseWram();
    Write(dir / "bsnes-mercury-accuracy-rzip", Rzipped(BsnesMercuryState(kAccuracy, wram)));
    Write(dir / "retroarch-bsnes-mercury-balanced-rzip",
        Rzipped(RetroArchContainer(BsnesMercuryState(kBalanced, wram, 0x2000))));
    Write(dir / "bsnes-mercury-performance-rzip",
        Rzipped(BsnesMercuryState(kPerformance, wram, 0x800), 65536));
    Write(dir / "retroarch-bsnes-115-rzip", Rzipped(RetroArchContainer(Bsnes115State(wram))));
    Write(dir / "bsnes-115-slow-ppu-rzip", Rzipped(Bsnes115State(wram, 0x2000, false)));
    Write(dir / "bsnes-116-rzip", Rzipped(Bsnes115State(wram, 0, true, "116.0")));
    Write(dir / "bsnes-mercury-28-rzip", Rzipped(BsnesMercuryState(kBalanced, wram, 0, 28)));
    Write(dir / "snes9x-2005-rzip", Rzipped(Snes9x2005State(wram)));
    Write(dir / "retroarch-snes9x-2005-plus-rzip",
        Rzipped(RetroArchContainer(Snes9x2005State(wram, true))));
    Write(dir / "snes9x-2010-rzip", Rzipped(Snes9x2010Snapshot(wram)));
    Write(dir / "mesen-s", MesenImage(wram).Bytes());
    Write(dir / "mesen-s-unpadded", MesenImage(wram).RomName("a.sfc").PaddedTo(0).Bytes());
    Write(dir / "retroarch-mesen-s", RetroArchContainer(MesenImage(wram).Bytes()));
    Write(dir / "mesen-s-format-9-rzip", Rzipped(MesenImage(wram).Format(9).Bytes()));
}

const char* const kRuleSeeds[] = {"", "0", "255", "256", "-5", "12abc", "1.5", "2.5", "1 2", "&HFF",
    "&hff", "&O17", "1e400", "1E-400", "65535", "65536", "70000.5", "99999999999999999999", " 7 ",
    "\t", ".5", "0.5000001", "FFFFFFFF", "123456789", "&H", "+3", "1D2", "-32769", "32767.5", "1e"};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    Seeds states(corpus / "fuzz_state");
    WriteStateSeeds(states);
    Seeds loads(corpus / "fuzz_load");
    WriteLoadSeeds(loads);
    fs::create_directories(corpus / "fuzz_rules");
    int n = 0;
    for (const char* text : kRuleSeeds) {
        const std::string s = text;
        Write(corpus / "fuzz_rules" / ("text-" + std::to_string(n++)), {s.begin(), s.end()});
    }
    WriteFormatSeeds(corpus / "fuzz_formats");
    return 0;
}
