// File size limits and locked folders for the save tests.
#include "support/refused_writes.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    // Past the limit the kernel would send SIGXFSZ; ignored, the write fails instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Read first so that the hard limit goes back unchanged in setrlimit. Lowering the soft limit
    // alone lets the destructor raise it again without privileges.
    getrlimit(RLIMIT_FSIZE, &limit);
    previous_ = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previous_);
    // The limit is lifted before the signal handler returns; the other way round, a write between
    // the two steps could still meet the limit and be killed by SIGXFSZ.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

// Throws a filesystem_error when the folder cannot be opened. The iterator leaves out "." and ".."
// and promises no order, hence the sort.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

constexpr int cannotLock = 250;  // exit codes of the child beyond any job result
constexpr int stillWritable = 251;
constexpr uid_t unprivileged = 65534;  // nobody

}  // namespace

LockedOutcome runAsOrdinaryUser(const std::function<int()>& job) {
    LockedOutcome outcome;
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: once setuid has given up root, the process may no longer
        // change its group.
        if (geteuid() == 0 && (setgid(unprivileged) != 0 || setuid(unprivileged) != 0)) _exit(cannotLock);
        // _exit ends the child without running the exit handlers or flushing the stdio buffers it
        // inherited, so the test program's output is not written twice. Only the low eight bits
        // come back: a result of 256 would arrive as 0.
        _exit(job() & 0xFF);
    }
    int status = 0;
    // The child has left through _exit, so a value of 0 or less here means that fork failed.
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        outcome.reason = "the child process did not end normally";
    } else if (WEXITSTATUS(status) == cannotLock) {
        outcome.reason = "running as root and cannot become an unprivileged user";
    } else {
        outcome.ran = true;
        outcome.result = WEXITSTATUS(status);
    }
    return outcome;
}

LockedOutcome runWithFolderLocked(const std::string& folder, const std::function<int()>& job) {
    LockedOutcome outcome;
    struct stat before {};
    // Shows that the folder exists and keeps its mode for the chmod after the wait.
    if (stat(folder.c_str(), &before) != 0) {
        outcome.reason = "no folder " + folder;
        return outcome;
    }
    // The unprivileged user must reach the folder and read it, not write it.
    chmod(folder.c_str(), 0555);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(unprivileged) != 0 || setuid(unprivileged) != 0)) _exit(cannotLock);
        // Creating a file shows whether the mode is enforced, which reading the mode back would
        // not. The stream is a temporary that closes with the condition, before the probe is
        // removed.
        const std::string probe = folder + "/probe";
        if (std::ofstream(probe)) {
            std::filesystem::remove(probe);
            _exit(stillWritable);
        }
        _exit(job() & 0xFF);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    // The mask keeps the permission, set-id and sticky bits and drops the file type. It runs
    // before the outcome is examined, so a failed fork or a crashed child still leaves the folder
    // as it was.
    chmod(folder.c_str(), before.st_mode & 07777);
    if (!waited || !WIFEXITED(status)) {
        outcome.reason = "the child process did not end normally";
        return outcome;
    }
    const int code = WEXITSTATUS(status);
    if (code == cannotLock) {
        outcome.reason = "running as root and cannot become an unprivileged user";
    } else if (code == stillWritable) {
        outcome.reason = "the folder stays writable after chmod 0555 (a file system without modes?)";
    } else {
        outcome.ran = true;
        outcome.result = code;
    }
    return outcome;
}

}  // namespace testing_support
