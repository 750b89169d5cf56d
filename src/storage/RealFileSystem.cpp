/*
 * Implements the storage FileSystem interface on POSIX and Linux system calls, with one instance
 * for the whole program handed out by RealFileSystem. Every method returns the negated errno on
 * failure, so a caller tests for a negative value and negates it for strerror; on success it
 * returns zero, a descriptor, a byte count or a flag. Descriptors are opened close-on-exec, and
 * Link and Watch reach an open file through its /proc/self/fd entry rather than by name, so they
 * act on that file even after it is renamed. Leases, inotify, RENAME_EXCHANGE and O_TMPFILE are
 * Linux facilities.
 */
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "storage/FileSystem.h"

namespace valdane::storage {

namespace {

int Result(int value)
{
    // Turns the -1 of a failing call into -errno and passes every other value through: ftruncate's
    // 0 stays 0, and a descriptor 5 stays 5.
    return value < 0 ? -errno : value;
}

std::int64_t Nanoseconds(const timespec& t)
{
    // Example: 2 s and 500 ns give 2'000'000'500, so two times compare as one integer; an int64 of
    // nanoseconds spans about 292 years either side of the epoch.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void Fill(const struct stat& st, FileStat& stat)
{
    stat.regular = S_ISREG(st.st_mode);
    stat.size = static_cast<std::uint64_t>(st.st_size);
    stat.modifiedNs = Nanoseconds(st.st_mtim);
    stat.changedNs = Nanoseconds(st.st_ctim);
    // 07777 keeps the setuid, setgid and sticky bits with the nine rwx bits, and drops the
    // file-type bits.
    stat.permissions = st.st_mode & 07777;
    stat.device = st.st_dev;
    stat.inode = st.st_ino;
    stat.links = st.st_nlink;
    stat.owner = st.st_uid;
    stat.group = st.st_gid;
}

// An open file by its descriptor, for the calls that take only paths.
std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

class PosixFileSystem final : public FileSystem
{
public:
    int Open(const std::string& path, OpenMode mode) override
    {
        // O_NONBLOCK keeps a FIFO from waiting for a writer; the caller refuses anything but a
        // regular file, on which the flag changes nothing.
        constexpr int kCommon = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        switch (mode) {
        case OpenMode::Read:
            return Result(::open(path.c_str(), O_RDONLY | kCommon));
        case OpenMode::ReadWrite:
            return Result(::open(path.c_str(), O_RDWR | kCommon));
        case OpenMode::CreateNew:
            return Result(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kCommon, 0600));
        case OpenMode::CreateUnnamed:
            // O_TMPFILE takes a folder as the path and makes a file with no name, which Link can
            // name later; where the filesystem lacks it, this fails and the caller creates a named
            // file instead.
            return Result(::open(path.c_str(), O_TMPFILE | O_RDWR | kCommon, 0600));
        }
        // Reached only for a value outside the enum.
        return -EINVAL;
    }

    int Stat(int fd, FileStat& stat) override
    {
        struct stat st
        { };
        if (::fstat(fd, &st) != 0)
            return -errno;
        Fill(st, stat);
        return 0;
    }

    int StatPath(const std::string& path, FileStat& stat) override
    {
        struct stat st
        { };
        if (::stat(path.c_str(), &st) != 0)
            return -errno;
        Fill(st, stat);
        return 0;
    }

    int ResolvePath(const std::string& path, std::string& resolved) override
    {
        // Given null, realpath allocates its result with malloc; the unique_ptr frees it on every
        // return.
        const std::unique_ptr<char, decltype(&std::free)> real(
            ::realpath(path.c_str(), nullptr), &std::free);
        if (!real)
            return -errno;
        resolved = real.get();
        return 0;
    }

    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        // pread leaves the descriptor's offset alone, so reads at different offsets do not disturb
        // one another; a short count is returned as it is, and the caller loops.
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
        return n < 0 ? -errno : n;
    }

    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        return n < 0 ? -errno : n;
    }

    int Truncate(int fd, std::uint64_t size) override
    {
        return Result(::ftruncate(fd, static_cast<off_t>(size)));
    }
    int Sync(int fd) override { return Result(::fsync(fd)); }
    int SyncFolder(const std::string& folder) override
    {
        // An fsync on the folder makes a rename or link done in it durable.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -errno;
        // The fsync result is what is reported; close's own error is dropped.
        const int result = Result(::fsync(fd));
        ::close(fd);
        return result;
    }
    int SetPermissions(int fd, std::uint32_t permissions) override
    {
        return Result(::fchmod(fd, permissions));
    }
    int SetOwner(int fd, std::uint32_t owner, std::uint32_t group) override
    {
        return Result(::fchown(fd, owner, group));
    }

    int CopyAttributes(int from, int to) override
    {
        // The first call only asks how long the name list is; ENOTSUP, a filesystem without
        // extended attributes, counts as nothing to copy.
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : -errno;
        std::vector<char> names(static_cast<std::size_t>(size));
        // The list can grow between the two calls, and then this call fails with ERANGE.
        const ssize_t listed = ::flistxattr(from, names.data(), names.size());
        if (listed < 0)
            return -errno;
        // The names are NUL-separated: "user.a\0user.bb\0", 15 bytes, gives two names, with `at`
        // moving to 7 and then to 15.
        for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
            const char* name = names.data() + at;
            at += std::char_traits<char>::length(name) + 1;
            const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
            if (length < 0)
                return -errno;
            std::vector<char> value(static_cast<std::size_t>(length));
            const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
            if (got < 0)
                return -errno;
            if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
                return -errno;
        }
        return 0;
    }

    int Close(int fd) override { return Result(::close(fd)); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return Result(::rename(from.c_str(), to.c_str()));
    }
    int Exchange(const std::string& a, const std::string& b) override
    {
        // Swaps the two names in one step, and both must exist; a filesystem without
        // RENAME_EXCHANGE fails here, and the caller renames instead.
        return Result(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE));
    }
    int Link(int fd, const std::string& path) override
    {
        // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file itself, which is
        // how an unnamed O_TMPFILE file gets a name.
        return Result(
            ::linkat(AT_FDCWD, ProcPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
    }
    int Remove(const std::string& path) override { return Result(::unlink(path.c_str())); }
    // With LOCK_NB, a lock held elsewhere fails at once with EWOULDBLOCK instead of waiting.
    int Lock(int fd) override { return Result(::flock(fd, LOCK_EX | LOCK_NB)); }

    int Lease(int fd) override
    {
        // The kernel tells a lease holder of a breaking lease by SIGIO, which would end the
        // program; LeaseHeld asks instead.
        static const bool s_quiet = [] {
            struct sigaction current
            { };
            // Only the default action is replaced; a handler the program set itself stays. The
            // static initialiser runs once, on the first lease.
            if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
                ::signal(SIGIO, SIG_IGN);
            return true;
        }();
        (void)s_quiet;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0)
            return -errno;
        // A read lease is granted only on a descriptor open for reading only, so a descriptor that
        // may write asks for a write lease; a conflicting open elsewhere makes the kernel refuse
        // with EAGAIN.
        const int type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
        return Result(::fcntl(fd, F_SETLEASE, type));
    }
    int LeaseHeld(int fd) override
    {
        const int type = ::fcntl(fd, F_GETLEASE);
        if (type < 0)
            return -errno;
        // F_UNLCK, returned when no lease is held or after it broke, gives 0.
        return type == F_RDLCK || type == F_WRLCK ? 1 : 0;
    }

    int SetAttribute(int fd, const std::string& name, const std::string& value) override
    {
        return Result(::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0));
    }
    int GetAttribute(const std::string& path, const std::string& name, std::string& value) override
    {
        // The value may grow between asking its size and reading it.
        for (;;) {
            // lgetxattr reads the attributes of a symbolic link itself, not of what it points to.
            const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                return -errno;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                return 0;
            }
            // ERANGE means the value grew since its size was asked, so the loop asks again; any
            // other error ends it.
            if (errno != ERANGE)
                return -errno;
        }
    }

    // The file itself, not its name: through the descriptor's entry in /proc.
    int Watch(int fd) override
    {
        // Non-blocking, so Events can drain the queue and stop at EAGAIN instead of waiting for
        // the next change.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0)
            return -errno;
        constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
        if (::inotify_add_watch(watch, ProcPath(fd).c_str(), kChanges) < 0) {
            // errno is saved first, because close may overwrite it.
            const int error = errno;
            ::close(watch);
            return -error;
        }
        return watch;
    }
    // Any event counts, an overflow of the queue or the end of the watch as well.
    int Events(int watch) override
    {
        // inotify records have variable length, a header followed by `len` name bytes; the
        // alignment lets a header be read in place.
        alignas(inotify_event) char buffer[4096];
        int events = 0;
        for (;;) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return events;
            // A read of 0, or any other error, ends the drain.
            if (n <= 0)
                return n < 0 ? -errno : events;
            // Each record counts once: a read that returns two headers with len 0 counts 2.
            for (ssize_t at = 0; at < n; ++events)
                at += static_cast<ssize_t>(sizeof(inotify_event)
                    + reinterpret_cast<const inotify_event*>(buffer + at)->len);
        }
    }
};

}  // namespace

FileSystem& RealFileSystem()
{
    // A function-local static, built on the first call and returned by every later one.
    static PosixFileSystem s_files;
    return s_files;
}

}  // namespace valdane::storage
