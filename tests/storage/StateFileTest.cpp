/*
 * Tests StateFile, PutWord and Fingerprint against real files. Each test writes a synthetic save
 * state with StateImage into a TempDir and opens it through RealFileSystem. It then checks the
 * result against the bytes on disk, read back with ReadBytes or changed with raw POSIX calls. The
 * tests require that a failed open names the file and its reason, leaves the StateFile closed and
 * creates or resizes nothing. They also require that writes past the end fail instead of growing
 * the file.
 */
#include "storage/StateFile.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/StateFixture.h"

using namespace valdane::storage;
using valdane::fixture::ReadBytes;
using valdane::fixture::StateImage;
using valdane::fixture::TempDir;

namespace {

// The file as an in-place save's byte pass leaves it for the words.
InPlaceFile Written(const std::string& path)
{
    // Opening read-write and closing without writing captures the file's Stat and WorkRam
    // unchanged. These are read after Close, so they must stay usable on a closed StateFile.
    StateFile file(RealFileSystem());
    EXPECT_TRUE(file.Open(path, Access::ReadWrite));
    EXPECT_TRUE(file.Close());
    return {path, file.Stat(), file.WorkRam()};
}

}  // namespace

TEST(PutWord, WritesLowByteFirstAndNothingElse)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage image;
    image.WriteTo(path);
    // Each value is split low byte first: 4660 is 0x1234, so 0x34 lands at 0x6EC3 and 0x12 at
    // 0x6EC4.
    const struct
    {
        std::uint16_t value;
        std::uint8_t low, high;
    } cases[] = {
        {0,     0x00, 0x00},
        {255,   0xFF, 0x00},
        {256,   0x00, 0x01},
        {4660,  0x34, 0x12},
        {65535, 0xFF, 0xFF},
    };
    // One target serves every case. The image is updated cumulatively, so after each PutWord the
    // whole file must match it.
    InPlaceFile target = Written(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(PutWord(0x6EC3, c.value, target, RealFileSystem()));
        image.Byte(0x6EC3, c.low).Byte(0x6EC4, c.high);
        // Comparing the entire file, not just the two bytes, is what shows that no other byte
        // changed.
        EXPECT_EQ(ReadBytes(path), image.Bytes());
    }
}

TEST(StateFile, ReadsAndWritesLittleEndianValues)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Word(0x200, 0xFFFE).WriteTo(path);
    StateFile file(RealFileSystem());
    ASSERT_TRUE(file.Open(path, Access::ReadWrite));
    std::int16_t word = 0;
    // The stored bytes 0xFE 0xFF read as a signed little-endian 16-bit value give -2.
    ASSERT_TRUE(file.GetInt16(0x200, word));
    EXPECT_EQ(word, -2);
    ASSERT_TRUE(file.PutInt16(0x300, 0xFF));
    // 0x301 + 1 is 0x302, the byte just after the 16-bit value written at 0x300.
    ASSERT_TRUE(file.PutByte(0x301 + 1, 0x42));
    ASSERT_TRUE(file.Close());
    const auto bytes = ReadBytes(path);
    EXPECT_EQ(bytes[0x300], 0xFF);
    EXPECT_EQ(bytes[0x301], 0x00);  // both bytes of a 16-bit value are always written
    EXPECT_EQ(bytes[0x302], 0x42);
}

TEST(StateFile, RefusesWhatIsNoSaveStateAndCreatesNothing)
{
    TempDir dir;
    const std::string shortFile = dir.File("short.zs1");
    // This is one byte under the minimum, which is the 69093 in the expected message; the
    // exact-size file must still open.
    StateImage(kMinimumSize - 1).WriteTo(shortFile);
    const std::string exact = dir.File("exact.zs1");
    StateImage(kMinimumSize).WriteTo(exact);
    const std::string fifo = dir.File("fifo.zs1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        std::string path;
        const char* says;
    } cases[] = {
        {dir.File("missing.zs1"), "No such file"                                                    },
        {dir.Path().string(),     "Cannot open"                                                     }, // a directory
        {fifo,                    "not a regular file"                                              },
        {"/dev/null",             "not a regular file"                                              },
        {shortFile,               "69093 bytes long; a save state must be at least 69094 bytes long"},
    };
    // Both access modes run every case, so a read-write open of a missing path is also checked not
    // to create it.
    for (Access access : {Access::Read, Access::ReadWrite}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            StateFile file(RealFileSystem());
            const Outcome status = file.Open(c.path, access);
            EXPECT_NE(status.error.find(c.says), std::string::npos) << status.error;
            // Besides the reason, each error must contain the path it was given.
            EXPECT_NE(status.error.find(c.path), std::string::npos) << "names the file";
            EXPECT_FALSE(file.IsOpen());
        }
    }
    // The failed opens left no new file behind, and the short file was neither extended nor
    // truncated.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.zs1")));
    EXPECT_EQ(std::filesystem::file_size(shortFile), kMinimumSize - 1);
    StateFile file(RealFileSystem());
    // A file of exactly kMinimumSize bytes opens, so the size bound is inclusive.
    EXPECT_TRUE(file.Open(exact, Access::ReadWrite));
}

TEST(StateFile, NeverGrowsTheFile)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage(kMinimumSize).WriteTo(path);
    StateFile file(RealFileSystem());
    ASSERT_TRUE(file.Open(path, Access::ReadWrite));
    // A 16-bit write at kMinimumSize - 1 would put its high byte one past the end, so it must
    // fail.
    EXPECT_FALSE(file.PutInt16(static_cast<std::uint32_t>(kMinimumSize - 1), 7));
    EXPECT_FALSE(file.PutByte(static_cast<std::uint32_t>(kMinimumSize), 7));
    std::uint8_t byte = 0;
    EXPECT_FALSE(file.GetByte(static_cast<std::uint32_t>(kMinimumSize), byte));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(std::filesystem::file_size(path), kMinimumSize);
}

TEST(StateFile, OpensAReadOnlyFileForReadingOnly)
{
    // Root ignores permission bits, so the read-write open would succeed and the test would mean
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to any file";
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().WriteTo(path);
    ::chmod(path.c_str(), 0444);
    StateFile reader(RealFileSystem()), writer(RealFileSystem());
    EXPECT_TRUE(reader.Open(path, Access::Read));
    // The read-write open of a 0444 file must report the system's permission error text.
    EXPECT_NE(
        writer.Open(path, Access::ReadWrite).error.find("Permission denied"), std::string::npos);
}

namespace {

void WriteByteAt(const std::string& path, std::uint64_t at)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    const unsigned char byte = 0xA5;
    EXPECT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(at)), 1);
    ::close(fd);
}

// Writes a byte and sets the modification time back, as a program that hides its write would.
void WriteByteKeepingTime(const std::string& path, std::uint64_t at)
{
    struct stat before
    { };
    ::stat(path.c_str(), &before);
    WriteByteAt(path, at);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void Touch(const std::string& path)
{
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
}

}  // namespace

// The check for changes on disk hashes every byte of a state of any real size; of a larger file
// only the first kHashedSpan bytes, and its identity and times stand for the rest.
TEST(Fingerprint, SeesWhatChangesAFileAtAnySize)
{
    // The large size extends 0x10000 bytes beyond kHashedSpan, so part of the file is not hashed.
    const std::uint64_t large = kHashedSpan + 0x10000;
    const std::uint64_t small = kMinimumSize + 1;
    const struct
    {
        const char* what;
        std::uint64_t size;
        void (*change)(const std::string& path);
        // same is the expected SameContent result: true only where no byte changed.
        bool same;
    } cases[] = {
        {"nothing",                          large,       [](const std::string&) {}, true },
        {"a small file touched",             small,       Touch,                     true },
        {"a large file touched",             large,       Touch,                     false},
        {"a hashed byte, its time kept",     large,
         [](const std::string& p) { WriteByteKeepingTime(p, 0x3213); },              false},
        {"a byte past the hash, time kept",  large,
         [](const std::string& p) { WriteByteKeepingTime(p, kHashedSpan + 5); },     false},
        {"the last byte of a small file",    small,
         [](const std::string& p) { WriteByteKeepingTime(p, kMinimumSize); },        false},
        {"a byte past every field",          kHashedSpan,
         [](const std::string& p) { WriteByteKeepingTime(p, 0x80000); },             false},
        {"the last byte of a mid-size file", 0x40000,
         [](const std::string& p) { WriteByteKeepingTime(p, 0x3FFFF); },             false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("s.zs1");
        StateImage(c.size).WriteTo(path);
        Fingerprint before;
        Fingerprint after;
        {
            StateFile file(RealFileSystem());
            ASSERT_TRUE(file.Open(path, Access::Read));
            ASSERT_TRUE(file.TakeFingerprint(before));
        }
        c.change(path);
        StateFile file(RealFileSystem());
        ASSERT_TRUE(file.Open(path, Access::Read));
        ASSERT_TRUE(file.TakeFingerprint(after));
        // The second fingerprint comes from a fresh open of the changed file.
        EXPECT_EQ(after.SameContent(before), c.same);
    }
}
