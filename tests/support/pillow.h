// Running Pillow from a test: the tests that check our files against an
// independent reader or writer call Python with it.
#pragma once

#include <string>

namespace testing_support {

// What the shell command prints on standard output, or empty when it fails.
std::string runCommand(const std::string& command);

// A Python that has PIL, or empty.
std::string pythonWithPillow();

}  // namespace testing_support
