// Children with limits on address space and CPU time, and the resident size.
#include "support/bounded_child.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>

namespace testing_support {

// Runs a job in a forked child with caps on address space and CPU seconds, so that a runaway job
// does not take the test process with it. The parent waits and turns the wait status into a
// BoundedOutcome, which describe() puts into words. On Windows the job is not run.
std::string BoundedOutcome::describe() const {
    return exited ? "exit code " + std::to_string(code) : "killed by signal " + std::to_string(signal);
}

#ifdef _WIN32
// No fork and no limits to set: the tests that need them skip on Windows.
BoundedOutcome runBounded(int64_t, int, const std::function<int()>&) { return BoundedOutcome{}; }
int64_t residentBytes() { return 0; }
#else
BoundedOutcome runBounded(int64_t headroom, int cpuSeconds, const std::function<int()>& job) {
    BoundedOutcome outcome;
    const pid_t child = fork();
    if (child < 0) return outcome;
    if (child == 0) {
        std::ifstream statm("/proc/self/statm");
        int64_t pages = 0;
        statm >> pages;
        // The limit covers what the child already maps, so headroom is what the job may add: 1000
        // pages of 4096 bytes plus 1000000 give 5096000.
        const auto bytes = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + headroom);
        const rlimit addressSpace{bytes, bytes};
        const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
        if (setrlimit(RLIMIT_AS, &addressSpace) != 0 || setrlimit(RLIMIT_CPU, &cpu) != 0) std::_Exit(200);
        // _Exit skips the exit handlers and buffers inherited from the parent.
        std::_Exit(job() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : 0;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

#endif

}  // namespace testing_support
