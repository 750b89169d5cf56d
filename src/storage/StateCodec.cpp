#include "storage/StateCodec.h"

#include "storage/DeflateStreams.h"
#include "storage/StateLayout.h"

namespace valdane::storage {

namespace {

struct Layout
{
    bool container = false;  // a RetroArch container around the snapshot
    std::uint64_t wramOffset = 0;
};

// Where work RAM lies in plain bytes that are a snapshot or a container holding one.
std::string ReadLayout(std::span<const std::uint8_t> plain, Layout& layout)
{
    std::uint64_t coreOffset = 0;
    std::uint64_t coreSize = 0;
    layout.container = StartsWith(plain, kContainerMagic);
    if (layout.container) {
        if (std::string error = FindContainerCore(plain, coreOffset, coreSize); !error.empty())
            return error;
        if (!StartsWith(plain.subspan(coreOffset, coreSize), kSnapshotMagic))
            return std::string(kOtherCoreError);
    } else {
        coreSize = plain.size();
    }
    std::uint64_t wram = 0;
    if (std::string error = FindSnapshotWram(plain.subspan(coreOffset, coreSize), wram);
        !error.empty())
        return error;
    layout.wramOffset = coreOffset + wram;
    return {};
}

// The format names; an empty name for a combination no emulator loads.
std::string_view NameOf(Compression compression, bool container)
{
    switch (compression) {
    case Compression::None:
        return container ? "retroarch-snes9x" : "snes9x";
    case Compression::Gzip:
        return container ? "" : "snes9x-gzip";
    case Compression::Rzip:
        return container ? "retroarch-snes9x-rzip" : "snes9x-rzip";
    }
    return "";
}

bool IsSnapshotOrContainer(std::span<const std::uint8_t> plain)
{
    return StartsWith(plain, kSnapshotMagic) || StartsWith(plain, kContainerMagic);
}

}  // namespace

bool IsEncodedState(std::span<const std::uint8_t> head)
{
    // Any RZIP version counts: a newer one is refused with its reason instead of being read as
    // a ZSNES state.
    return StartsWith(head, kGzipMagic) || StartsWith(head, kRzipMagic)
        || IsSnapshotOrContainer(head);
}

std::variant<DecodedState, std::string> DecodeState(std::span<const std::uint8_t> file)
{
    if (file.size() > kMaxDecodedSize)
        return "The file is larger than 16 MiB, more than any save state.";
    DecodedState state;
    StateFormat& format = state.format;
    if (StartsWith(file, kGzipMagic)) {
        format.compression = Compression::Gzip;
        if (std::string error = Gunzip(file, state.plain); !error.empty())
            return error;
    } else if (StartsWith(file, kRzipMagic)) {
        format.compression = Compression::Rzip;
        if (std::string error = Unrzip(file, state.plain, format.rzipChunkSize); !error.empty())
            return error;
    } else {
        state.plain.assign(file.begin(), file.end());
    }
    if (!IsSnapshotOrContainer(state.plain)) {
        switch (format.compression) {
        case Compression::None:
            return "The file is neither a Snes9x nor a RetroArch save state.";
        case Compression::Gzip:
            return "The gzip-compressed file holds no Snes9x save state.";
        case Compression::Rzip:
            // Such as an older RetroArch's state of another core, which has no container.
            return std::string(kOtherCoreError);
        }
    }
    Layout layout;
    if (std::string error = ReadLayout(state.plain, layout); !error.empty())
        return error;
    format.name = NameOf(format.compression, layout.container);
    if (format.name.empty())
        return "The file is a gzip-compressed RetroArch state, which RetroArch itself does not "
               "load.";
    format.wramOffset = layout.wramOffset;
    return state;
}

std::variant<std::vector<std::uint8_t>, std::string> EncodeState(
    const StateFormat& format, std::span<const std::uint8_t> plain)
{
    // The layout is read again so that nothing but a state of the form the file had is written.
    Layout layout;
    if (plain.size() > kMaxDecodedSize || !ReadLayout(plain, layout).empty()
        || layout.wramOffset != format.wramOffset
        || NameOf(format.compression, layout.container) != format.name || format.name.empty())
        return "The edited state no longer has the layout it was read with.";
    std::vector<std::uint8_t> file;
    std::string error;
    switch (format.compression) {
    case Compression::None:
        file.assign(plain.begin(), plain.end());
        break;
    case Compression::Gzip:
        error = Gzip(plain, file);
        break;
    case Compression::Rzip:
        if (format.rzipChunkSize == 0 || format.rzipChunkSize > kMaxDecodedSize)
            return "The RetroArch compressed state has no valid chunk size.";
        error = Rzip(plain, format.rzipChunkSize, file);
        break;
    }
    if (!error.empty())
        return error;
    return file;
}

}  // namespace valdane::storage
