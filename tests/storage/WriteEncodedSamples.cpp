// Writes what the editor's encoder makes of edited synthetic states, for check_encoded_states.py to
// read back with Python's own zlib and gzip and with gzip -t.
// Usage: write_encoded_samples DIR   (writes DIR/NAME.state, DIR/NAME.plain and DIR/manifest)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>

#include "storage/StateCodec.h"
#include "support/SnapshotFixture.h"

using namespace valdane::storage;
using namespace valdane::fixture;

namespace {

void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const auto snapshot = SnapshotImage(WorkRam(11)).Bytes();
    const auto container = RetroArchContainer(snapshot);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> samples;
    samples.emplace_back("snes9x-gzip", Gzipped(snapshot));
    samples.emplace_back("snes9x-rzip", Rzipped(snapshot));
    samples.emplace_back("retroarch-snes9x-rzip", Rzipped(container));
    samples.emplace_back("retroarch-snes9x-rzip-small-chunks", Rzipped(container, 4000));
    std::ofstream manifest(dir / "manifest");
    for (const auto& [name, file] : samples) {
        auto decoded = DecodeState(file);
        if (auto* error = std::get_if<std::string>(&decoded)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error->c_str());
            return 1;
        }
        auto& state = std::get<DecodedState>(decoded);
        for (std::size_t i = 0; i < kWramSize; i += 97)
            state.plain[state.format.wramOffset + i] ^= 0x5A;
        auto encoded = EncodeState(state.format, state.plain);
        if (auto* error = std::get_if<std::string>(&encoded)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error->c_str());
            return 1;
        }
        Write(dir / (name + ".state"), std::get<std::vector<std::uint8_t>>(encoded));
        Write(dir / (name + ".plain"), state.plain);
        manifest << name << ' ' << (state.format.compression == Compression::Gzip ? "gzip" : "rzip")
                 << ' ' << state.format.rzipChunkSize << '\n';
    }
    return manifest ? 0 : 1;
}
