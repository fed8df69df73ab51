// palette8, the command-line tool: inspect, convert, cut and pack 8-bit
// pictures and animations. main hands the words over; tests call runCli with
// streams of their own.
#pragma once

#include <chrono>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace palette8_cli {

// Where a run writes, and whether its error stream is a terminal (the only
// place a progress bar is drawn).
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool terminal = false;
    // How long work runs before a progress bar appears.
    std::chrono::milliseconds progressDelay{300};
    // What "-" reads; none, and "-" is refused.
    std::istream* in = nullptr;
};

// The whole command line without the program name; returns the exit code:
// 0 success, 1 when any input failed, 2 for a usage error.
int runCli(const std::vector<std::string>& words, Console& console);

// The sub-commands, given the words after their name.
int runInfo(const std::vector<std::string>& words, Console& console);
int runConvert(const std::vector<std::string>& words, Console& console);
int runFrames(const std::vector<std::string>& words, Console& console);
int runCut(const std::vector<std::string>& words, Console& console);
int runPack(const std::vector<std::string>& words, Console& console);

// Writes "palette8 COMMAND: MESSAGE" and the pointer to --help on err; returns 2.
int usageError(Console& console, const std::string& command, const std::string& message);

}  // namespace palette8_cli
