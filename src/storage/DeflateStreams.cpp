#include "storage/DeflateStreams.h"

#include <algorithm>
#include <array>

#define ZLIB_CONST
#include <zlib.h>

#include "storage/StateCodec.h"
#include "storage/StateLayout.h"

namespace valdane::storage {

namespace {

constexpr int kGzipWindow = 16 + MAX_WBITS;  // 16 asks zlib for the gzip wrapper
constexpr std::size_t kGzipTrailerSize = 8;  // the CRC-32 and the size, both LE u32
constexpr int kRzipLevel = 6;
constexpr int kMemLevel = 8;  // zlib's default, as gzopen and compress2 use
const std::string kNoMemory = "There is not enough memory to decompress the state.";

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

void PutLe(std::uint8_t* at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string Reason(const z_stream& z, int status)
{
    return z.msg ? z.msg : zError(status);
}

std::string Mib(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

class Inflater
{
public:
    explicit Inflater(int windowBits) { m_ok = inflateInit2(&m_z, windowBits) == Z_OK; }
    ~Inflater()
    {
        if (m_ok)
            inflateEnd(&m_z);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool Ok() const { return m_ok; }
    z_stream* operator->() { return &m_z; }
    z_stream* Get() { return &m_z; }

private:
    z_stream m_z{};
    bool m_ok = false;
};

// Inflates every gzip member of file into destination. Given no destination it only measures,
// through a small buffer, so that the size is known, bounded and the data checked before anything
// large is allocated.
std::string InflateMembers(
    std::span<const std::uint8_t> file, std::span<std::uint8_t> destination, std::size_t& made)
{
    const std::string damaged = "The gzip-compressed state is damaged";
    Inflater z(kGzipWindow);
    if (!z.Ok())
        return kNoMemory;
    std::array<std::uint8_t, 16 << 10> scratch;
    z->next_in = file.data();
    z->avail_in = static_cast<uInt>(file.size());
    made = 0;
    for (;;) {
        // Once the destination is full the scratch buffer shows whether more data follows.
        const bool room = made < destination.size();
        z->next_out = room ? destination.data() + made : scratch.data();
        z->avail_out = static_cast<uInt>(room ? destination.size() - made : scratch.size());
        const uInt before = z->avail_out;
        const int status = inflate(z.Get(), Z_NO_FLUSH);
        made += before - z->avail_out;
        if (made > kMaxDecodedSize)
            return "The gzip-compressed state holds more than " + Mib(kMaxDecodedSize)
                + ", more than any save state.";
        if (!destination.empty() && made > destination.size())
            return damaged + ".";
        if (status == Z_STREAM_END) {
            if (z->avail_in == 0)
                return {};
            // Concatenated members read as one stream, as gzip itself reads them; other bytes
            // after a member (zero padding, say) are ignored, as zlib's reader ignores them.
            if (!StartsWith(file.last(z->avail_in), kGzipMagic))
                return {};
            inflateReset(z.Get());
            continue;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && z->avail_in == 0 && z->avail_out > 0))
            return damaged + ": it ends early.";
        if (status == Z_MEM_ERROR)
            return kNoMemory;
        if (status != Z_OK)
            return damaged + " (" + Reason(*z.Get(), status) + ").";
    }
}

enum class Ending { Whole, TooMuch, Early, Corrupt, Trailing, NoMemory };

// Inflates one whole zlib stream into room; produced tells how much of room it filled. Anything
// but a stream that ends exactly with its input and fits the room is reported.
Ending InflateInto(Inflater& z, std::span<const std::uint8_t> stream, std::span<std::uint8_t> room,
    std::size_t& produced, std::string& reason)
{
    inflateReset(z.Get());
    z->next_in = stream.data();
    z->avail_in = static_cast<uInt>(stream.size());
    z->next_out = room.data();
    z->avail_out = static_cast<uInt>(room.size());
    int status = inflate(z.Get(), Z_NO_FLUSH);
    produced = room.size() - z->avail_out;
    if (status == Z_OK && z->avail_out == 0) {
        // Full: what remains may be only the stream's end, or more data than the room holds.
        std::uint8_t probe = 0;
        z->next_out = &probe;
        z->avail_out = 1;
        status = inflate(z.Get(), Z_NO_FLUSH);
        if (z->avail_out == 0)
            return Ending::TooMuch;
    }
    if (status == Z_MEM_ERROR)
        return Ending::NoMemory;
    if (status == Z_OK || status == Z_BUF_ERROR)
        return Ending::Early;
    if (status != Z_STREAM_END) {
        reason = Reason(*z.Get(), status);
        return Ending::Corrupt;
    }
    return z->avail_in == 0 ? Ending::Whole : Ending::Trailing;
}

}  // namespace

std::string Gunzip(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& plain)
{
    if (file.size() > kMaxDecodedSize)
        return "The gzip-compressed state is larger than " + Mib(kMaxDecodedSize) + ".";
    // The trailer's size (of the last member, modulo 2^32) is trusted as far as the bound and the
    // deflate ratio allow, and the inflate itself shows whether it told the truth: the data must
    // end exactly there. A file it does not describe (several members, a false trailer) is
    // measured first, through a small buffer, so that nothing large is allocated unchecked.
    std::size_t size = 0;
    if (file.size() >= kGzipTrailerSize) {
        const std::uint64_t told = Le32(file, file.size() - 4);
        if (told > 0 && told <= kMaxDecodedSize && told <= file.size() * kMaxDeflateRatio) {
            plain.resize(told);
            if (InflateMembers(file, plain, size).empty() && size == told)
                return {};
        }
    }
    if (std::string error = InflateMembers(file, {}, size); !error.empty())
        return error;
    plain.resize(size);
    return InflateMembers(file, plain, size);
}

std::string Gzip(std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& file)
{
    z_stream z{};
    if (deflateInit2(
            &z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return "There is not enough memory to compress the state.";
    file.resize(deflateBound(&z, plain.size()));
    z.next_in = plain.data();
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = file.data();
    z.avail_out = static_cast<uInt>(file.size());
    const int status = deflate(&z, Z_FINISH);
    file.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        return "The state could not be compressed (" + Reason(z, status) + ").";
    return {};
}

std::string Unrzip(
    std::span<const std::uint8_t> file, std::vector<std::uint8_t>& plain, std::uint32_t& chunkSize)
{
    const std::string damaged = "The RetroArch compressed state is damaged: ";
    if (file.size() > kMaxDecodedSize)
        return "The RetroArch compressed state is larger than " + Mib(kMaxDecodedSize) + ".";
    if (file.size() < kRzipHeaderSize || !StartsWith(file, kRzipMagic))
        return damaged + "it ends inside its header.";
    if (file[6] != 1)
        return "The RetroArch compressed state is of RZIP version " + std::to_string(file[6])
            + "; this editor reads version 1.";
    if (file[7] != '#')
        return damaged + "its header is not valid.";
    chunkSize = Le32(file, 8);
    const std::uint64_t total = Le32(file, 12) | (std::uint64_t{Le32(file, 16)} << 32);
    if (chunkSize == 0 || total == 0)
        return damaged + "its header gives a size of 0.";
    if (total > kMaxDecodedSize)
        return "The RetroArch compressed state holds " + std::to_string(total)
            + " bytes, more than the " + Mib(kMaxDecodedSize) + " of any save state.";
    if (chunkSize > kMaxDecodedSize)
        return damaged + "its header gives a chunk size of " + std::to_string(chunkSize)
            + " bytes.";
    if (total > (file.size() - kRzipHeaderSize) * kMaxDeflateRatio)
        return damaged + "its header gives " + std::to_string(total)
            + " bytes, more than its chunks can hold.";
    // The size is bounded and backed by data, so a crafted header cannot make this large.
    plain.assign(total, 0);
    Inflater z(MAX_WBITS);
    if (!z.Ok())
        return kNoMemory;
    std::size_t pos = kRzipHeaderSize;
    std::size_t made = 0;
    for (int chunk = 1; made < total; ++chunk) {
        const std::string which = "chunk " + std::to_string(chunk);
        if (file.size() - pos < 4)
            return damaged + "it ends after " + std::to_string(made) + " of the "
                + std::to_string(total) + " bytes its header gives.";
        const std::uint32_t length = Le32(file, pos);
        pos += 4;
        if (length == 0 || length > file.size() - pos)
            return damaged + "the length of " + which + " does not fit the file.";
        const std::size_t room = std::min<std::size_t>(chunkSize, total - made);
        std::size_t produced = 0;
        std::string reason;
        switch (InflateInto(
            z, file.subspan(pos, length), {plain.data() + made, room}, produced, reason)) {
        case Ending::Whole:
            break;
        case Ending::TooMuch:
            return damaged + which + " holds more than "
                + (room == chunkSize ? "the chunk size" : "the size its header gives") + ".";
        case Ending::Early:
            return damaged + which + " ends early.";
        case Ending::Corrupt:
            return damaged + which + " is corrupt (" + reason + ").";
        case Ending::Trailing:
            return damaged + which + " has data after its end.";
        case Ending::NoMemory:
            return kNoMemory;
        }
        made += produced;
        pos += length;
    }
    if (pos != file.size())
        return damaged + "it has data after its last chunk.";
    return {};
}

std::string Rzip(
    std::span<const std::uint8_t> plain, std::uint32_t chunkSize, std::vector<std::uint8_t>& file)
{
    if (chunkSize == 0)
        return "The RetroArch compressed state has no chunk size.";
    file.assign(kRzipMagic.begin(), kRzipMagic.end());
    file.push_back(1);
    file.push_back('#');
    file.resize(kRzipHeaderSize);
    PutLe(file.data() + 8, chunkSize, 4);
    PutLe(file.data() + 12, plain.size(), 8);
    for (std::size_t pos = 0; pos < plain.size();) {
        const std::size_t n = std::min<std::size_t>(chunkSize, plain.size() - pos);
        const std::size_t at = file.size();
        uLongf length = compressBound(n);
        file.resize(at + 4 + length);
        const int status
            = compress2(file.data() + at + 4, &length, plain.data() + pos, n, kRzipLevel);
        if (status != Z_OK)
            return "The state could not be compressed (" + std::string(zError(status)) + ").";
        PutLe(file.data() + at, length, 4);
        file.resize(at + 4 + length);
        pos += n;
    }
    return {};
}

std::string Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> plain)
{
    Inflater z(MAX_WBITS);
    if (!z.Ok())
        return kNoMemory;
    std::size_t produced = 0;
    std::string reason;
    switch (InflateInto(z, stream, plain, produced, reason)) {
    case Ending::Whole:
        if (produced == plain.size())
            return {};
        [[fallthrough]];
    case Ending::Early:
        return "its compressed data ends early.";
    case Ending::TooMuch:
        return "its compressed data holds more than its size gives.";
    case Ending::Corrupt:
        return "its compressed data is corrupt (" + reason + ").";
    case Ending::Trailing:
        return "its compressed data has bytes after its end.";
    case Ending::NoMemory:
        return kNoMemory;
    }
    return {};
}

std::string Deflate(
    std::span<const std::uint8_t> plain, int level, std::vector<std::uint8_t>& stream)
{
    uLongf length = compressBound(plain.size());
    stream.resize(length);
    const int status = compress2(stream.data(), &length, plain.data(), plain.size(), level);
    if (status != Z_OK)
        return "The state could not be compressed (" + std::string(zError(status)) + ").";
    stream.resize(length);
    return {};
}

}  // namespace valdane::storage
