// A save state of any size loads in constant memory: the check for changes on disk reads no more
// than the file's first MiB. Run as the real program, so the memory figures are the process's own.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/StateFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VALDANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDANE_UNDER_ASAN 1
#endif
#endif

namespace {

using valdane::fixture::StateImage;
using valdane::fixture::TempDir;

struct Outcome
{
    int status = -1;
    long peakKiB = 0;
    std::string out;
};

// Runs valdane-state with its output in a file; addressSpace limits the child (0: no limit).
Outcome RunTool(
    const std::vector<std::string>& args, const std::string& outFile, rlim_t addressSpace)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(VALDANE_STATE_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VALDANE_STATE_EXE, argv.data());
        ::_exit(127);
    }
    Outcome o;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        o.status = WEXITSTATUS(status);
    o.peakKiB = usage.ru_maxrss;
    const auto bytes = valdane::fixture::ReadBytes(outFile);
    o.out.assign(bytes.begin(), bytes.end());
    return o;
}

}  // namespace

TEST(LargeFile, AThreeGibibyteStateLoadsInConstantMemory)
{
    TempDir dir;
    const std::string path = dir.File("large.zs1");
    StateImage().Plausible(3).WriteTo(path);
    constexpr off_t kSize = 3LL << 30;
    if (::truncate(path.c_str(), kSize) != 0)
        GTEST_SKIP() << "this file system cannot hold a sparse 3 GiB file: "
                     << std::strerror(errno);

    const Outcome plain = RunTool({"dump", path}, dir.File("plain.json"), 0);
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(plain.out.find("\"ok\":true"), std::string::npos) << plain.out;
    std::printf(
        "[  FIGURE  ] valdane-state dump of a 3 GiB file: peak %ld KiB resident\n", plain.peakKiB);
#ifndef VALDANE_UNDER_ASAN
    // The sanitizer's shadow memory would swamp both figures; the plain build holds them.
    EXPECT_LT(plain.peakKiB, 8 * 1024);
    const Outcome limited = RunTool({"dump", path}, dir.File("limited.json"), 1'500'000ULL * 1024);
    EXPECT_EQ(limited.status, 0) << "under a 1.5 GB address-space limit: " << limited.out;
    EXPECT_NE(limited.out.find("\"ok\":true"), std::string::npos) << limited.out;
#endif
}
