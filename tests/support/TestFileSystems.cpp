/*
 * Keeps regular files in memory behind the storage::FileSystem calls, returning negative errno
 * values on failure. Paths map to shared File objects, and each descriptor holds its own pointer
 * to its File, so an open file outlives a rename or removal of its path. Watches hold weak
 * pointers and count changes that Stir reports from every mutating call. Descriptors and watches
 * draw numbers from one counter, so Close can erase either. A single clock stamps creation and
 * modification so later changes look newer.
 */
#include "support/TestFileSystems.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace valdane::fixture {

std::shared_ptr<MemoryFileSystem::File> MemoryFileSystem::NewFile(
    std::vector<std::uint8_t> bytes, std::uint32_t permissions)
{
    // Each file takes the next clock tick as its time and a fresh inode, so no two files share an
    // inode.
    return std::make_shared<File>(
        File{std::move(bytes), permissions, m_clock++, m_nextInode++, {}});
}

void MemoryFileSystem::Fill(const File& file, storage::FileStat& stat) const
{
    stat.regular = true;
    stat.size = file.bytes.size();
    stat.modifiedNs = file.modifiedNs;
    // The change time is always the modification time. Device, link count, owner and group are
    // constants.
    stat.changedNs = file.modifiedNs;
    stat.permissions = file.permissions;
    stat.device = 1;
    stat.inode = file.inode;
    stat.links = 1;
    stat.owner = 0;
    stat.group = 0;
}

void MemoryFileSystem::Put(
    const std::string& path, std::vector<std::uint8_t> bytes, std::uint32_t permissions)
{
    // Replaces whatever file the path named. A descriptor still open on the old file keeps it.
    m_files[path] = NewFile(std::move(bytes), permissions);
}

const std::vector<std::uint8_t>& MemoryFileSystem::Bytes(const std::string& path) const
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        throw std::out_of_range("no file " + path);
    return it->second->bytes;
}

std::uint32_t MemoryFileSystem::Permissions(const std::string& path) const
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        throw std::out_of_range("no file " + path);
    return it->second->permissions;
}

std::vector<std::string> MemoryFileSystem::Paths() const
{
    std::vector<std::string> paths;
    // m_files is an ordered map, so paths come out sorted, which a test comparing the list relies
    // on.
    for (const auto& [path, file] : m_files)
        paths.push_back(path);
    return paths;
}

MemoryFileSystem::Descriptor* MemoryFileSystem::Find(int fd)
{
    const auto it = m_open.find(fd);
    // The pointer stays valid until that descriptor is erased from m_open.
    return it == m_open.end() ? nullptr : &it->second;
}

void MemoryFileSystem::Stir(const std::shared_ptr<File>& file)
{
    for (auto& [watch, watched] : m_watches)
        if (watched.file.lock() == file)
            ++watched.events;
}

void MemoryFileSystem::Stir(const std::string& path)
{
    if (const auto it = m_files.find(path); it != m_files.end())
        Stir(it->second);
}

int MemoryFileSystem::Open(const std::string& path, storage::OpenMode mode)
{
    // An unnamed file is in no path and reachable only through its descriptor until Link names it.
    if (mode == storage::OpenMode::CreateUnnamed) {
        const int fd = m_nextFd++;
        m_open[fd] = {NewFile({}, 0600), true};
        return fd;
    }
    auto it = m_files.find(path);
    // CreateNew fails with EEXIST on an existing path. Every other named mode needs the path to
    // exist. Only Read gives a descriptor that cannot write.
    if (mode == storage::OpenMode::CreateNew) {
        if (it != m_files.end())
            return -EEXIST;
        it = m_files.emplace(path, NewFile({}, 0600)).first;
    } else if (it == m_files.end()) {
        return -ENOENT;
    }
    const int fd = m_nextFd++;
    m_open[fd] = {it->second, mode != storage::OpenMode::Read};
    return fd;
}

int MemoryFileSystem::Stat(int fd, storage::FileStat& stat)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    Fill(*d->file, stat);
    return 0;
}

std::int64_t MemoryFileSystem::Read(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    const auto& bytes = d->file->bytes;
    // Reading at or past the end returns 0 bytes.
    if (offset >= bytes.size())
        return 0;
    // For a 10-byte file, offset 8 and size 5 read 2 bytes.
    const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
    std::memcpy(data, bytes.data() + offset, n);
    return static_cast<std::int64_t>(n);
}

std::int64_t MemoryFileSystem::Write(
    int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    if (!d->writable)
        return -EBADF;
    auto& bytes = d->file->bytes;
    // A write past the end grows the file with zeros. Writing 3 bytes at offset 6 of a 4-byte file
    // gives 9 bytes, with bytes 4 and 5 zero.
    if (offset + size > bytes.size())
        bytes.resize(offset + size);
    std::memcpy(bytes.data() + offset, data, size);
    d->file->modifiedNs = m_clock++;
    Stir(d->file);
    return static_cast<std::int64_t>(size);
}

int MemoryFileSystem::Sync(int fd)
{
    // Nothing is buffered, so a sync only checks the descriptor.
    return Find(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::SetPermissions(int fd, std::uint32_t permissions)
{
    Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    d->file->permissions = permissions;
    Stir(d->file);
    return 0;
}

int MemoryFileSystem::Close(int fd)
{
    // Descriptor and watch numbers never overlap, so at most one of the two maps holds fd.
    return m_open.erase(fd) || m_watches.erase(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to)
{
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return -ENOENT;
    auto file = it->second;
    // Both the moved file and whatever the target named before are stirred. The replaced file
    // lives on in any descriptor open on it.
    Stir(file);
    Stir(to);
    m_files.erase(it);
    m_files[to] = std::move(file);
    return 0;
}

int MemoryFileSystem::Remove(const std::string& path)
{
    // Stirred before erasing, because afterwards the path no longer finds the file.
    Stir(path);
    return m_files.erase(path) ? 0 : -ENOENT;
}

int MemoryFileSystem::StatPath(const std::string& path, storage::FileStat& stat)
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return -ENOENT;
    Fill(*it->second, stat);
    return 0;
}

int MemoryFileSystem::ResolvePath(const std::string& path, std::string& resolved)
{
    // There are no links or folders, so an existing path resolves to itself.
    if (!Exists(path))
        return -ENOENT;
    resolved = path;
    return 0;
}

int MemoryFileSystem::Truncate(int fd, std::uint64_t size)
{
    Descriptor* d = Find(fd);
    // Truncating needs a descriptor opened for writing, as Write does.
    if (!d || !d->writable)
        return -EBADF;
    d->file->bytes.resize(size);
    d->file->modifiedNs = m_clock++;
    Stir(d->file);
    return 0;
}

int MemoryFileSystem::SyncFolder(const std::string&)
{
    return 0;
}

int MemoryFileSystem::SetOwner(int fd, std::uint32_t, std::uint32_t)
{
    return Find(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::CopyAttributes(int from, int to)
{
    return Find(from) && Find(to) ? 0 : -EBADF;
}

int MemoryFileSystem::Exchange(const std::string& a, const std::string& b)
{
    // Both paths must exist. The files are swapped between them, and the watches on both are
    // stirred.
    const auto first = m_files.find(a), second = m_files.find(b);
    if (first == m_files.end() || second == m_files.end())
        return -ENOENT;
    Stir(first->second);
    Stir(second->second);
    std::swap(first->second, second->second);
    return 0;
}

int MemoryFileSystem::Link(int fd, const std::string& path)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    // Gives the descriptor's file a further name, failing with EEXIST if the name is taken. This
    // is how a CreateUnnamed file gets a path.
    if (Exists(path))
        return -EEXIST;
    m_files[path] = d->file;
    return 0;
}

int MemoryFileSystem::SetAttribute(int fd, const std::string& name, const std::string& value)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    // Attributes belong to the file, so GetAttribute sees them through any path that names it.
    d->file->attributes[name] = value;
    return 0;
}

int MemoryFileSystem::GetAttribute(
    const std::string& path, const std::string& name, std::string& value)
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return -ENOENT;
    const auto attribute = it->second->attributes.find(name);
    if (attribute == it->second->attributes.end())
        return -ENODATA;
    value = attribute->second;
    return 0;
}

int MemoryFileSystem::Lock(int fd)
{
    return Find(fd) ? 0 : -EBADF;
}

// Nothing else runs here: a lease is never broken.
int MemoryFileSystem::Lease(int fd)
{
    return Find(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::LeaseHeld(int fd)
{
    // Any open descriptor reports a held lease.
    return Find(fd) ? 1 : -EBADF;
}

int MemoryFileSystem::Watch(int fd)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    // The watch takes its number from the descriptor counter and starts at zero events.
    const int watch = m_nextFd++;
    m_watches[watch] = {d->file, 0};
    return watch;
}

int MemoryFileSystem::Events(int watch)
{
    const auto it = m_watches.find(watch);
    // Returns the count and resets it, so each call reports the changes since the previous one.
    return it == m_watches.end() ? -EBADF : std::exchange(it->second.events, 0);
}

}  // namespace valdane::fixture
