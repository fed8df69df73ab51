// Runs a piece of a test in a child process held to a memory and a CPU-time
// limit, so that a load that takes gigabytes or minutes fails the test
// instead of the machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

struct BoundedOutcome {
    bool exited = false;  // false: the child was killed (by the CPU limit, or a crash)
    int code = 0;         // its exit code, when it exited
    int signal = 0;       // the signal that ended it otherwise

    // "exit code N" or "killed by signal N", for failure messages.
    std::string describe() const;
};

// Runs job in a child whose address space may grow by at most headroom bytes
// beyond what it has mapped already (a lazily zeroed allocation counts in full
// even when no page of it is touched) and that may use at most cpuSeconds of
// CPU time. The job's result (0..255) is the child's exit code.
BoundedOutcome runBounded(int64_t headroom, int cpuSeconds, const std::function<int()>& job);

// The resident memory of this process now, in bytes.
int64_t residentBytes();

}  // namespace testing_support
