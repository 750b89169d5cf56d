/*
 * Works out how the editor would read a save state's bytes and finds the byte behind an editor
 * offset. ViewOf first asks the storage layer whether the file is an encoded state and, if so,
 * decodes it into `plain`. Otherwise a file of at least the minimum size is read in place, with
 * its work RAM found by the marker search. At maps an offset through `workRam` into whichever
 * bytes the view uses, so a caller builds the view once and then reads many offsets through it.
 */
#include "StateView.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <variant>

#include "storage/StateFile.h"
#include "support/StateFixture.h"

namespace valdane::fuzz {

namespace {

// Releases that keep the work RAM elsewhere put a marker 0x40000 bytes past its start; the first
// place wins, then the last of the others.
std::uint64_t ZsnesWorkRam(const std::vector<std::uint8_t>& file)
{
    constexpr std::uint64_t kDistance = 0x40000;
    auto marked = [&file](std::uint64_t workRam) {
        // The bounds test comes before the memcmp, so a short file simply counts as unmarked.
        const std::uint64_t at = workRam + kDistance;
        return at + sizeof fixture::kZsnesMarker <= file.size()
            && std::memcmp(file.data() + at, fixture::kZsnesMarker, sizeof fixture::kZsnesMarker)
            == 0;
    };
    std::uint64_t workRam = storage::kWorkRamStart;
    // The moved places are tried in turn and each match overwrites the last, so when both 0xC31
    // and 0xC35 are marked, 0xC35 is used.
    if (!marked(workRam))
        for (std::uint64_t moved : {0xC31, 0xC35})
            if (marked(moved))
                workRam = moved;
    return workRam;
}

}  // namespace

StateView ViewOf(const std::vector<std::uint8_t>* file)
{
    StateView view;
    if (!file)
        return view;
    // The head is capped at the file's size, so a file shorter than kEncodedHeadSize is still
    // tested on the bytes it has.
    const auto head = std::span(*file).first(std::min(file->size(), storage::kEncodedHeadSize));
    if (storage::IsEncodedState(head, file->size())) {
        auto decoded = storage::DecodeState(*file);
        if (auto* state = std::get_if<storage::DecodedState>(&decoded)) {
            view.form = StateView::Form::Decoded;
            view.format = state->format;
            view.workRam = state->format.wramOffset;
            view.plain = std::move(state->plain);
        }
    } else if (file->size() >= storage::kMinimumSize) {
        view.form = StateView::Form::InPlace;
        view.workRam = ZsnesWorkRam(*file);
    }
    return view;
}

const std::uint8_t* StateView::At(const std::vector<std::uint8_t>& file, std::uint32_t offset) const
{
    const std::vector<std::uint8_t>& bytes = form == Form::Decoded ? plain : file;
    // Example: with workRam 0xC31, the offset kWorkRamStart + 0x10 reads byte 0xC41. An offset
    // below kWorkRamStart is refused by the test below before `at` is used.
    const std::uint64_t at = offset - storage::kWorkRamStart + workRam;
    if (form == Form::None || offset < storage::kWorkRamStart || at >= bytes.size())
        return nullptr;
    return bytes.data() + at;
}

}  // namespace valdane::fuzz
