#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "storage/Fingerprint.h"

namespace valdane::storage {

// A failure is a value: empty means success, otherwise the reason in words for the user.
struct Status
{
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The highest offset the editor reads or writes is 0x10DE5, so a shorter file cannot be a save
// state it understands.
inline constexpr std::uint64_t kMinimumSize = 0x10DE6;

enum class Access { Read, ReadWrite };

// The system calls the file layer uses. Tests replace them to make a write fail part-way or a disk
// run full; the program never does.
struct FileOps
{
    int (*open)(const char* path, int flags);
    int (*fstat)(int fd, struct ::stat* st);
    ssize_t (*pread)(int fd, void* buf, size_t n, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t offset);
    int (*close)(int fd);
};
const FileOps& DefaultFileOps();
void SetFileOps(const FileOps& ops);  // for tests

// The save state while one load or save run is in progress. It only ever opens an existing regular
// file: it never creates, truncates or grows one, and every read and write is checked.
class StateFile
{
public:
    StateFile() = default;
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    [[nodiscard]] Status Open(const std::string& path, Access access);
    [[nodiscard]] Status Close();
    bool IsOpen() const { return m_fd >= 0; }
    std::uint64_t Size() const { return m_size; }
    const std::string& Path() const { return m_path; }

    [[nodiscard]] Status GetByte(std::uint32_t offset, std::uint8_t& value);
    [[nodiscard]] Status GetInt16(std::uint32_t offset, std::int16_t& value);
    [[nodiscard]] Status PutByte(std::uint32_t offset, std::uint8_t value);
    [[nodiscard]] Status PutInt16(std::uint32_t offset, std::int16_t value);
    // Size, modification time and a hash of the whole content; the field primitives never read
    // ahead.
    [[nodiscard]] Status TakeFingerprint(Fingerprint& print);

private:
    Status ReadAll(std::string& content);
    Status Read(std::uint32_t offset, void* data, std::size_t size);
    Status Write(std::uint32_t offset, const void* data, std::size_t size);
    Status Failure(std::string_view what, int error) const;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_path;
};

// Writes a field's text as a little-endian word: opens the file by its path, writes the low and
// the high byte, closes it. The text must be a whole number 0..65535 (halves round to even).
[[nodiscard]] Status PutWord(std::uint32_t offset, std::string_view text, const std::string& path);

// Quoted file name for messages.
std::string Quoted(const std::string& path);

}  // namespace valdane::storage
