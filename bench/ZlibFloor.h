// The zlib floor of changing one byte of a compressed save state: what any program must do, done
// directly with zlib and the system calls. Shared by the benchmark and the floor program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace valdane::floor {

using Bytes = std::vector<std::uint8_t>;

// Used by both the gzip and the RZIP encoder.
constexpr int kLevel = 6;

inline std::uint32_t Le32(const std::uint8_t* at)
{
    // The fourth byte is widened before its shift so that the top bit lands in an unsigned value:
    // bytes 01 00 00 80 give 0x80000001.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t{at[3]} << 24);
}

inline void PutLe(Bytes& out, std::uint64_t value, int bytes)
{
    // Low byte first: value 0x1234 with 4 bytes appends 34 12 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes ReadWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st
    { };
    ::fstat(fd, &st);
    // Sized from fstat; pread may return fewer bytes than asked, so the loop goes on from where it
    // stopped until the size is reached or a read gives 0 or an error, and anything still unread
    // stays zero.
    Bytes bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

inline void WriteNewAndRename(const std::string& path, const Bytes& bytes)
{
    const std::string temp = path + ".floor";
    // O_EXCL requires that the temporary name not exist yet; the rename at the end takes it away,
    // so the next call can create it again.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (::write(fd, bytes.data(), bytes.size()) < 0)
        return;
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
}

// gzip: one inflate into the size the trailer gives.
inline Bytes Gunzip(const Bytes& file)
{
    // The last four bytes of a gzip file hold the inflated size, so the output can be sized
    // exactly and one Z_FINISH inflate is enough; 16 + MAX_WBITS selects the gzip wrapper.
    Bytes plain(Le32(file.data() + file.size() - 4));
    z_stream z{};
    inflateInit2(&z, 16 + MAX_WBITS);
    z.next_in = const_cast<Bytef*>(file.data());
    z.avail_in = static_cast<uInt>(file.size());
    z.next_out = plain.data();
    z.avail_out = static_cast<uInt>(plain.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return plain;
}

inline Bytes Gzip(const Bytes& plain)
{
    z_stream z{};
    deflateInit2(&z, kLevel, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so one Z_FINISH call finishes the stream; the
    // buffer is then cut to total_out.
    Bytes file(deflateBound(&z, plain.size()));
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = file.data();
    z.avail_out = static_cast<uInt>(file.size());
    deflate(&z, Z_FINISH);
    file.resize(z.total_out);
    deflateEnd(&z);
    return file;
}

// RZIP: the 20-byte header, then chunks of a length and a zlib stream.
inline Bytes Unrzip(const Bytes& file, std::uint32_t& chunkSize)
{
    // The header holds the chunk size at byte 8 and the inflated size at byte 12, of which only
    // the low four bytes are read; chunks start at byte 20.
    chunkSize = Le32(file.data() + 8);
    Bytes plain(Le32(file.data() + 12));
    std::size_t pos = 20;
    for (std::size_t made = 0; made < plain.size();) {
        const std::uint32_t length = Le32(file.data() + pos);
        // uncompress is given the room left and sets size to the bytes it produced, which moves
        // `made` forward; for instance 300000 bytes in chunks of 131072 take three passes.
        uLongf size = plain.size() - made;
        uncompress(plain.data() + made, &size, file.data() + pos + 4, length);
        made += size;
        pos += 4 + length;
    }
    return plain;
}

inline Bytes Rzip(const Bytes& plain, std::uint32_t chunkSize)
{
    // The header is rebuilt with the chunk size read from the old file and the size as eight
    // bytes.
    Bytes file{'#', 'R', 'Z', 'I', 'P', 'v', 1, '#'};
    PutLe(file, chunkSize, 4);
    PutLe(file, plain.size(), 8);
    for (std::size_t pos = 0; pos < plain.size(); pos += chunkSize) {
        const std::size_t n = std::min<std::size_t>(chunkSize, plain.size() - pos);
        const std::size_t at = file.size();
        // Room for the worst case goes in first; the vector is cut to the true length, and only
        // then is the four-byte length prefix filled in, as it is known only after compressing.
        uLongf length = compressBound(n);
        file.resize(at + 4 + length);
        compress2(file.data() + at + 4, &length, plain.data() + pos, n, kLevel);
        file.resize(at + 4 + length);
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return file;
}

inline bool IsRzip(const Bytes& file)
{
    // Only the size and the first two bytes are checked; any other file is taken as gzip.
    return file.size() > 20 && file[0] == '#' && file[1] == 'R';
}

// Read, inflate once, change a byte, deflate at level 6 in the file's framing, write a new file,
// flush it, rename it over the old one.
inline void Apply(const std::string& path, std::uint8_t value)
{
    const Bytes file = ReadWhole(path);
    const bool rzip = IsRzip(file);
    std::uint32_t chunkSize = 0;
    Bytes plain = rzip ? Unrzip(file, chunkSize) : Gunzip(file);
    // The byte in the middle of the plain data is changed: for 131072 bytes, index 65536.
    plain[plain.size() / 2] = value;
    WriteNewAndRename(path, rzip ? Rzip(plain, chunkSize) : Gzip(plain));
}

inline Bytes Dump(const std::string& path)
{
    const Bytes file = ReadWhole(path);
    std::uint32_t chunkSize = 0;
    // The chunk size is not needed for a dump and is dropped.
    return IsRzip(file) ? Unrzip(file, chunkSize) : Gunzip(file);
}

}  // namespace valdane::floor
