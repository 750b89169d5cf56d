#include "storage/StateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/Conversions.h"

namespace valdane::storage {

namespace {

int SysOpen(const char* path, int flags)
{
    return ::open(path, flags);
}

const FileOps kDefaultOps{&SysOpen, &::fstat, &::pread, &::pwrite, &::close};
FileOps g_ops = kDefaultOps;

}  // namespace

const FileOps& DefaultFileOps()
{
    return kDefaultOps;
}

void SetFileOps(const FileOps& ops)
{
    g_ops = ops;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

StateFile::~StateFile()
{
    if (m_fd >= 0)
        g_ops.close(m_fd);
}

Status StateFile::Failure(std::string_view what, int error) const
{
    return {std::string(what) + " " + Quoted(m_path) + ": " + std::strerror(error) + "."};
}

Status StateFile::Open(const std::string& path, Access access)
{
    if (m_fd >= 0)
        return {"A save state is already open."};
    m_path = path;
    // O_NONBLOCK keeps a FIFO from waiting for a writer; the file kind is checked right after.
    const int flags
        = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = g_ops.open(path.c_str(), flags);
    if (fd < 0)
        return Failure("Cannot open", errno);
    struct stat st
    { };
    if (g_ops.fstat(fd, &st) != 0) {
        const int error = errno;
        g_ops.close(fd);
        return Failure("Cannot examine", error);
    }
    if (!S_ISREG(st.st_mode)) {
        g_ops.close(fd);
        return {"Cannot open " + Quoted(path) + ": it is not a regular file."};
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    if (m_size < kMinimumSize) {
        Status result{Quoted(path) + " is " + std::to_string(m_size)
            + " bytes long; a save state must be at least " + std::to_string(kMinimumSize)
            + " bytes long."};
        (void)Close();
        return result;
    }
    return {};
}

Status StateFile::Close()
{
    if (m_fd < 0)
        return {};
    const int fd = m_fd;
    m_fd = -1;
    if (g_ops.close(fd) != 0)
        return Failure("Cannot close", errno);
    return {};
}

Status StateFile::Read(std::uint32_t offset, void* data, std::size_t size)
{
    if (m_fd < 0)
        return {"The save state is not open."};
    if (offset + size > m_size)
        return {Quoted(m_path) + " ends before offset " + ToHex(offset + size - 1) + "."};
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n
            = g_ops.pread(m_fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure("Cannot read", errno);
        if (n == 0)
            return {Quoted(m_path) + " ends before offset " + ToHex(offset + size - 1) + "."};
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Status StateFile::Write(std::uint32_t offset, const void* data, std::size_t size)
{
    if (m_fd < 0)
        return {"The save state is not open."};
    // Writing past the end would grow the file; a save state never changes its length.
    if (offset + size > m_size)
        return {Quoted(m_path) + " ends before offset " + ToHex(offset + size - 1) + "."};
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n
            = g_ops.pwrite(m_fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failure("Cannot write to", n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Status StateFile::GetByte(std::uint32_t offset, std::uint8_t& value)
{
    return Read(offset, &value, 1);
}

Status StateFile::GetInt16(std::uint32_t offset, std::int16_t& value)
{
    unsigned char bytes[2] = {};
    Status status = Read(offset, bytes, 2);
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    return status;
}

Status StateFile::PutByte(std::uint32_t offset, std::uint8_t value)
{
    return Write(offset, &value, 1);
}

Status StateFile::PutInt16(std::uint32_t offset, std::int16_t value)
{
    const auto word = static_cast<std::uint16_t>(value);
    const unsigned char bytes[2]
        = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
    return Write(offset, bytes, 2);
}

Status StateFile::ReadAll(std::string& content)
{
    content.assign(m_size, '\0');
    std::size_t done = 0;
    while (done < m_size) {
        const ssize_t n
            = g_ops.pread(m_fd, content.data() + done, m_size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure("Cannot read", errno);
        if (n == 0)
            return {Quoted(m_path) + " became shorter while it was read."};
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Status StateFile::TakeFingerprint(Fingerprint& print)
{
    struct stat st
    { };
    if (g_ops.fstat(m_fd, &st) != 0)
        return Failure("Cannot examine", errno);
    std::string content;
    if (Status s = ReadAll(content); !s)
        return s;
    print.size = m_size;
    print.modifiedNs
        = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    print.hash = HashContent(content);
    return {};
}

Status PutWord(std::uint32_t offset, std::string_view text, const std::string& path)
{
    const auto value = ParseFieldNumber(text, 0xFFFF);
    if (!value)
        return {"\"" + std::string(text) + "\" is not a whole number from 0 to 65535."};
    // Through the hex text, as the word has always been split: four digits, high pair first.
    const std::string hex = FourHexDigits(static_cast<std::uint16_t>(*value));
    const auto high = static_cast<std::uint8_t>(HexToNumber(hex.substr(0, 2)));
    const auto low = static_cast<std::uint8_t>(HexToNumber(hex.substr(2, 2)));
    StateFile file;
    if (Status s = file.Open(path, Access::ReadWrite); !s)
        return s;
    if (Status s = file.PutByte(offset, low); !s)
        return s;
    if (Status s = file.PutByte(offset + 1, high); !s)
        return s;
    return file.Close();
}

}  // namespace valdane::storage
