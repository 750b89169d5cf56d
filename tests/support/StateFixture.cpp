/*
 * Builds synthetic ZSNES-style save states in memory for tests. A StateImage starts as a position
 * pattern topped with the emulator header. Byte and Word write bounds-checked little-endian
 * values. Intact and Plausible fill the character records and the other fields the editor reads,
 * using a seeded generator. MovedWorkRam lays an image out again for a release that keeps the work
 * RAM elsewhere, and Demo gives the shared seed-7 state. WriteTo and ReadBytes move bytes to and
 * from disk, and TempDir makes and removes a scratch directory.
 */
#include "support/StateFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace valdane::fixture {

StateImage::StateImage(std::size_t size)
    : m_bytes(size)
{
    // The pattern fills every byte first, and the header then overwrites the start, so any byte
    // past the header differs from its neighbours and from the same position 256 bytes away.
    for (std::size_t i = 0; i < size; ++i)
        m_bytes[i] = Pattern(i);
    // Every state the emulator writes starts with its header; the editor warns about a file
    // without.
    if (size >= kZsnesHeader.size())
        std::copy(kZsnesHeader.begin(), kZsnesHeader.end(), m_bytes.begin());
}

std::uint8_t StateImage::Pattern(std::size_t offset)
{
    // Offset 0 gives 17 (0x11) and offset 1 gives 148 (0x94). Offset 256 gives 0x8300 + 7 + 17,
    // whose low byte is 0x18. Without the (offset >> 8) * 7 term, the value would repeat every 256
    // bytes, because 131 is odd.
    return static_cast<std::uint8_t>((offset * 131 + (offset >> 8) * 7 + 17) & 0xFF);
}

StateImage& StateImage::Byte(std::uint32_t offset, std::uint8_t value)
{
    // at() throws std::out_of_range past the end, so a test that writes outside the image fails
    // instead of growing it.
    m_bytes.at(offset) = value;
    return *this;
}

StateImage& StateImage::Word(std::uint32_t offset, std::uint16_t value)
{
    // Little-endian: 0x1234 puts 0x34 at offset and 0x12 at offset + 1. A word at the last byte
    // writes the low byte before the second at() throws.
    m_bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    m_bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    return *this;
}

std::uint16_t StateImage::WordAt(std::uint32_t offset) const
{
    return static_cast<std::uint16_t>(m_bytes.at(offset) | (m_bytes.at(offset + 1) << 8));
}

StateImage MovedWorkRam(const StateImage& original, std::uint32_t workRam, bool marker)
{
    constexpr std::uint32_t kOriginal = 0xC13;
    // With workRam 0xC20 the shift is 0xD. The image grows by 0xD bytes, and old byte 0xC13 lands
    // at 0xC20. The gap keeps the new image's own pattern as filler.
    const std::uint32_t shift = workRam - kOriginal;
    StateImage moved(original.Bytes().size() + shift);
    auto& bytes = moved.Bytes();
    const auto& from = original.Bytes();
    // The first 0xC13 bytes, the header included, are copied unchanged over the header that the
    // new image's constructor wrote.
    std::copy(from.begin(), from.begin() + kOriginal, bytes.begin());
    std::copy(from.begin() + kOriginal, from.end(), bytes.begin() + workRam);
    if (marker)
        std::copy(
            std::begin(kZsnesMarker), std::end(kZsnesMarker), bytes.begin() + workRam + 0x40000);
    return moved;
}

StateImage& StateImage::Intact()
{
    // Slot k gets the value k at the first byte of its record, for example 3 at 0x3303.
    for (int slot = 0; slot < kRecordCount; ++slot)
        Byte(RecordBase(slot), static_cast<std::uint8_t>(slot));
    return *this;
}

StateImage& StateImage::Plausible(unsigned seed)
{
    // The generated values depend on the order of the pick calls, so inserting or moving a call
    // changes every value after it. The same seed gives the same state on one standard library.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Identity bytes come first, so every record loads whatever else is written.
    Intact();
    // First weapon code of each character's list, and how many follow it in one run.
    const int weaponFirst[7] = {0x01, 0x11, 0x1F, 0x2E, 0x3B, 0x44, 0x4B};
    const int weaponCount[7] = {16, 10, 11, 12, 9, 5, 4};
    for (std::uint32_t slot = 0; slot < 7; ++slot) {
        const std::uint32_t base = RecordBase(static_cast<int>(slot));
        // With level 20..60, maxHp is 300..999. Subtracting 0..50 for the current HP therefore
        // never wraps. maxMp is 20..99, and current MP stays at 10 or more.
        const int level = pick(20, 60);
        const auto maxHp = static_cast<std::uint16_t>(level * 15 + pick(0, 99));
        const auto maxMp = static_cast<std::uint16_t>(pick(20, 99));
        Word(base + 0x03, static_cast<std::uint16_t>(maxHp - pick(0, 50))).Word(base + 0x05, maxHp);
        Word(base + 0x07, static_cast<std::uint16_t>(maxMp - pick(0, 10))).Word(base + 0x09, maxMp);
        for (std::uint32_t stat = 0x0B; stat <= 0x11; ++stat)
            Byte(base + stat, static_cast<std::uint8_t>(pick(8, 80)));
        Byte(base + 0x12, static_cast<std::uint8_t>(level));
        Byte(base + 0x22, pick(0, 3) == 0 ? 0xFF : 0x00);
        Byte(base + 0x27, static_cast<std::uint8_t>(0x7C + pick(0, 23)));
        Byte(base + 0x28, static_cast<std::uint8_t>(0x5B + pick(0, 31)));
        // For slot 2 this picks a code from 0x1F to 0x29, that is 0x1F plus 0..10, staying inside
        // that character's run.
        Byte(base + 0x29,
            static_cast<std::uint8_t>(weaponFirst[slot] + pick(0, weaponCount[slot] - 1)));
        Byte(base + 0x2A, static_cast<std::uint8_t>(0x95 + pick(0, 38)));
        Word(base + 0x2D, static_cast<std::uint16_t>(pick(0, 900)));
    }
    for (std::uint32_t k = 0; k < 10; ++k)
        Word(0x6A43 + 0x80 * k, static_cast<std::uint16_t>(k < 3 ? pick(300, 999) : pick(0, 999)));
    Byte(0x10C13, 0xA5)
        .Byte(0x10C65, static_cast<std::uint8_t>(pick(0, 200)))
        .Byte(0x10C66, static_cast<std::uint8_t>(pick(0, 12)));
    Byte(0x10C8F, 214).Byte(0x10CB9, static_cast<std::uint8_t>(pick(0, 7))).Byte(0x10D0A, 2);
    Word(0x10D43, static_cast<std::uint16_t>(pick(100, 3000)))
        .Word(0x10D45, static_cast<std::uint16_t>(pick(100, 3000)));
    Word(0x10D47, static_cast<std::uint16_t>(pick(100, 3000)));
    Byte(0xCAD, static_cast<std::uint8_t>(pick(0, 9)))
        .Byte(0xCCD, static_cast<std::uint8_t>(pick(0, 9)));
    Byte(0x10D4F, 199).Byte(0x10DAF, 43).Byte(0x10DE5, 4);
    // The Epoch in the hangar: marker set and its words equal to the reference words.
    const auto a = static_cast<std::uint16_t>(pick(0, 0xFFFF)),
               b = static_cast<std::uint16_t>(pick(0, 0xFFFF));
    const auto d = static_cast<std::uint16_t>(pick(0, 0xFFFF));
    // Each random word goes to both of its offsets, so the pairs stay equal. Splitting a pair
    // breaks that match.
    Word(0xEA3, a)
        .Word(0x1A17, a)
        .Word(0xEA5, b)
        .Word(0x1A1B, b)
        .Word(0xEB2, d)
        .Word(0xD13, d)
        .Byte(0xEA7, 0xA0);
    return *this;
}

StateImage Demo()
{
    // A fixed seed, so every test that uses Demo sees identical bytes.
    return StateImage().Plausible(7);
}

void StateImage::WriteTo(const std::filesystem::path& path) const
{
    // trunc keeps an earlier, longer file from leaving a tail. An open that failed also leaves the
    // stream failed, so the one check after the write covers both steps.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()),
        static_cast<std::streamsize>(m_bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty vector rather than throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir()
{
    // mkdtemp replaces the XXXXXX in place, which is why a writable std::string buffer is passed.
    std::string pattern = (std::filesystem::temp_directory_path() / "valdane-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are restored first, so a test that locked the directory still lets
    // remove_all descend. Errors are ignored so the destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace valdane::fixture
