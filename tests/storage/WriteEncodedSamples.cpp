// Writes what the editor's save makes of edited synthetic compressed states (and of Mesen-S
// states, which compress their own data), for check_encoded_states.py to read back with Python's
// own zlib and gzip and with gzip -t.
// Usage: write_encoded_samples DIR   (writes DIR/NAME.state, DIR/NAME.plain and DIR/manifest)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>

#include "headless/HeadlessSurface.h"
#include "storage/StateCodec.h"
#include "support/FormatCases.h"
#include "workflow/Workflow.h"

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
    // The editor's own save of each compressed state, after the same edits a ZSNES state takes;
    // the expected plain bytes are the original ones with the ZSNES save's work RAM.
    const std::filesystem::path dir = argv[1];
    const StateImage zsnes = StateImage().Plausible(11);
    const auto expectedWram = ZsnesWorkRamAfterEdits(zsnes);
    std::ofstream manifest(dir / "manifest");
    int n = 0;
    for (const FormatCase& c : FormatCases(WorkRamOf(zsnes))) {
        auto decoded = DecodeState(c.file);
        if (auto* error = std::get_if<std::string>(&decoded)) {
            std::fprintf(stderr, "%s: %s\n", c.format.c_str(), error->c_str());
            return 1;
        }
        const StateFormat format = std::get<DecodedState>(decoded).format;
        const Compression compression = Info(format.kind).compression;
        // Mesen-S deflates its own data: those states count whatever wraps them.
        const bool mesen = Info(format.kind).core == Core::MesenS;
        if (compression == Compression::None && !mesen)
            continue;
        const std::string name = c.format + "-" + std::to_string(n++);
        const std::string path = (dir / (name + ".state")).string();
        Write(path, c.file);
        valdane::ui::HeadlessSurface ui;
        valdane::workflow::Process process;
        if (valdane::workflow::LoadStateFile(ui, process, path)
            != valdane::workflow::LoadResult::Loaded)
            return 1;
        ApplyEdits(ui);
        if (valdane::workflow::SaveStateFile(ui, process, path)
            != valdane::workflow::SaveResult::Saved)
            return 1;
        Write(dir / (name + ".plain"), WithWorkRam(c, expectedWram));
        const char* wrapper = compression == Compression::Gzip ? "gzip"
            : compression == Compression::Rzip                 ? "rzip"
                                                               : "none";
        manifest << name << ' ' << wrapper << ' ' << format.rzipChunkSize << ' '
                 << (mesen ? "mesen" : "plain") << '\n';
    }
    return manifest ? 0 : 1;
}
