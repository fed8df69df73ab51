// A one-line progress bar on the terminal for work that takes more than a moment.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace palette8_cli {

// Draws on err only when enabled (err is a terminal) and once the work has run
// for longer than the delay; redrawn in place with a carriage return and
// cleared again by finish (or the destructor), so that it never mixes with the
// messages, which are written after clearing it.
class Progress {
public:
    Progress(std::ostream& err, bool enabled, int total, std::chrono::milliseconds delay);
    ~Progress() { finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Counts one more item done; name is the one being worked on next.
    void advance(const std::string& name);
    // Takes the bar off the line, so that a message can be written.
    void clear();
    void finish() { clear(); }

private:
    void draw(const std::string& name);

    std::ostream& err_;
    bool enabled_;
    int total_;
    int done_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::chrono::milliseconds delay_;
};

}  // namespace palette8_cli
