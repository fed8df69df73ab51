// A one-line progress bar on the terminal for work that takes more than a moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "graphics/core/progress_hook.h"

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
    // The item now being worked on, named beside the bar while it moves within it.
    void working(const std::string& name) { current_ = name; }
    // How far the item being worked on is: the bar moves within it.
    void part(int32_t done, int32_t total);
    // Takes the bar off the line, so that a message can be written.
    void clear();
    void finish() { clear(); }

private:
    void draw(const std::string& name);

    std::ostream& err_;
    bool enabled_;
    int total_;
    int done_ = 0;
    double fraction_ = 0;  // of the item being worked on
    std::string current_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::chrono::milliseconds delay_;
};

// While it lives, the library's reports of rows read and reduced move the bar
// within the item being worked on.
class RowProgress {
public:
    explicit RowProgress(Progress& progress);
    ~RowProgress();
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;
};

}  // namespace palette8_cli
