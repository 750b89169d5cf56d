/*
 * Declares a file system whose calls all go straight to a base file system held by reference, so a
 * subclass can change a single call and keep the others real. A derived class usually calls Base()
 * from its own override to do the real work before or after it records or changes the answer. The
 * base is not owned and is never swapped.
 */
#pragma once

#include "storage/FileSystem.h"

namespace valdane::storage {

// Passes every call on to another file system (the operating system's unless given). A test or a
// benchmark derives from it and overrides only the calls it watches or fails; a call added to
// FileSystem is added here once.
class ForwardingFileSystem : public FileSystem
{
public:
    // The default argument is evaluated on each construction, and only the reference is kept, so
    // the base must outlive this object.
    explicit ForwardingFileSystem(FileSystem& base = RealFileSystem())
        : m_base(base)
    { }
    // Gives an override the undecorated call, for example to fail a chosen path and pass every
    // other one through.
    FileSystem& Base() const { return m_base; }

    int Open(const std::string& path, OpenMode mode) override { return m_base.Open(path, mode); }
    int Stat(int fd, FileStat& stat) override { return m_base.Stat(fd, stat); }
    int StatPath(const std::string& path, FileStat& stat) override
    {
        return m_base.StatPath(path, stat);
    }
    int ResolvePath(const std::string& path, std::string& resolved) override
    {
        return m_base.ResolvePath(path, resolved);
    }
    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        return m_base.Read(fd, data, size, offset);
    }
    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        return m_base.Write(fd, data, size, offset);
    }
    int Truncate(int fd, std::uint64_t size) override { return m_base.Truncate(fd, size); }
    int Sync(int fd) override { return m_base.Sync(fd); }
    int SyncFolder(const std::string& folder) override { return m_base.SyncFolder(folder); }
    int SetPermissions(int fd, std::uint32_t permissions) override
    {
        return m_base.SetPermissions(fd, permissions);
    }
    int SetOwner(int fd, std::uint32_t owner, std::uint32_t group) override
    {
        return m_base.SetOwner(fd, owner, group);
    }
    int CopyAttributes(int from, int to) override { return m_base.CopyAttributes(from, to); }
    // Descriptors come from the base's Open, Watch and so on, so closing has to reach the same
    // base that made them.
    int Close(int fd) override { return m_base.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return m_base.Rename(from, to);
    }
    int Exchange(const std::string& a, const std::string& b) override
    {
        return m_base.Exchange(a, b);
    }
    int Link(int fd, const std::string& path) override { return m_base.Link(fd, path); }
    int Remove(const std::string& path) override { return m_base.Remove(path); }
    int Lock(int fd) override { return m_base.Lock(fd); }
    int Lease(int fd) override { return m_base.Lease(fd); }
    int LeaseHeld(int fd) override { return m_base.LeaseHeld(fd); }
    int SetAttribute(int fd, const std::string& name, const std::string& value) override
    {
        return m_base.SetAttribute(fd, name, value);
    }
    int GetAttribute(const std::string& path, const std::string& name, std::string& value) override
    {
        return m_base.GetAttribute(path, name, value);
    }
    int Watch(int fd) override { return m_base.Watch(fd); }
    int Events(int watch) override { return m_base.Events(watch); }

private:
    // Because this member is a reference, the compiler deletes copy assignment, though copy
    // construction still compiles.
    FileSystem& m_base;
};

}  // namespace valdane::storage
