#pragma once

#include <utility>

#include "storage/FileSystem.h"

namespace valdane::storage {

// Whether anything happened to an open file between two looks, whoever did it: unlike its times,
// which a filesystem may keep coarser than the interval between two writes, or which a program may
// set back. Where the system cannot watch the file the watch is off and sees nothing; the caller's
// other checks then stand alone.
class FileWatch
{
public:
    FileWatch() = default;
    FileWatch(FileSystem& files, int fd)
        : m_files(&files)
        , m_watch(files.Watch(fd))
    { }
    ~FileWatch() { Off(); }
    FileWatch(FileWatch&& other) noexcept
        : m_files(other.m_files)
        , m_watch(std::exchange(other.m_watch, -1))
    { }
    FileWatch& operator=(FileWatch&& other) noexcept
    {
        if (this != &other) {
            Off();
            m_files = other.m_files;
            m_watch = std::exchange(other.m_watch, -1);
        }
        return *this;
    }

    bool On() const { return m_watch >= 0; }
    // Something happened to the file since the watch was set or last asked; a watch that cannot
    // be read says so too.
    bool Stirred() { return On() && m_files->Events(m_watch) != 0; }
    void Off()
    {
        if (On())
            m_files->Close(m_watch);
        m_watch = -1;
    }

private:
    FileSystem* m_files = nullptr;
    int m_watch = -1;
};

}  // namespace valdane::storage
