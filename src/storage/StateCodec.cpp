/*
 * Converts save-state files to plain bytes whose work RAM the editor edits, and back again.
 * DecodeState removes gzip or RZIP compression, uses ReadOuter to find the core's data inside a
 * RetroArch container or alone, and uses FindKind to name the state kind. For Mesen-S it also
 * inflates the core's own zlib stream and keeps the file's bytes around it in StateFormat.
 * EncodeState reverses these steps: it recompresses Mesen-S data into the same room, reads the
 * layout of the result again and refuses unless the kind and the work RAM position match what
 * decoding found, then applies the file's original compression.
 */
#include "storage/StateCodec.h"

#include <algorithm>

#include "storage/CoreData.h"
#include "storage/DeflateStreams.h"
#include "storage/StateLayout.h"

namespace valdane::storage {

namespace {

// A mark must fit wholly inside the head that IsEncodedState is given.
static_assert(kEncodedHeadSize >= kMarkSize);

// Where the core's data lies in the decompressed bytes, and what it is.
struct Outer
{
    bool container = false;  // a RetroArch container around the core data
    std::uint64_t coreOffset = 0;
    std::uint64_t coreSize = 0;
    CoreLayout layout;
};

std::string ReadOuter(std::span<const std::uint8_t> outer, Compression compression, Outer& o)
{
    o.container = StartsWith(outer, kContainerMagic);
    // Without a container, the whole decompressed range is the core data.
    o.coreOffset = 0;
    o.coreSize = outer.size();
    if (o.container)
        if (std::string error = FindContainerCore(outer, o.coreOffset, o.coreSize); !error.empty())
            return error;
    // The message for core data without a known mark depends on how the file was wrapped.
    std::string_view unmarked = kOtherCoreError;  // such as an older RetroArch's, uncontained
    if (compression == Compression::Gzip)
        unmarked = "The gzip-compressed file holds no Snes9x save state.";
    else if (compression == Compression::None && !o.container)
        unmarked = "The file is not the save state of an emulator this editor reads.";
    return ReadCoreLayout(outer.subspan(o.coreOffset, o.coreSize), unmarked, o.layout);
}

std::string FindKind(Compression compression, const Outer& o, StateKind& kind)
{
    const auto found = KindOf(o.layout.core, compression, o.container);
    if (found) {
        kind = *found;
        return {};
    }
    if (o.container)
        return "The file is a gzip-compressed RetroArch state, which RetroArch itself does not "
               "load.";
    return "The gzip-compressed file holds no Snes9x save state.";
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Little-endian: 0x01020304 appends 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Mesen-S: the plain bytes become the core's data inflated; the bytes around it are kept.
std::string InflateMesen(std::vector<std::uint8_t>& outer, const Outer& o, StateFormat& format,
    std::vector<std::uint8_t>& plain)
{
    const MesenFrame& frame = o.layout.mesen;
    // The frame's offsets count from the core data; adding coreOffset makes them count from the
    // start of `outer`.
    const std::uint64_t sizesAt = o.coreOffset + frame.sizesAt;
    const std::uint64_t coreEnd = o.coreOffset + o.coreSize;
    // Exactly the announced inflated size, zero-filled, for Inflate to fill.
    plain.assign(frame.inflatedSize, 0);  // bounded and backed by data: ReadMesenFrame
    const auto stream = std::span(outer).subspan(sizesAt + kMesenSizesSize, frame.deflatedSize);
    if (std::string error = Inflate(stream, plain); !error.empty())
        return "The Mesen-S state is damaged: " + error;
    if (std::string error = FindMesenWram(plain, format.wramOffset); !error.empty())
        return error;
    format.before.assign(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(sizesAt));
    format.after.assign(outer.begin() + static_cast<std::ptrdiff_t>(coreEnd), outer.end());
    // Example: with the core data ending at 1000 and its sizes at 100, the room is 1000 - 100 - 8
    // = 892 bytes for the stream and its zero padding.
    format.room = coreEnd - sizesAt - kMesenSizesSize;
    return {};
}

// The decompressed bytes of a Mesen-S state with new data: the same length, the rest zeros.
std::string DeflateMesen(const StateFormat& format, std::span<const std::uint8_t> plain,
    std::vector<std::uint8_t>& outer)
{
    std::uint64_t wram = 0;
    // The new plain bytes must still place work RAM where the decode found it.
    if (!FindMesenWram(plain, wram).empty() || wram != format.wramOffset)
        return "The edited state no longer has the layout it was read with.";
    std::vector<std::uint8_t> stream;
    // Level 1 first, as Mesen-S itself uses; level 9 only when that does not fit. A break keeps
    // the level-1 stream.
    for (int level : {kMesenLevel, 9}) {
        if (std::string error = Deflate(plain, level, stream); !error.empty())
            return error;
        if (stream.size() <= format.room)
            break;
    }
    if (stream.size() > format.room)
        return std::string(kNoRoomError);
    outer = format.before;
    PutLe32(outer, static_cast<std::uint32_t>(plain.size()));
    PutLe32(outer, static_cast<std::uint32_t>(stream.size()));
    outer.insert(outer.end(), stream.begin(), stream.end());
    // Zero padding up to exactly `room`, so the output is before + 8 + room + after bytes, the
    // length the file had.
    outer.resize(outer.size() + (format.room - stream.size()), 0);
    outer.insert(outer.end(), format.after.begin(), format.after.end());
    return {};
}

}  // namespace

bool IsEncodedState(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    // Any RZIP version counts: a newer one is refused with its reason instead of being read as
    // a ZSNES state.
    return StartsWith(head, kGzipMagic) || StartsWith(head, kRzipMagic)
        || StartsWith(head, kContainerMagic) || HasCoreMark(head, fileSize);
}

std::variant<DecodedState, std::string> DecodeState(std::span<const std::uint8_t> file)
{
    if (file.size() > kMaxDecodedSize)
        return "The file is larger than 16 MiB, more than any save state.";
    DecodedState state;
    StateFormat& format = state.format;
    auto compression = Compression::None;
    std::vector<std::uint8_t> outer;
    if (StartsWith(file, kGzipMagic)) {
        compression = Compression::Gzip;
        if (std::string error = Gunzip(file, outer); !error.empty())
            return error;
    } else if (StartsWith(file, kRzipMagic)) {
        compression = Compression::Rzip;
        if (std::string error = Unrzip(file, outer, format.rzipChunkSize); !error.empty())
            return error;
    } else {
        // An uncompressed file is copied as it is and then read for a container or a core mark.
        outer.assign(file.begin(), file.end());
    }
    Outer o;
    if (std::string error = ReadOuter(outer, compression, o); !error.empty())
        return error;
    if (std::string error = FindKind(compression, o, format.kind); !error.empty())
        return error;
    if (o.layout.core == Core::MesenS) {
        if (std::string error = InflateMesen(outer, o, format, state.plain); !error.empty())
            return error;
    } else {
        // For every other core, the work RAM offset counted from the core data becomes one counted
        // from the start of the plain bytes.
        format.wramOffset = o.coreOffset + o.layout.wramOffset;
        state.plain = std::move(outer);
    }
    return state;
}

std::variant<std::vector<std::uint8_t>, std::string> EncodeState(
    const StateFormat& format, std::span<const std::uint8_t> plain)
{
    const std::string changed = "The edited state no longer has the layout it was read with.";
    const StateKindInfo& kind = Info(format.kind);
    if (plain.size() > kMaxDecodedSize)
        return changed;
    std::vector<std::uint8_t> mesen;
    if (kind.core == Core::MesenS)
        if (std::string error = DeflateMesen(format, plain, mesen); !error.empty())
            return error;
    // For Mesen-S the checks below run on the rebuilt bytes; for every other core the plain bytes
    // are themselves the outer bytes.
    const std::span<const std::uint8_t> outer = kind.core == Core::MesenS ? mesen : plain;
    // The layout is read again so that nothing but a state of the form the file had is written.
    Outer o;
    StateKind again{};
    if (!ReadOuter(outer, kind.compression, o).empty()
        || !FindKind(kind.compression, o, again).empty() || again != format.kind)
        return changed;
    // For Mesen-S, the sizes must still begin exactly where the kept `before` bytes end.
    if (kind.core == Core::MesenS ? o.coreOffset + o.layout.mesen.sizesAt != format.before.size()
                                  : o.coreOffset + o.layout.wramOffset != format.wramOffset)
        return changed;
    std::vector<std::uint8_t> file;
    std::string error;
    switch (kind.compression) {
    case Compression::None:
        file.assign(outer.begin(), outer.end());
        break;
    case Compression::Gzip:
        error = Gzip(outer, file);
        break;
    case Compression::Rzip:
        // A chunk size of 0, never read from a file, or one above the bound is refused rather than
        // passed to Rzip.
        if (format.rzipChunkSize == 0 || format.rzipChunkSize > kMaxDecodedSize)
            return "The RetroArch compressed state has no valid chunk size.";
        error = Rzip(outer, format.rzipChunkSize, file);
        break;
    }
    if (!error.empty())
        return error;
    return file;
}

}  // namespace valdane::storage
