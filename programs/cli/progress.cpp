// Drawing and clearing the progress bar.
#include "programs/cli/progress.h"

#include <algorithm>

namespace palette8_cli {

namespace {

constexpr int barWidth = 30;
constexpr size_t nameWidth = 32;
// Redrawing more often than this only costs terminal time.
constexpr std::chrono::milliseconds redrawPeriod{50};

}  // namespace

Progress::Progress(std::ostream& err, bool enabled, int total, std::chrono::milliseconds delay)
    : err_(err), enabled_(enabled && total > 0), total_(total), delay_(delay) {
    start_ = std::chrono::steady_clock::now();
    // Backdated by one period, so that the redraw limit cannot hold back the first draw.
    lastDraw_ = start_ - redrawPeriod;
}

void Progress::advance(const std::string& name) {
    // Capped, because a count above the total would make draw's number of blanks negative, which
    // the cast to size_t turns into a huge length.
    done_ = std::min(done_ + 1, total_);
    fraction_ = 0;
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < delay_) return;
    // The last item ignores the redraw limit, so a bar past its delay ends on the full count.
    if (done_ < total_ && now - lastDraw_ < redrawPeriod) return;
    lastDraw_ = now;
    draw(name);
}

void Progress::part(int32_t done, int32_t total) {
    if (!enabled_ || total <= 0 || done_ >= total_) return;
    fraction_ = static_cast<double>(done) / total;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < delay_ || now - lastDraw_ < redrawPeriod) return;
    lastDraw_ = now;
    draw(current_);
}

void Progress::draw(const std::string& name) {
    // With 1 of 4 done and the next half way, 1.5 * 30 / 4 = 11.25 fills 11 cells.
    const int filled = total_ == 0 ? barWidth : static_cast<int>((done_ + fraction_) * barWidth / total_);
    // A long name keeps its last 29 characters; a short one is padded to overwrite a longer
    // predecessor.
    std::string label = name.size() > nameWidth ? "..." + name.substr(name.size() - (nameWidth - 3)) : name;
    label.resize(nameWidth, ' ');
    err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(barWidth - filled), ' ') << "] " << done_ << '/' << total_ << ' ' << label
         << std::flush;
    shown_ = true;
}

void Progress::clear() {
    if (!shown_) return;
    err_ << '\r' << std::string(barWidth + nameWidth + 16, ' ') << '\r' << std::flush;
    shown_ = false;
}

namespace {

void toProgress(void* context, int32_t done, int32_t total) { static_cast<Progress*>(context)->part(done, total); }

}  // namespace

RowProgress::RowProgress(Progress& progress) { graphics::setProgressHook(&toProgress, &progress); }

// Leaves no hook set, even if another was set before; the Progress must outlive this object, as
// the hook holds its address.
RowProgress::~RowProgress() { graphics::setProgressHook(nullptr, nullptr); }

}  // namespace palette8_cli
