// Running Pillow from a test.
#include "support/pillow.h"

#include <cstdio>

#include "support/build_features.h"

namespace testing_support {

std::string runCommand(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    // A line longer than the buffer arrives in several pieces, which the loop joins again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // A command that fails after printing something loses that output too, so callers need to test
    // just for an empty result.
    if (::pclose(pipe) != 0) output.clear();
    return output;
}

std::string pythonWithPillow() {
    // A WebAssembly build runs no other programs.
    if (!processesInThisBuild) return {};
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        // The 1 is printed after the import, so its arrival shows that PIL was found; Python's
        // error text goes to /dev/null.
        if (runCommand(std::string(python) + " -c 'import PIL; print(1)' 2>/dev/null") == "1\n") return python;
    }
    return {};
}

}  // namespace testing_support
