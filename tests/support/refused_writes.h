// Ways to make saving fail for the tests of saves that lose nothing: files
// that refuse to grow past a number of bytes, and folders that cannot be
// written even when the tests run as root.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// While it lives, every file this process writes refuses to grow past the
// given number of bytes: the write that would pass it fails, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    uint64_t previous_;
    void (*previousHandler_)(int);
};

// The names of the entries of a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

struct LockedOutcome {
    bool ran = false;    // false: the folder could not be made unwritable here
    std::string reason;  // why not
    int result = 0;      // what job returned
};

// Runs job in a child process as an ordinary user: a root process drops to
// the unprivileged user (nobody) first, for tests of what modes refuse.
LockedOutcome runAsOrdinaryUser(const std::function<int()>& job);

// Makes folder read-only and runs job in a child process that cannot write
// into it: a root process drops to the unprivileged user first, since root
// writes through any mode. The folder's mode is restored afterwards. The job's
// result (0..255) comes back in the outcome.
LockedOutcome runWithFolderLocked(const std::string& folder, const std::function<int()>& job);

}  // namespace testing_support
