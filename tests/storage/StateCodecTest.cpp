/*
 * Tests the save-state codec on files built by the fixtures. DecodeState must find each format and
 * its work-RAM offset. EncodeState must give the unedited file back byte for byte, and an edited
 * file that decodes to exactly the edit. IsEncodedState must tell the formats apart by a file's
 * first bytes and its size. Samples() holds one case per format variant, with the plain bytes and
 * StateFormat decoding must produce; the refusal tests damage good fixtures one field at a time
 * and match the reason text, and encoding must refuse plain bytes whose layout no longer fits
 * their format.
 */
#include "storage/StateCodec.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "support/CoreFixture.h"
#include "support/SnapshotFixture.h"

using namespace valdane::storage;
using namespace valdane::fixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A format with no bytes kept around the core's data: every kind but Mesen-S.
StateFormat F(StateKind kind, std::uint32_t chunkSize, std::uint64_t wramOffset)
{
    // Only three fields are set, and the rest keep their defaults. For these kinds that is what a
    // decoded format must equal, since the round-trip test compares whole formats.
    StateFormat format;
    format.kind = kind;
    format.rzipChunkSize = chunkSize;
    format.wramOffset = wramOffset;
    return format;
}

// A file as an emulator would write it, with the plain bytes and the format it must decode to.
struct Sample
{
    std::string label;
    Bytes file;
    // What DecodeState must give: the decompressed bytes, still including any RetroArch container,
    // or for Mesen-S the inflated data alone.
    Bytes plain;
    StateFormat format;
};

std::vector<Sample> Samples()
{
    // The same work RAM goes into every sample; the round-trip test builds it again and expects it
    // at each format's offset.
    const Bytes wram = WorkRam(7);
    const SnapshotImage current(wram);
    const Bytes snapshot = current.Bytes();
    // Where Snes9x 1.63 and RetroArch 1.14 with the Snes9x core were seen to keep work RAM.
    const std::uint64_t wramAt = 0x10B97;
    // The container puts the core's data 0x10 bytes further on, so 0x10BA7 is 0x10B97 plus 16.
    const std::uint64_t inContainer = 0x10BA7;
    const Bytes container = RetroArchContainer(snapshot);

    // An older Snes9x that kept the cartridge's file name in NAM, with every block header in the
    // long form the reader also accepts.
    SnapshotImage older(wram);
    // The older version and the file name move work RAM, so this sample takes its offset from the
    // image rather than using wramAt.
    older.Version(6, "/home/player/cartridges/test cartridge (v1.1).sfc");
    for (auto& block : older.Blocks())
        block.longHeader = true;
    const Bytes olderBytes = older.Bytes();
    // A movie's input data past 999,999 bytes, whose length only the long form can hold.
    SnapshotImage movie(wram);
    // Both blocks are appended after the existing ones and the sample keeps wramAt. The
    // 1,000,003-byte MID length needs more than six digits.
    movie.Blocks().push_back({"MOV", Bytes(8, 0x11), false});
    movie.Blocks().push_back({"MID", Bytes(1'000'003, 0x22), false});
    const Bytes movieBytes = movie.Bytes();
    // A replay block of odd length before the core data moves it off its usual offset.
    const std::vector<ContainerBlock> replay = {
        {"RPLY", Bytes(13, 0x5A)}
    };
    // The sample expects work RAM 24 bytes further on than in the plain container.
    const Bytes replayed = RetroArchContainer(snapshot, replay);

    std::vector<Sample> samples;
    auto add = [&](const char* label, Bytes file, const Bytes& plain, StateFormat format) {
        samples.push_back({label, std::move(file), plain, std::move(format)});
    };
    using K = StateKind;
    // Rzipped without a size writes 131072-byte chunks. The format must record that size so
    // re-encoding writes the same chunks.
    add("snes9x", snapshot, snapshot, F(K::Snes9x, 0, wramAt));
    add("snes9x-gzip", Gzipped(snapshot), snapshot, F(K::Snes9xGzip, 0, wramAt));
    add("snes9x-rzip", Rzipped(snapshot), snapshot, F(K::Snes9xRzip, 131072, wramAt));
    add("retroarch-snes9x", container, container, F(K::RetroArchSnes9x, 0, inContainer));
    add("retroarch-snes9x-rzip", Rzipped(container), container,
        F(K::RetroArchSnes9xRzip, 131072, inContainer));
    add("older version, gzip", Gzipped(olderBytes), olderBytes,
        F(K::Snes9xGzip, 0, older.WramOffset()));
    add("movie block", movieBytes, movieBytes, F(K::Snes9x, 0, wramAt));
    // A chunk size of 1000 checks that the recorded size is reused rather than a default.
    add("replay block, odd chunk size", Rzipped(replayed, 1000), replayed,
        F(K::RetroArchSnes9xRzip, 1000, inContainer + 24));

    // The other cores, at the offsets each was seen to keep work RAM (in a container, 0x10 on).
    const Bytes snes9x2010 = Snes9x2010Snapshot(wram);
    add("Snes9x 2010", snes9x2010, snes9x2010, F(K::Snes9x, 0, 0x10B89));
    const Bytes accuracy = BsnesMercuryState(kAccuracy, wram);
    add("bsnes-mercury Accuracy", accuracy, accuracy, F(K::BsnesMercuryAccuracy, 0, 0x2AA3));
    // 8 KiB of cartridge RAM moves the Balanced offset from the 0x2AA3 seen unpadded to 0x4AA3,
    // and the container adds 0x10, giving 0x4AB3.
    const Bytes balanced = RetroArchContainer(BsnesMercuryState(kBalanced, wram, 0x2000));
    add("bsnes-mercury Balanced, 8 KiB cartridge RAM, container, RZIP", Rzipped(balanced), balanced,
        F(K::RetroArchBsnesMercuryBalancedRzip, 131072, 0x4AB3));
    const Bytes performance = BsnesMercuryState(kPerformance, wram, 0x8000);
    add("bsnes-mercury Performance, 32 KiB cartridge RAM, RZIP", Rzipped(performance), performance,
        F(K::BsnesMercuryPerformanceRzip, 131072, 0xAAA3));
    const Bytes bsnes = RetroArchContainer(Bsnes115State(wram));
    add("bsnes 115, container", bsnes, bsnes, F(K::RetroArchBsnes115, 0, 0x294));
    // 0xA84 is the container's 0x294 less its 0x10, plus the 0x800 of cartridge RAM.
    const Bytes slowPpu = Bsnes115State(wram, 0x800, false);
    add("bsnes 115 without the fast PPU, 2 KiB cartridge RAM", slowPpu, slowPpu,
        F(K::Bsnes115, 0, 0xA84));
    const Bytes snes9x2005 = RetroArchContainer(Snes9x2005State(wram));
    add("Snes9x 2005, container", snes9x2005, snes9x2005, F(K::RetroArchSnes9x2005, 0, 0x10C5C));
    // The bare Plus state keeps work RAM at 0x10C4C, which is the container's 0x10C5C less 0x10.
    const Bytes plus = Snes9x2005State(wram, true);
    add("Snes9x 2005 Plus, RZIP", Rzipped(plus, 65536), plus,
        F(K::Snes9x2005PlusRzip, 65536, 0x10C4C));

    // Mesen-S: its data inflated; the bytes before its two sizes and after its padding are kept.
    const MesenImage mesen(wram);
    const Bytes mesenBytes = mesen.Bytes();
    const std::size_t stream = mesen.SizesAt() + 8;
    // The expected format keeps the first 74 bytes and nothing after them. Its last field is the
    // room from the start of the compressed stream to the end of the file, padding included. The
    // stream starts after the two four-byte sizes at SizesAt().
    add("Mesen-S", mesenBytes, mesen.Inflated(),
        {K::MesenS, 0, 0x42, Bytes(mesenBytes.begin(), mesenBytes.begin() + 74), {},
            mesenBytes.size() - stream});
    MesenImage named(wram);
    named.RomName("/home/player/cartridges/test cartridge (v1.1) [!].sfc").PaddedTo(0);
    const Bytes namedBytes = named.Bytes();
    const Bytes mesenContainer = RetroArchContainer(namedBytes);
    const std::size_t memEnd = kContainerCoreOffset + namedBytes.size();
    // Inside the container, the kept head is the container's 16 bytes plus the 56 bytes up to the
    // ROM name and the name's 53 characters. The kept tail is whatever the container holds after
    // the core's data. With no padding, the room is exactly what follows the two sizes.
    add("Mesen-S, a long ROM name, no padding, container, RZIP", Rzipped(mesenContainer),
        named.Inflated(),
        {K::RetroArchMesenSRzip, 131072, 0x42,
            Bytes(mesenContainer.begin(), mesenContainer.begin() + 16 + 56 + 53),
            Bytes(
                mesenContainer.begin() + static_cast<std::ptrdiff_t>(memEnd), mesenContainer.end()),
            namedBytes.size() - (56 + 53 + 8)});
    return samples;
}

const DecodedState* Decoded(const std::variant<DecodedState, std::string>& result)
{
    // A refusal is reported as a test failure with its reason. The null then returned lets the
    // caller's ASSERT_NE end that case.
    if (const auto* error = std::get_if<std::string>(&result))
        ADD_FAILURE() << "refused: " << *error;
    return std::get_if<DecodedState>(&result);
}

// Takes the bytes by value, so each case changes its own copy and the shared fixture stays intact.
Bytes edit(Bytes bytes, const std::function<void(Bytes&)>& change)
{
    change(bytes);
    return bytes;
}

std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    // The top byte is widened to uint32 before the shift by 24, because a byte promoted to int and
    // shifted into the sign bit would overflow.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// A Mesen-S state's bytes with other data deflated in, in the room it had.
Bytes MesenFrom(const Bytes& state, std::size_t sizesAt, const Bytes& data)
{
    // Keeps the state up to the sizes, writes the data's and the stream's sizes little-endian,
    // then a level-1 zlib stream. It pads with zeros to the old length, so the file never shrinks;
    // data that compresses larger leaves the file longer.
    Bytes out(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(sizesAt));
    const Bytes stream = Zlib(data, 1);
    for (std::uint32_t value : {std::uint32_t(data.size()), std::uint32_t(stream.size())})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    out.insert(out.end(), stream.begin(), stream.end());
    out.resize(std::max(out.size(), state.size()), 0);
    return out;
}

std::string Refusal(const Bytes& file)
{
    // An accepted file yields a text naming its kind, which none of the expected reasons match, so
    // a wrongly accepted case fails its find with that text shown.
    const auto result = DecodeState(file);
    if (const auto* state = std::get_if<DecodedState>(&result))
        return "accepted as " + std::string(Info(state->format.kind).id);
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
        // Guards the comparison below: the offset plus the full work RAM must lie within the plain
        // bytes.
        ASSERT_LE(state->format.wramOffset + kWramSize, state->plain.size());
        EXPECT_TRUE(
            std::equal(wram.begin(), wram.end(), state->plain.begin() + state->format.wramOffset));
        // Recognition gets only the first kEncodedHeadSize bytes and the file's size, as a caller
        // that has read just the head would pass them.
        EXPECT_TRUE(
            IsEncodedState(std::span(sample.file).first(kEncodedHeadSize), sample.file.size()));

        // Unedited, the file comes back byte for byte: zlib at the emulators' own settings.
        const auto same = EncodeState(state->format, state->plain);
        ASSERT_TRUE(std::holds_alternative<Bytes>(same)) << std::get<std::string>(same);
        EXPECT_TRUE(std::get<Bytes>(same) == sample.file);

        Bytes edited = state->plain;
        for (std::uint64_t at : edits)
            edited[state->format.wramOffset + at] ^= 0xFF;
        const auto file = EncodeState(state->format, edited);
        ASSERT_TRUE(std::holds_alternative<Bytes>(file)) << std::get<std::string>(file);
        // Decoding the encoded edit must give the same format back, so the chunk size, kept bytes
        // and room survive encoding; the plain bytes must equal the edit.
        const auto reread = DecodeState(std::get<Bytes>(file));
        const DecodedState* again = Decoded(reread);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->format, state->format);
        EXPECT_TRUE(again->plain == edited);
    }
}

// As zlib's reader, which the emulator uses: members one after another read as one stream, and
// bytes after the last member (zero padding, say) are ignored.
TEST(StateCodec, ReadsGzipMembersAsOneStreamAndIgnoresTrailingBytes)
{
    // The snapshot is split into two gzip members laid end to end, and a whole member is followed
    // by 512 zero bytes. Both files must decode to the whole snapshot as the plain gzip kind.
    const Bytes snapshot = SnapshotImage(WorkRam(2)).Bytes();
    const std::size_t half = snapshot.size() / 2;
    Bytes members = Gzipped(std::span(snapshot).first(half));
    const Bytes second = Gzipped(std::span(snapshot).subspan(half));
    members.insert(members.end(), second.begin(), second.end());
    Bytes padded = Gzipped(snapshot);
    padded.resize(padded.size() + 512, 0);
    for (const Bytes& file : {members, padded}) {
        const auto result = DecodeState(file);
        const DecodedState* state = Decoded(result);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->format.kind, StateKind::Snes9xGzip);
        EXPECT_TRUE(state->plain == snapshot);
    }
}

TEST(StateCodec, TellsEncodedStatesFromZsnesStatesByTheirMarks)
{
    // The size decides only where the head cannot. 32 zero bytes are Snes9x 2005's raw data at
    // 562192 or 564544 bytes, and nothing at one byte off. A ZSNES head is refused even at 2005's
    // size.
    const std::uint64_t anySize = 300000;
    const std::string zsnes = "ZSNES Save State File V143\x1a\x8f";
    const struct
    {
        std::string head;
        std::uint64_t size;
        bool encoded;
    } cases[] = {
        {std::string("\x1F\x8B\x08\x00", 4),    anySize,                  true},
        {"#RZIPv\x01#",                              anySize,                       true          },
        {"#RZIPv\x02#",                              anySize,                       true}, // refused later with its version
        {"#!s9xsnp:0012\nNAM:",                              anySize,               true  },
        {"RASTATE\x01MEM ",                              anySize,                   true    },
        {std::string("BST1\x1B\0\0\0",                              8),        anySize,true}, // bsnes-mercury
        {"BST1",                          anySize,                               true                                                     }, // any bsnes, any version
        {"MSS",                          anySize, true}, // Mesen-S
        {std::string(32,                          '\0'),                               562192,                                                                           true}, // Snes9x 2005's raw size
        {std::string(32,                        '\0'),564544,true}, // and 2005 Plus's
        {std::string(32,  '\0'),       562193,                                                                                   false},
        {std::string(32,                 '\0'),                564543,                            false},
        {zsnes,                              562192,                      false                        }, // ZSNES's own mark wins
        {zsnes,                         anySize,                              false                      },
        {"#!s9x-rg:0011\n",                         anySize,         false    },
        {"BST",                         anySize, false},
        {"MS",                         anySize,                      false                                     },
        {"RASTAT",                         anySize,                              false                                                                }, // too short to tell
        {"\x1F",                         anySize,         false},
        {"",                         anySize, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head + ", " + std::to_string(c.size) + " bytes");
        const Bytes head(c.head.begin(), c.head.end());
        EXPECT_EQ(IsEncodedState(head, c.size), c.encoded);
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
    // Core data with no mark the editor knows.
    const Bytes unknown(0x30000, 0x44);
    const Bytes balanced = BsnesMercuryState(kBalanced, wram);
    const Bytes bsnes = Bsnes115State(wram);
    const MesenImage mesen(wram);
    const Bytes mesenBytes = mesen.Bytes();
    const std::size_t sizes = mesen.SizesAt();
    const Bytes gzipped = Gzipped(snapshot);
    const Bytes rzipped = Rzipped(snapshot);
    const Bytes container = RetroArchContainer(snapshot);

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
    // The RZIP header as these edits use it: the version at byte 6, a closing mark at 7, the chunk
    // size in four bytes at 8, the total size in eight bytes at 12. Then come each chunk's
    // four-byte length and data; the first length sits at 20 and its data starts at 24.
    const std::uint32_t firstChunk
        = rzipped[20] | (rzipped[21] << 8) | (rzipped[22] << 16) | (rzipped[23] << 24);

    std::vector<Case> cases;
    auto add = [&](const char* label, Bytes file, std::string says) {
        cases.push_back({label, std::move(file), std::move(says)});
    };
    // Snapshots
    add("no RAM block", snapshotWith([](SnapshotImage& s) { s.Remove("RAM"); }),
        "has no RAM block");
    // One byte under or over the 131072 bytes of work RAM is refused, naming the length found.
    add("short RAM block", snapshotWith([](SnapshotImage& s) { s.Block("RAM").data.pop_back(); }),
        "RAM block is 131071 bytes long instead of 131072");
    add("long RAM block", snapshotWith([](SnapshotImage& s) { s.Block("RAM").data.push_back(0); }),
        "RAM block is 131073 bytes long");
    // The reason names the block's header, which starts 11 bytes before the data: RAM:131072: is
    // that long.
    add("cut inside RAM", Bytes(snapshot.begin(), snapshot.begin() + ram + 1000),
        "its RAM block at offset 0x10B8C runs past the end");
    add("cut inside SND", Bytes(snapshot.begin(), snapshot.end() - 200), "its SND block");
    add("cut right after RAM", Bytes(snapshot.begin(), snapshot.begin() + ram + 131072),
        "cut short: it ends before its SRA block");
    // TIM is dropped and only the start of its header appended, so the file ends inside the last
    // header it needs.
    add("cut inside the last required header",
        edit(snapshotWith([](SnapshotImage& s) { s.Remove("TIM"); }),
            [](Bytes& b) {
                b.insert(b.end(), {'T', 'I', 'M', ':', '0'});
            }),
        "is not valid");
    add("a block missing after RAM", snapshotWith([](SnapshotImage& s) { s.Remove("FIL"); }),
        "its FIL block is missing");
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
        "the block header at offset 0x21 is not valid");
    // RetroArch
    add("container of another core", RetroArchContainer(unknown), std::string(kOtherCoreError));
    add("compressed container of another core", Rzipped(RetroArchContainer(unknown)),
        std::string(kOtherCoreError));
    add("compressed raw state of another core", Rzipped(unknown), std::string(kOtherCoreError));
    // A ZSNES mark at the size of Snes9x 2005's raw data is still another core's state, not Snes9x
    // 2005's.
    add("container of a ZSNES state at Snes9x 2005's size",
        RetroArchContainer(edit(Bytes(562192, 0),
            [](Bytes& b) { std::copy_n("ZSNES Save State File", 21, b.begin()); })),
        std::string(kOtherCoreError));
    // bsnes-mercury and bsnes 115
    add("bsnes-mercury of serializer version 28", BsnesMercuryState(kBalanced, wram, 0, 28),
        "bsnes state of serializer version 28: this editor reads bsnes-mercury's version 27 and "
        "bsnes 115 states");
    // The profile name at 0x248 is replaced with one the editor does not know.
    add("bsnes-mercury of an unknown profile",
        edit(balanced, [](Bytes& b) { std::copy_n("Turbo\0\0\0\0", 9, b.begin() + 0x248); }),
        "of the profile \"Turbo\"; this editor reads the Accuracy, Balanced and Performance");
    // Length past the layout is read as cartridge RAM, and a size no cartridge has is refused.
    // 375849 is one over the Balanced layout's 375848, and 1000 over is refused even inside RZIP.
    add("bsnes-mercury one byte longer", edit(balanced, [](Bytes& b) { b.push_back(0); }),
        "is 375849 bytes long, which leaves 1 byte of cartridge RAM beyond the 375848 of its "
        "layout, a size no cartridge has");
    add("bsnes-mercury 1000 bytes longer",
        Rzipped(edit(balanced, [](Bytes& b) { b.resize(b.size() + 1000); })),
        "leaves 1000 bytes of cartridge RAM");
    add("bsnes-mercury cut short", Bytes(balanced.begin(), balanced.end() - 1),
        "The bsnes-mercury Balanced state is 375847 bytes long, shorter than the 375848 of its "
        "layout.");
    add("bsnes-mercury cut inside its header", Bytes(balanced.begin(), balanced.begin() + 0x250),
        "ends inside its header");
    add("bsnes 116.0", Bsnes115State(wram, 0, true, "116.0"),
        "bsnes 116.0 state: this editor reads bsnes 115 states");
    add("bsnes 115 with a damaged fast-PPU flag", edit(bsnes, [](Bytes& b) { b[0x219] = 2; }),
        "fast-PPU flag is 2");
    add("bsnes 115 cut short", Bytes(bsnes.begin(), bsnes.end() - 1000),
        "The bsnes state is damaged: it gives its size as 282231 bytes but holds 281231.");
    add("bsnes 115 with cartridge RAM of no cartridge's size", Bsnes115State(wram, 3000),
        "leaves 3000 bytes of cartridge RAM beyond the 282231 of its layout");
    // 287612 less 282231 is 5381, so a state of the other PPU's length, flagged as fast, reads as
    // 5381 bytes of cartridge RAM.
    add("bsnes 115 of the other PPU's size", Bsnes115State(wram, 287612 - 282231, true),
        "leaves 5381 bytes of cartridge RAM");
    add("bsnes cut inside its header", Bytes(bsnes.begin(), bsnes.begin() + 0x100),
        "The bsnes state is damaged: it ends inside its header.");
    // Mesen-S
    auto mesenWith = [&](std::size_t at, std::uint64_t value, int bytes) {
        return edit(mesenBytes, [&](Bytes& b) { setLe(b, at, value, bytes); });
    };
    add("Mesen-S format 9", MesenImage(wram).Format(9).Bytes(),
        "Mesen-S state of format 9: this editor reads format 8 states");
    add("Mesen-S format 5", RetroArchContainer(MesenImage(wram).Format(5).Bytes()),
        "Mesen-S state of format 5: this editor reads format 8 states");
    add("Mesen-S of a Game Boy game", MesenImage(wram).GameBoy(true).Bytes(), "Game Boy game");
    add("Mesen-S cut inside its header", Bytes(mesenBytes.begin(), mesenBytes.begin() + 60),
        "ends inside its header");
    // The name's length is four bytes at 52. A huge length runs the name past the file, which is
    // refused as a header that ends early.
    add("Mesen-S name longer than the state", mesenWith(52, 0xFFFFFFF0, 4),
        "ends inside its header");
    // The compressed length sits at SizesAt() + 4, after the data size. Both the file's whole size
    // and 0 are refused the same way.
    add("Mesen-S compressed data past the end", mesenWith(sizes + 4, mesenBytes.size(), 4),
        "its compressed data runs past the end of the state");
    add("Mesen-S compressed data of no bytes", mesenWith(sizes + 4, 0, 4),
        "its compressed data runs past the end of the state");
    // Data that ends one byte before the end of work RAM, which starts at 0x42.
    add("Mesen-S data too short for work RAM", mesenWith(sizes, 0x42 + 0x20000 - 1, 4),
        "too short to hold work RAM");
    add("Mesen-S data above the bound", mesenWith(sizes, kMaxDecodedSize + 1, 4),
        "more than any save state");
    add("Mesen-S sizes that do not fit each other",
        edit(mesenBytes,
            [&](Bytes& b) {
                // A 100-byte stream cannot inflate to 1 MiB.
                setLe(b, sizes, 0x100000, 4);
                setLe(b, sizes + 4, 100, 4);
            }),
        "its sizes do not fit each other");
    // One byte more or less than the stream actually inflates to gives two different reasons.
    add("Mesen-S data larger than its stream", mesenWith(sizes, mesen.Inflated().size() + 1, 4),
        "The Mesen-S state is damaged: its compressed data ends early.");
    add("Mesen-S data smaller than its stream", mesenWith(sizes, mesen.Inflated().size() - 1, 4),
        "its compressed data holds more than its size gives");
    // Flips the stream's last byte, which lies in zlib's Adler-32 trailer.
    add("Mesen-S stream with a wrong checksum",
        edit(mesenBytes, [&](Bytes& b) { b[sizes + 8 + Le32(b, sizes + 4) - 1] ^= 1; }),
        "its compressed data is corrupt");
    // Counting one padding byte into the stream leaves a byte after the stream's end.
    add("Mesen-S stream shorter than its size",
        edit(mesenBytes, [&](Bytes& b) { setLe(b, sizes + 4, Le32(b, sizes + 4) + 1, 4); }),
        "its compressed data has bytes after its end");
    Bytes moved = mesen.Inflated();
    moved[0] = 40;  // the CPU's block grew: work RAM is no longer where format 8 keeps it
    add("Mesen-S data of another layout", MesenFrom(mesenBytes, sizes, moved),
        "does not hold work RAM where format 8 keeps it");
    add("container without core data",
        {'R', 'A', 'S', 'T', 'A', 'T', 'E', 1, 'E', 'N', 'D', ' ', 0, 0, 0, 0},
        "has no \"MEM \" block");
    // The container's own header is 8 bytes long, so the first block sits at offset 0x8.
    add("container with an empty core block",
        {'R', 'A', 'S', 'T', 'A', 'T', 'E', 1, 'M', 'E', 'M', ' ', 0, 0, 0, 0, 'E', 'N', 'D', ' ',
            0, 0, 0, 0},
        "its \"MEM \" block at offset 0x8 is empty");
    add("container cut short", Bytes(container.begin(), container.begin() + 4000),
        "its \"MEM \" block at offset 0x8 runs past the end");
    add("container version 2", RetroArchContainer(snapshot, {}, 2), "container is of version 2");
    add("container around a damaged snapshot",
        RetroArchContainer(snapshotWith([](SnapshotImage& s) { s.Remove("RAM"); })),
        "has no RAM block");
    // gzip
    add("gzip cut short", Bytes(gzipped.begin(), gzipped.begin() + gzipped.size() / 2),
        "gzip-compressed state is damaged: it ends early");
    // The gzip trailer is the CRC-32 in four bytes, then the length in four, so these two edits
    // flip one bit of each. Byte 2 is the compression method.
    add("gzip with a wrong CRC", edit(gzipped, [](Bytes& b) { b[b.size() - 8] ^= 1; }),
        "incorrect data check");
    add("gzip with a wrong length", edit(gzipped, [](Bytes& b) { b[b.size() - 4] ^= 1; }),
        "incorrect length check");
    add("gzip with a bad header", edit(gzipped, [](Bytes& b) { b[2] = 7; }),
        "unknown compression method");
    // Zeros compress to little, so only the bound on the inflated size can stop this file.
    add("gzip bomb", Gzipped(Bytes(kMaxDecodedSize + 1, 0)), "holds more than 16 MiB");
    add("gzip of a container", Gzipped(container), "RetroArch itself does not load");
    add("gzip of something else", Gzipped(Bytes(100, 'x')), "holds no Snes9x save state");
    add("gzip of a bsnes state", Gzipped(bsnes), "holds no Snes9x save state");
    // RZIP
    add("RZIP header cut short", Bytes(rzipped.begin(), rzipped.begin() + 19),
        "ends inside its header");
    add("RZIP version 2", rzipHeader(6, 2, 1), "RZIP version 2");
    add("RZIP magic without its closing mark", rzipHeader(7, '!', 1), "its header is not valid");
    add("RZIP chunk size 0", rzipHeader(8, 0, 4), "gives a size of 0");
    add("RZIP total size 0", rzipHeader(12, 0, 8), "gives a size of 0");
    // A 100-byte payload whose header claims exactly the bound, 16777216 bytes. It is refused not
    // for size but because its chunks cannot hold that much.
    add("RZIP total size beyond its data",
        edit(Rzipped(Bytes(100, 'x')), [&](Bytes& b) { setLe(b, 12, kMaxDecodedSize, 8); }),
        "gives 16777216 bytes, more than its chunks can hold");
    add("RZIP total size above the bound", rzipHeader(12, kMaxDecodedSize + 1, 8),
        "holds 16777217 bytes, more than the 16 MiB");
    add("RZIP chunk size above the bound", rzipHeader(8, 0xFFFFFFFF, 4),
        "chunk size of 4294967295 bytes");
    // The snapshot is 823407 bytes, so a total one larger ends one byte early and a total one
    // smaller leaves data over.
    add("RZIP total larger than the chunks", rzipHeader(12, snapshot.size() + 1, 8),
        "ends after 823407 of the 823408 bytes");
    add("RZIP total smaller than the chunks", rzipHeader(12, snapshot.size() - 1, 8),
        "holds more than the size its header gives");
    // The single 131072-byte chunk no longer fits a chunk size of 65536.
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
                // A zero byte goes after the first chunk's stream and the length is raised to
                // cover it, so the chunk still fits the file but holds data after its end.
                b.insert(b.begin() + 24 + firstChunk, 0);
                setLe(b, 20, firstChunk + 1, 4);
            }),
        "chunk 1 has data after its end");
    add("RZIP with data after its last chunk", edit(rzipped, [](Bytes& b) { b.push_back(0); }),
        "has data after its last chunk");
    // Neither
    add("not a state", Bytes(0x20000, 0), "not the save state of an emulator this editor reads");
    add("larger than any state", Bytes(kMaxDecodedSize + 1, 0), "larger than 16 MiB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string refusal = Refusal(c.file);
        // kOtherCoreError must match in full; every other reason need only appear somewhere in the
        // refusal.
        if (c.says == kOtherCoreError)
            EXPECT_EQ(refusal, kOtherCoreError);
        else
            EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

TEST(StateCodec, EncodesOnlyPlainBytesOfTheLayoutTheyWereReadWith)
{
    using K = StateKind;
    const Bytes wram = WorkRam(5);
    const SnapshotImage image(wram);
    const Bytes snapshot = image.Bytes();
    const std::uint64_t at = image.WramOffset();
    const StateFormat plain = F(K::Snes9x, 0, at);
    Bytes longerNam = snapshot;
    longerNam[23] = '9';  // NAM:000008: becomes NAM:000009:
    const Bytes balanced = BsnesMercuryState(kBalanced, wram);
    const StateFormat balancedFormat = F(K::BsnesMercuryBalanced, 0, 0x2AA3);
    Bytes accuracyName = balanced;
    // Renaming the profile at 0x248 gives bytes of another layout, which are then offered under
    // the Balanced format.
    std::copy_n("Accuracy", 8, accuracyName.begin() + 0x248);

    // A Mesen-S state whose data compresses to almost nothing and that has no padding: data that
    // compresses worse no longer fits the room its file gives it.
    const Bytes zeros(0x20000, 0);
    const MesenImage tight = MesenImage(zeros).PaddedTo(0);
    const auto decoded = DecodeState(tight.Bytes());
    ASSERT_TRUE(std::holds_alternative<DecodedState>(decoded));
    // The format comes from decoding, so it carries the room tight's unpadded file gave.
    const StateFormat mesen = std::get<DecodedState>(decoded).format;
    // noisy keeps tight's layout, so lack of room is the only reason left to refuse it.
    Bytes noisy = tight.Inflated();
    std::copy(wram.begin(), wram.end(), noisy.begin() + 0x42);
    Bytes otherLayout = tight.Inflated();
    otherLayout[0x2C] = 15;  // the memory manager's register block grew

    // Each format is paired with plain bytes that no longer fit it, and every pair must be refused
    // with its reason.
    const struct
    {
        const char* label;
        StateFormat format;
        Bytes plain;
        std::string says;
    } cases[] = {
        {"block header changed",      plain,                        longerNam,              "no longer has the layout"         },
        {"cut short",                 plain,                        Bytes(snapshot.begin(), snapshot.end() - 1000),              "no longer has"},
        {"work RAM elsewhere",                           F(K::Snes9x,                                    0,                     0x10B98),                    snapshot, "no longer has"},
        {"kind of another layout",                   F(K::RetroArchSnes9x,                                0,                                                      at),                                               snapshot, "no longer has"},
        {"no chunk size",                          F(K::Snes9xRzip,                    0,at),snapshot, "no valid chunk size"},
        {"gzip around a container",             F(K::Snes9xGzip, 0,   kContainerCoreOffset + at),
         RetroArchContainer(snapshot), "no longer has"},
        {"a ZSNES state",      F(K::Zsnes,                                  0,                                0xC13),                                        snapshot, "no longer has"},
        {"another bsnes-mercury profile", balancedFormat,                              accuracyName,                                     "no longer has"                                                                       },
        {"bsnes-mercury grown by a byte",            balancedFormat,
         edit(balanced,[](Bytes& b) { b.push_back(0); }),"no longer has"},
        {"Mesen-S data that no longer fits",                           mesen,                         noisy,
         "The edited Mesen-S state no longer fits in the room its file gives it."                          },
        {"Mesen-S data of another layout",                           mesen,                         otherLayout,                      "no longer has"                                                                                                         },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = EncodeState(c.format, c.plain);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_NE(std::get<std::string>(result).find(c.says), std::string::npos)
            << std::get<std::string>(result);
    }
    // For contrast, plain bytes that match their format encode: an RZIP snapshot with a chunk
    // size, the untouched Balanced state, and tight's own data within its room.
    EXPECT_TRUE(std::holds_alternative<Bytes>(EncodeState(F(K::Snes9xRzip, 131072, at), snapshot)));
    EXPECT_TRUE(std::holds_alternative<Bytes>(EncodeState(balancedFormat, balanced)));
    EXPECT_TRUE(std::holds_alternative<Bytes>(EncodeState(mesen, tight.Inflated())));
}
