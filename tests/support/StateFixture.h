#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace valdane::fixture {

// A synthetic save state in memory. Every byte starts from a position-dependent pattern, so a test
// that compares before and after sees any byte the editor was not meant to touch.
// What ZSNES writes at the start of every state (the release 1.43 header and its two marks).
inline constexpr std::string_view kZsnesHeader = "ZSNES Save State File V143\x1a\x8f";

class StateImage
{
public:
    static constexpr std::size_t kDefaultSize = 0x42000;  // about the size an emulator writes

    explicit StateImage(std::size_t size = kDefaultSize);
    static std::uint8_t Pattern(std::size_t offset);

    // Identity bytes 0..6 in their records, so every slot loads.
    StateImage& Intact();
    // Believable values in every field the editor shows (the demo file is built from this).
    StateImage& Plausible(unsigned seed = 1);

    StateImage& Byte(std::uint32_t offset, std::uint8_t value);
    StateImage& Word(std::uint32_t offset, std::uint16_t value);
    std::uint8_t At(std::uint32_t offset) const { return m_bytes.at(offset); }
    std::uint16_t WordAt(std::uint32_t offset) const;
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    void WriteTo(const std::filesystem::path& path) const;

private:
    std::vector<std::uint8_t> m_bytes;
};

inline constexpr int kRecordCount = 7;

// Where a character's record starts: seven records of 0x50 bytes from 0x3213 on, slot 0 first.
constexpr std::uint32_t RecordBase(int slot)
{
    return 0x3213 + 0x50 * static_cast<std::uint32_t>(slot);
}
// A field of a record: `field` bytes past the record's start.
constexpr std::uint32_t RecordByte(int slot, std::uint32_t field)
{
    return RecordBase(slot) + field;
}

// The state the engine tests share: believable values in every field, every record intact.
StateImage Demo();

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// The 16 bytes the emulator keeps 0x40000 bytes after the start of the work RAM (0xC13 in the
// layout the editor's offsets are written for).
inline constexpr std::uint8_t kZsnesMarker[16] = {
    0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};

// The same state as a release that keeps the work RAM at `workRam` writes it: the bytes before
// 0xC13 stay, filler bytes move the rest, and the marker is put where that release keeps it.
StateImage MovedWorkRam(const StateImage& original, std::uint32_t workRam, bool marker = true);

// A private directory removed with everything in it at the end of the test.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace valdane::fixture
