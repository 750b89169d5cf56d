#include "storage/StateCodec.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "support/SnapshotFixture.h"

using namespace valdane::storage;
using namespace valdane::fixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file as an emulator would write it, with the plain bytes and the format it must decode to.
struct Sample
{
    std::string label;
    Bytes file;
    Bytes plain;
    StateFormat format;
};

std::vector<Sample> Samples()
{
    const Bytes wram = WorkRam(7);
    const SnapshotImage current(wram);
    const Bytes snapshot = current.Bytes();
    // Where Snes9x 1.63 and RetroArch 1.14 with the Snes9x core were seen to keep work RAM.
    const std::uint64_t wramAt = 0x10B97;
    const std::uint64_t inContainer = 0x10BA7;
    const Bytes container = RetroArchContainer(snapshot);

    // An older Snes9x that kept the cartridge's file name in NAM, with every block header in the
    // long form the reader also accepts.
    SnapshotImage older(wram);
    older.Version(6, "/home/player/cartridges/test cartridge (v1.1).sfc");
    for (auto& block : older.Blocks())
        block.longHeader = true;
    const Bytes olderBytes = older.Bytes();
    // A movie's input data past 999,999 bytes, whose length only the long form can hold.
    SnapshotImage movie(wram);
    movie.Blocks().push_back({"MOV", Bytes(8, 0x11), false});
    movie.Blocks().push_back({"MID", Bytes(1'000'003, 0x22), false});
    const Bytes movieBytes = movie.Bytes();
    // A replay block of odd length before the core data moves it off its usual offset.
    const std::vector<ContainerBlock> replay = {
        {"RPLY", Bytes(13, 0x5A)}
    };
    const Bytes replayed = RetroArchContainer(snapshot, replay);

    std::vector<Sample> samples;
    auto add = [&](const char* label, Bytes file, const Bytes& plain, StateFormat format) {
        samples.push_back({label, std::move(file), plain, format});
    };
    add("snes9x", snapshot, snapshot, {"snes9x", Compression::None, 0, wramAt});
    add("snes9x-gzip", Gzipped(snapshot), snapshot, {"snes9x-gzip", Compression::Gzip, 0, wramAt});
    add("snes9x-rzip", Rzipped(snapshot), snapshot,
        {"snes9x-rzip", Compression::Rzip, 131072, wramAt});
    add("retroarch-snes9x", container, container,
        {"retroarch-snes9x", Compression::None, 0, inContainer});
    add("retroarch-snes9x-rzip", Rzipped(container), container,
        {"retroarch-snes9x-rzip", Compression::Rzip, 131072, inContainer});
    add("older version, gzip", Gzipped(olderBytes), olderBytes,
        {"snes9x-gzip", Compression::Gzip, 0, older.WramOffset()});
    add("movie block", movieBytes, movieBytes, {"snes9x", Compression::None, 0, wramAt});
    add("replay block, odd chunk size", Rzipped(replayed, 1000), replayed,
        {"retroarch-snes9x-rzip", Compression::Rzip, 1000, inContainer + 24});
    return samples;
}

const DecodedState* Decoded(const std::variant<DecodedState, std::string>& result)
{
    if (const auto* error = std::get_if<std::string>(&result))
        ADD_FAILURE() << "refused: " << *error;
    return std::get_if<DecodedState>(&result);
}

std::string Refusal(const Bytes& file)
{
    const auto result = DecodeState(file);
    if (const auto* state = std::get_if<DecodedState>(&result))
        return "accepted as " + std::string(state->format.name);
    return std::get<std::string>(result);
}

}  // namespace

TEST(StateCodec, DecodesEachFormatAndWritesEditsBackInTheSameForm)
{
    // Offsets in work RAM: its first byte, the editor's lowest and highest, its last.
    const std::uint64_t edits[] = {0, 0xCCE - 0xC13, 0x10DE5 - 0xC13, kWramSize - 1};
    const Bytes wram = WorkRam(7);  // in every sample
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.label);
        const auto result = DecodeState(sample.file);
        const DecodedState* state = Decoded(result);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->format, sample.format);
        EXPECT_TRUE(state->plain == sample.plain);
        ASSERT_LE(state->format.wramOffset + kWramSize, state->plain.size());
        EXPECT_TRUE(
            std::equal(wram.begin(), wram.end(), state->plain.begin() + state->format.wramOffset));
        EXPECT_TRUE(IsEncodedState(std::span(sample.file).first(kEncodedHeadSize)));

        // Unedited, the file comes back byte for byte: zlib at the emulators' own settings.
        const auto same = EncodeState(state->format, state->plain);
        ASSERT_TRUE(std::holds_alternative<Bytes>(same)) << std::get<std::string>(same);
        EXPECT_TRUE(std::get<Bytes>(same) == sample.file);

        Bytes edited = state->plain;
        for (std::uint64_t at : edits)
            edited[state->format.wramOffset + at] ^= 0xFF;
        const auto file = EncodeState(state->format, edited);
        ASSERT_TRUE(std::holds_alternative<Bytes>(file)) << std::get<std::string>(file);
        const auto reread = DecodeState(std::get<Bytes>(file));
        const DecodedState* again = Decoded(reread);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->format, state->format);
        EXPECT_TRUE(again->plain == edited);
    }
}

TEST(StateCodec, ReadsConcatenatedGzipMembersAsOneStream)
{
    const Bytes snapshot = SnapshotImage(WorkRam(2)).Bytes();
    const std::size_t half = snapshot.size() / 2;
    Bytes file = Gzipped(std::span(snapshot).first(half));
    const Bytes second = Gzipped(std::span(snapshot).subspan(half));
    file.insert(file.end(), second.begin(), second.end());
    const auto result = DecodeState(file);
    const DecodedState* state = Decoded(result);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->format.name, "snes9x-gzip");
    EXPECT_TRUE(state->plain == snapshot);
}

TEST(StateCodec, TellsEncodedStatesFromZsnesStatesByTheirFirstBytes)
{
    const struct
    {
        std::string head;
        bool encoded;
    } cases[] = {
        {std::string("\x1F\x8B\x08\x00", 4),     true},
        {"#RZIPv\x01#",                              true                       },
        {"#RZIPv\x02#",                              true}, // refused later with its version
        {"#!s9xsnp:0012\nNAM:",                              true               },
        {"RASTATE\x01MEM ",                              true    },
        {"ZSNES Save State File V143\x1a\x8f",                              false},
        {"#!s9x-rg:0011\n",                              false                       },
        {"RASTAT",                              false     }, // too short to tell
        {"\x1F",                              false                         },
        {"",                              false         },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const Bytes head(c.head.begin(), c.head.end());
        EXPECT_EQ(IsEncodedState(head), c.encoded);
    }
}

TEST(StateCodec, RefusesDamagedAndForeignStatesWithTheReason)
{
    struct Case
    {
        const char* label;
        Bytes file;
        std::string says;
    };
    const Bytes wram = WorkRam(3);
    const SnapshotImage good(wram);
    const Bytes snapshot = good.Bytes();
    const std::size_t ram = good.WramOffset();
    // What a bsnes core puts in a RetroArch state: its own serializer, no Snes9x blocks.
    Bytes bsnes = {'B', 'S', 'T', '1', 27, 0, 0, 0};
    bsnes.resize(0x2AA3 + 0x20000, 0x44);
    const Bytes gzipped = Gzipped(snapshot);
    const Bytes rzipped = Rzipped(snapshot);
    const Bytes container = RetroArchContainer(snapshot);

    auto edit = [](Bytes bytes, const std::function<void(Bytes&)>& change) {
        change(bytes);
        return bytes;
    };
    auto snapshotWith = [&](const std::function<void(SnapshotImage&)>& change) {
        SnapshotImage image(wram);
        change(image);
        return image.Bytes();
    };
    auto setLe = [](Bytes& b, std::size_t at, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    auto rzipHeader = [&](std::size_t at, std::uint64_t value, int bytes) {
        return edit(rzipped, [&](Bytes& b) { setLe(b, at, value, bytes); });
    };
    const std::uint32_t firstChunk
        = rzipped[20] | (rzipped[21] << 8) | (rzipped[22] << 16) | (rzipped[23] << 24);

    std::vector<Case> cases;
    auto add = [&](const char* label, Bytes file, std::string says) {
        cases.push_back({label, std::move(file), std::move(says)});
    };
    // Snapshots
    add("no RAM block", snapshotWith([](SnapshotImage& s) { s.Remove("RAM"); }),
        "has no RAM block");
    add("short RAM block", snapshotWith([](SnapshotImage& s) { s.Block("RAM").data.pop_back(); }),
        "RAM block is 131071 bytes long instead of 131072");
    add("long RAM block", snapshotWith([](SnapshotImage& s) { s.Block("RAM").data.push_back(0); }),
        "RAM block is 131073 bytes long");
    add("cut inside RAM", Bytes(snapshot.begin(), snapshot.begin() + ram + 1000),
        "its RAM block at offset 10B8C runs past the end");
    add("cut inside SND", Bytes(snapshot.begin(), snapshot.end() - 200), "its SND block");
    add("long length past the end",
        edit(snapshot,
            [](Bytes& b) {
                const std::string mid = "MID:------:";
                b.insert(b.end(), mid.begin(), mid.end());
                b[b.size() - 5] = 0x7F;  // about 2 GiB
            }),
        "its MID block");
    add("version 13", snapshotWith([](SnapshotImage& s) { s.Version(13); }),
        "is of version 13; this editor reads versions up to 12");
    add("version 9999", snapshotWith([](SnapshotImage& s) { s.Version(9999); }), "version 9999");
    add("damaged signature", snapshotWith([](SnapshotImage& s) { s.Signature("#!s9xsnp:00x2\n"); }),
        "signature line is damaged");
    add("damaged header before RAM",
        snapshotWith([](SnapshotImage& s) { s.Block("CPU").name = "cpu"; }),
        "the block header at offset 21 is not valid");
    // RetroArch
    add("container of another core", RetroArchContainer(bsnes), std::string(kOtherCoreError));
    add("compressed container of another core", Rzipped(RetroArchContainer(bsnes)),
        std::string(kOtherCoreError));
    add("compressed raw state of another core", Rzipped(bsnes), std::string(kOtherCoreError));
    add("container without core data",
        {'R', 'A', 'S', 'T', 'A', 'T', 'E', 1, 'E', 'N', 'D', ' ', 0, 0, 0, 0},
        "has no \"MEM \" block");
    add("container cut short", Bytes(container.begin(), container.begin() + 4000),
        "its \"MEM \" block at offset 8 runs past the end");
    add("container version 2", RetroArchContainer(snapshot, {}, 2), "container is of version 2");
    add("container around a damaged snapshot",
        RetroArchContainer(snapshotWith([](SnapshotImage& s) { s.Remove("RAM"); })),
        "has no RAM block");
    // gzip
    add("gzip cut short", Bytes(gzipped.begin(), gzipped.begin() + gzipped.size() / 2),
        "gzip-compressed state is damaged: it ends early");
    add("gzip with a wrong CRC", edit(gzipped, [](Bytes& b) { b[b.size() - 8] ^= 1; }),
        "incorrect data check");
    add("gzip with a wrong length", edit(gzipped, [](Bytes& b) { b[b.size() - 4] ^= 1; }),
        "incorrect length check");
    add("gzip with a bad header", edit(gzipped, [](Bytes& b) { b[2] = 7; }),
        "unknown compression method");
    add("gzip with data after it", edit(gzipped, [](Bytes& b) { b.push_back(0); }),
        "has data after its end");
    add("gzip bomb", Gzipped(Bytes(kMaxDecodedSize + 1, 0)), "holds more than 16 MiB");
    add("gzip of a container", Gzipped(container), "RetroArch itself does not load");
    add("gzip of something else", Gzipped(Bytes(100, 'x')), "holds no Snes9x save state");
    // RZIP
    add("RZIP header cut short", Bytes(rzipped.begin(), rzipped.begin() + 19),
        "ends inside its header");
    add("RZIP version 2", rzipHeader(6, 2, 1), "RZIP version 2");
    add("RZIP magic without its closing mark", rzipHeader(7, '!', 1), "its header is not valid");
    add("RZIP chunk size 0", rzipHeader(8, 0, 4), "gives a size of 0");
    add("RZIP total size 0", rzipHeader(12, 0, 8), "gives a size of 0");
    add("RZIP total size beyond its data",
        edit(Rzipped(Bytes(100, 'x')), [&](Bytes& b) { setLe(b, 12, kMaxDecodedSize, 8); }),
        "gives 16777216 bytes, more than its chunks can hold");
    add("RZIP total size above the bound", rzipHeader(12, kMaxDecodedSize + 1, 8),
        "holds 16777217 bytes, more than the 16 MiB");
    add("RZIP chunk size above the bound", rzipHeader(8, 0xFFFFFFFF, 4),
        "chunk size of 4294967295 bytes");
    add("RZIP total larger than the chunks", rzipHeader(12, snapshot.size() + 1, 8),
        "ends after 823407 of the 823408 bytes");
    add("RZIP total smaller than the chunks", rzipHeader(12, snapshot.size() - 1, 8),
        "holds more than the size its header gives");
    add("RZIP chunk size smaller than the chunks", rzipHeader(8, 65536, 4),
        "chunk 1 holds more than the chunk size");
    add("RZIP chunk length 0", rzipHeader(20, 0, 4), "length of chunk 1 does not fit");
    add("RZIP chunk length past the end", rzipHeader(20, rzipped.size(), 4),
        "length of chunk 1 does not fit");
    add("RZIP cut inside a chunk", Bytes(rzipped.begin(), rzipped.end() - 10),
        "does not fit the file");
    add("RZIP chunk with a wrong checksum",
        edit(rzipped, [&](Bytes& b) { b[24 + firstChunk - 1] ^= 1; }), "chunk 1 is corrupt");
    add("RZIP chunk with bytes after its stream",
        edit(rzipped,
            [&](Bytes& b) {
                b.insert(b.begin() + 24 + firstChunk, 0);
                setLe(b, 20, firstChunk + 1, 4);
            }),
        "chunk 1 has data after its end");
    add("RZIP with data after its last chunk", edit(rzipped, [](Bytes& b) { b.push_back(0); }),
        "has data after its last chunk");
    // Neither
    add("not a state", Bytes(0x20000, 0), "neither a Snes9x nor a RetroArch save state");
    add("larger than any state", Bytes(kMaxDecodedSize + 1, 0), "larger than 16 MiB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string refusal = Refusal(c.file);
        if (c.says == kOtherCoreError)
            EXPECT_EQ(refusal, kOtherCoreError);
        else
            EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

TEST(StateCodec, EncodesOnlyPlainBytesOfTheLayoutTheyWereReadWith)
{
    const SnapshotImage image(WorkRam(5));
    const Bytes snapshot = image.Bytes();
    const StateFormat plain{"snes9x", Compression::None, 0, image.WramOffset()};
    const StateFormat rzip{"snes9x-rzip", Compression::Rzip, 131072, image.WramOffset()};
    Bytes longerNam = snapshot;
    longerNam[23] = '9';  // NAM:000008: becomes NAM:000009:
    const struct
    {
        const char* label;
        StateFormat format;
        Bytes plain;
    } cases[] = {
        {"block header changed", plain, longerNam                                                                       },
        {"cut short",            plain, Bytes(snapshot.begin(),                                                           snapshot.end() - 1000)},
        {"work RAM elsewhere",                      {"snes9x", Compression::None, 0, 0x10B98},        snapshot                         },
        {"name of another layout",                      {"retroarch-snes9x", Compression::None, 0, image.WramOffset()},
         snapshot},
        {"no chunk size",                      {"snes9x-rzip", Compression::Rzip, 0, image.WramOffset()},             snapshot                                       },
        {"gzip around a container",
         {"snes9x-gzip", Compression::Gzip, 0, kContainerCoreOffset + image.WramOffset()},
         RetroArchContainer(snapshot)                               },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(std::holds_alternative<std::string>(EncodeState(c.format, c.plain)));
    }
    EXPECT_TRUE(std::holds_alternative<Bytes>(EncodeState(rzip, snapshot)));
}
