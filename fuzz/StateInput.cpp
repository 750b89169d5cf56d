/*
 * Turns raw fuzzer bytes into one test case: a simulated state file plus a list of edits to apply
 * to it. DecodeStateInput reads a six-byte header, then the edits, and treats every byte left as
 * file content. MakeFile shapes that content into a file of the length and fill the header picks,
 * and BuildFile can wrap the result in a Snes9x snapshot. EncodeStateInput writes the same layout
 * in reverse, and EditTargets fixes which control each edit's target byte names.
 */
#include "StateInput.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "gamedata/WorldState.h"
#include "storage/StateCodec.h"
#include "storage/StateFile.h"
#include "support/SnapshotFixture.h"
#include "support/StateFixture.h"

namespace valdane::fuzz {

namespace {

constexpr std::size_t kMinimum = storage::kMinimumSize;

// Offsets where content is written when the fill is not Repeat; the header's anchor byte picks one
// modulo 13.
constexpr std::array<std::uint32_t, 13> kAnchors
    = {0x0, 0x3013, fixture::RecordBase(0), fixture::RecordBase(6), 0x344A, 0x3866, 0x6A43, 0xCAD,
        0xEA3, 0x1A17, 0x10C13, 0x10D43, 0x10DE0};

class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> data)
        : m_data(data)
    { }
    // Past the end every read gives 0, so a truncated input still decodes to a complete header and
    // complete edits.
    std::uint8_t Byte() { return m_pos < m_data.size() ? m_data[m_pos++] : 0; }
    std::uint16_t Word()
    {
        // The low byte is read in its own statement because the order of the two reads inside one
        // expression would be unspecified; the word is little-endian.
        const std::uint8_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        // Clamped to what is left, so asking for 20 bytes when 5 remain returns those 5.
        n = std::min(n, m_data.size() - m_pos);
        const auto part = m_data.subspan(m_pos, n);
        m_pos += n;
        return part;
    }
    std::span<const std::uint8_t> Rest() { return Take(m_data.size() - m_pos); }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// The header's length mode picks the file size, mostly around kMinimum. For example, AroundMinimum
// with parameter 200 gives kMinimum - 64 + 72 = kMinimum + 8, and JustBelow always stays within
// kMinimum - 16 to kMinimum - 1.
std::size_t Length(const Header& h, std::size_t contentSize)
{
    const std::size_t p = h.parameter;
    switch (h.length) {
    case LengthMode::Exact:
        return contentSize;
    case LengthMode::AroundMinimum:
        return kMinimum - 64 + p % 128;
    case LengthMode::JustAbove:
        return kMinimum + p % 16;
    case LengthMode::JustBelow:
        return kMinimum - 1 - p % 16;
    case LengthMode::WellPast:
        // With a 16-bit parameter this reaches at most kMinimum + 4 * 0xFFFF, the length the
        // shared pattern below is built for.
        return kMinimum + 4 * p;
    case LengthMode::EmulatorSize:
        return fixture::StateImage::kDefaultSize;
    case LengthMode::Short:
        return p % kMinimum;
    case LengthMode::Above:
        return kMinimum + p % 0x2000;
    }
    return contentSize;
}

// The position pattern, built once for the longest file a header asks for: filling it byte by byte
// for each input would cost more than the rest of the input's run.
void PatternFill(std::size_t size, std::vector<std::uint8_t>& file)
{
    static const std::vector<std::uint8_t> pattern
        = fixture::StateImage(kMinimum + 4 * 0xFFFF).Bytes();
    // A size beyond the cached pattern, which only the fixed-size modes can ask for, gets an image
    // built for that size.
    if (size > pattern.size())
        file = fixture::StateImage(size).Bytes();
    else
        file.assign(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(size));
}

// Into `file`, whose memory is reused: a fresh buffer of a file's size for every input costs more
// than the rest of a load.
void MakeFile(
    const Header& h, std::span<const std::uint8_t> content, std::vector<std::uint8_t>& file)
{
    const std::size_t size = Length(h, content.size());
    file.clear();
    if (size == 0)
        return;
    // Repeat with empty content falls through to the pattern branch.
    if (h.fill == Fill::Repeat && !content.empty()) {
        // Doubling copies: a byte loop over a large file would dominate the run time.
        file.resize(size);
        std::size_t filled = std::min(size, content.size());
        std::memcpy(file.data(), content.data(), filled);
        while (filled < size) {
            // Each pass copies what is already filled, so a 3-byte content in a 10-byte file
            // copies 3, then 4, and stops at 10. Content longer than the file is cut at the file
            // size.
            const std::size_t n = std::min(filled, size - filled);
            std::memcpy(file.data() + filled, file.data(), n);
            filled += n;
        }
    } else {
        if (h.fill == Fill::Zeros) {
            file.assign(size, 0);
        } else {
            PatternFill(size, file);
            // The Plausible treatment needs a whole state, so shorter files keep the bare pattern.
            if (h.fill == Fill::Plausible && size >= kMinimum) {
                fixture::StateImage image(0);
                image.Bytes() = std::move(file);
                file = std::move(image.Plausible(h.anchor).Bytes());
            }
        }
        // Content past the end of the file is dropped, never grown into.
        const std::size_t at = kAnchors[h.anchor % kAnchors.size()];
        for (std::size_t i = 0; i < content.size() && at + i < size; ++i)
            file[at + i] = content[i];
    }
    // Each record base and epoch offset is assumed to lie inside a file of at least kMinimum
    // bytes, so shorter files skip every override.
    if (size < kMinimum)
        return;
    // The overrides come last so that they hold whatever the content says.
    if (h.intact)
        for (int slot = 0; slot < fixture::kRecordCount; ++slot)
            file[fixture::RecordBase(slot)] = static_cast<std::uint8_t>(slot);
    // Runs after the intact loop, so this one record's identity byte wins over the slot number
    // written there.
    if (h.changeIdentity)
        file[fixture::RecordBase(h.identity % fixture::kRecordCount)]
            = static_cast<std::uint8_t>(h.identity / 7);
    // Each of the three epoch words is made equal to its reference word, and then the marker is
    // set.
    if (h.epoch) {
        using E = gamedata::EpochWords;
        for (auto [word, ref] : {
                 std::pair{E::kWordA, E::kRefA},
                 {E::kWordB, E::kRefB},
                 {E::kWordD, E::kRefD}
        }) {
            file[word] = file[ref];
            file[word + 1] = file[ref + 1];
        }
        file[E::kMarker] = E::kPresent;
    }
}

// The work RAM of a ZSNES file (zeros where the file ends early) in a Snes9x snapshot.
std::vector<std::uint8_t> AsSnapshot(std::span<const std::uint8_t> zsnes, FileForm form)
{
    // Work RAM that the file does not reach stays zero. Anything past kWramSize bytes after
    // kWorkRamStart is not copied.
    std::vector<std::uint8_t> wram(storage::kWramSize, 0);
    if (zsnes.size() > storage::kWorkRamStart) {
        const auto part = zsnes.subspan(storage::kWorkRamStart);
        std::memcpy(wram.data(), part.data(), std::min(part.size(), wram.size()));
    }
    std::vector<std::uint8_t> snapshot = SnapshotAround(wram);
    return form == FileForm::Snes9xGzip ? fixture::Gzipped(snapshot) : snapshot;
}

// One entry per element of each control of the given kinds, in kControls order; that order is what
// a target byte's value refers to. A control with no elements adds one entry with index -1.
std::vector<Element> ElementsOf(std::initializer_list<ui::Kind> kinds)
{
    std::vector<Element> out;
    for (const ui::ControlInfo& info : ui::kControls) {
        if (std::find(kinds.begin(), kinds.end(), info.kind) == kinds.end())
            continue;
        if (info.elements == 0)
            out.push_back({info.id, -1});
        for (int k = 0; k < info.elements; ++k)
            out.push_back({info.id, info.firstElement + k});
    }
    return out;
}

}  // namespace

// The lists are built once and shared by all inputs. Ops that name no control get an empty span.
std::span<const Element> EditTargets(Op op)
{
    using ui::Kind;
    static const std::vector<Element> texts = ElementsOf({Kind::Text});
    static const std::vector<Element> lists = ElementsOf({Kind::List});
    static const std::vector<Element> checks = ElementsOf({Kind::Check});
    static const std::vector<Element> presses = ElementsOf({Kind::Switch, Kind::Button});
    static const std::vector<Element> strips = ElementsOf({Kind::TabStrip});
    switch (op) {
    case Op::TypeText:
    case Op::TypeRaw:
        return texts;
    case Op::PickList:
        return lists;
    case Op::Tick:
        return checks;
    case Op::Press:
        return presses;
    case Op::SelectTab:
        return strips;
    default:
        return {};
    }
}

// The inverse of EditTargets, used to build inputs by hand: the position of a control's element in
// its op's list. It throws when that element is absent.
std::uint8_t TargetOf(Op op, ui::Ctl ctl, int index)
{
    const auto targets = EditTargets(op);
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (targets[k].ctl == ctl && targets[k].index == index)
            return static_cast<std::uint8_t>(k);
    throw std::invalid_argument("no edit target " + ui::ElementName(ctl, index));
}

std::span<const std::uint32_t> Anchors()
{
    return kAnchors;
}

std::vector<std::uint8_t> SnapshotAround(std::span<const std::uint8_t> wram)
{
    // The cached image has room for exactly kWramSize bytes at wramAt, so any other size is
    // refused before the copy.
    if (wram.size() != storage::kWramSize)
        throw std::invalid_argument("work RAM is 128 KiB");
    // Built once: the fixture fills every block byte by byte, too slow for each input.
    static const auto [image, wramAt] = [] {
        fixture::SnapshotImage small(std::vector<std::uint8_t>(storage::kWramSize, 0));
        // The big blocks are kept empty rather than left out: a snapshot without the blocks
        // that follow RAM is refused.
        for (const char* big : {"VRA", "SRA", "FIL", "SND"})
            small.Block(big).data.clear();
        return std::pair{small.Bytes(), small.WramOffset()};
    }();
    // Each call copies the cached image and overwrites only its work RAM.
    std::vector<std::uint8_t> out = image;
    std::memcpy(out.data() + wramAt, wram.data(), wram.size());
    return out;
}

namespace {

// The six-byte header; `edits` gets the number of edits that follow it.
Header ReadHeader(Reader& r, int& edits)
{
    Header h;
    // Bits 0 to 2 give the length mode, bits 3 and 4 the fill, and bits 5, 6 and 7 the intact,
    // epoch and identity-change flags.
    const std::uint8_t flags = r.Byte();
    h.length = static_cast<LengthMode>(flags & 7);
    h.fill = static_cast<Fill>((flags >> 3) & 3);
    h.intact = (flags & 0x20) != 0;
    h.epoch = (flags & 0x40) != 0;
    h.changeIdentity = (flags & 0x80) != 0;
    h.parameter = r.Word();
    h.anchor = r.Byte();
    h.identity = r.Byte();
    const std::uint8_t count = r.Byte();
    // The last byte holds two fields: the low six bits give the edit count and the top two give
    // the form. For example, 0xC5 means five edits in a gzipped Snes9x snapshot, and top bits of 0
    // or 1 both mean ZSNES.
    edits = count % 64;
    h.form = count >> 6 == 2 ? FileForm::Snes9x
        : count >> 6 == 3    ? FileForm::Snes9xGzip
                             : FileForm::Zsnes;
    return h;
}

std::vector<std::uint8_t> BuildFile(const Header& h, std::span<const std::uint8_t> content)
{
    std::vector<std::uint8_t> file;
    // The file is always built in the ZSNES layout first; a snapshot form only wraps its work RAM.
    MakeFile(h, content, file);
    if (h.form != FileForm::Zsnes)
        file = AsSnapshot(file, h.form);
    return file;
}

}  // namespace

StateInput DecodeStateInput(std::span<const std::uint8_t> data)
{
    Reader r(data);
    int count = 0;
    const Header h = ReadHeader(r, count);
    StateInput input;
    for (int k = 0; k < count; ++k) {
        Edit e;
        // Each edit takes five bytes: op, target, arg and a little-endian value. The op byte is
        // taken modulo the op count, so every byte value names an op.
        e.op = static_cast<Op>(r.Byte() % static_cast<int>(Op::Count));
        e.target = r.Byte();
        e.arg = r.Byte();
        e.value = r.Word();
        // Only TypeRaw carries text: a length byte taken modulo 32, then up to that many
        // characters.
        if (e.op == Op::TypeRaw) {
            const auto chars = r.Take(r.Byte() % 32);
            e.raw.assign(chars.begin(), chars.end());
        }
        input.edits.push_back(std::move(e));
    }
    // Whatever follows the last edit is the file content, and it can be empty.
    input.file = BuildFile(h, r.Rest());
    return input;
}

void DecodeStateFile(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& file)
{
    Reader r(data);
    int ignored = 0;
    // The edit count is read but no edits are skipped, so any bytes after the header, edit bytes
    // included, become content. The form is also ignored, so the result stays in the ZSNES layout.
    const Header h = ReadHeader(r, ignored);
    MakeFile(h, r.Rest(), file);
}

std::vector<std::uint8_t> EncodeStateInput(
    const Header& h, const std::vector<Edit>& edits, std::span<const std::uint8_t> content)
{
    std::vector<std::uint8_t> out;
    out.push_back(
        static_cast<std::uint8_t>(static_cast<int>(h.length) | (static_cast<int>(h.fill) << 3)
            | (h.intact ? 0x20 : 0) | (h.epoch ? 0x40 : 0) | (h.changeIdentity ? 0x80 : 0)));
    out.push_back(static_cast<std::uint8_t>(h.parameter & 0xFF));
    out.push_back(static_cast<std::uint8_t>(h.parameter >> 8));
    out.push_back(h.anchor);
    out.push_back(h.identity);
    // The count has to fit the six bits DecodeStateInput reads.
    if (edits.size() > 63)
        throw std::invalid_argument("an input holds at most 63 edits");
    // ZSNES is written as 0, one of the two codes the decoder reads as ZSNES.
    const int kind = h.form == FileForm::Snes9x ? 2 : h.form == FileForm::Snes9xGzip ? 3 : 0;
    out.push_back(static_cast<std::uint8_t>(edits.size() | (kind << 6)));
    for (const Edit& e : edits) {
        out.insert(out.end(),
            {static_cast<std::uint8_t>(e.op), e.target, e.arg,
                static_cast<std::uint8_t>(e.value & 0xFF),
                static_cast<std::uint8_t>(e.value >> 8)});
        if (e.op == Op::TypeRaw) {
            out.push_back(static_cast<std::uint8_t>(e.raw.size()));
            out.insert(out.end(), e.raw.begin(), e.raw.end());
        }
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

}  // namespace valdane::fuzz
