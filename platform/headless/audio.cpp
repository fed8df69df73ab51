// The headless backend's sound device: a virtual one, driven by the virtual
// clock and recording what it renders, so that sound tests are exact.
#include <algorithm>

#include "platform/headless/headless_state.h"

namespace platform {

namespace headless {

void clockMoved() {
    AudioDevice& a = headlessState().audio;
    if (!a.open) return;
    const uint32_t now = headlessState().ticks;
    // The signed difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds. A move backwards comes out negative, and movedAt has then already taken the
    // new time.
    const auto moved = static_cast<int32_t>(now - a.movedAt);
    a.movedAt = now;
    if (moved <= 0) return;
    a.milliseconds += static_cast<uint32_t>(moved);
    // Worked out from the total time, so rounding never adds up: at 22050 Hz, twenty moves of 1
    // millisecond give 441 frames, not 20 times 22.
    const uint64_t due = a.milliseconds * a.format.rate / 1000;
    const uint64_t catchUp = uint64_t{audioCatchUpMilliseconds} * a.format.rate / 1000;
    if (due - a.rendered > catchUp) {
        // Skips ahead but keeps frame numbers in step with the clock. At 8000 Hz a first jump of
        // 15 seconds makes 120000 frames due; rendered becomes 40000 and the last 80000 are
        // filled.
        a.rendered = due - catchUp;
        a.recording.clear();
        a.recordingStart = a.rendered;
    }
    while (a.rendered < due) {
        // 2205 frames due are filled as four calls of 512 and one of 157.
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(due - a.rendered, a.format.bufferFrames));
        a.fill(a.context, a.scratch.data(), n);
        if (a.recording.size() / 2 + n > audioFramesKept) {
            const size_t dropped = audioFramesKept / 2;
            // Two samples make a frame, hence the factor; recordingStart moves by whole frames, so
            // it still numbers the first one kept.
            a.recording.erase(a.recording.begin(), a.recording.begin() + 2 * dropped);
            a.recordingStart += dropped;
        }
        a.recording.insert(a.recording.end(), a.scratch.begin(), a.scratch.begin() + 2 * n);
        a.rendered += n;
    }
}

bool audioIsOpen() { return headlessState().audio.open; }
AudioFormat audioFormat() { return headlessState().audio.open ? headlessState().audio.format : AudioFormat{}; }
uint64_t audioFramesRendered() { return headlessState().audio.rendered; }
const std::vector<int16_t>& audioRecording() { return headlessState().audio.recording; }
uint64_t audioRecordingStart() { return headlessState().audio.recordingStart; }

void clearAudioRecording() {
    AudioDevice& a = headlessState().audio;
    a.recording.clear();
    a.recordingStart = a.rendered;
}

}  // namespace headless

bool openAudio(uint32_t wantedRate, AudioFill fill, void* context, AudioFormat& obtained) {
    obtained = AudioFormat{};
    headless::AudioDevice& a = headless::headlessState().audio;
    // The injected failure is asked for last, so a call refused for another reason leaves it
    // pending.
    if (a.open || fill == nullptr || detail::failureInjected(Operation::OpenAudio)) return false;
    // Starts the frame count, the elapsed time and the recording afresh.
    a = headless::AudioDevice{};
    a.format.rate = std::clamp<uint32_t>(wantedRate, 8000, 192000);
    a.format.bufferFrames = headless::audioBufferFrames;
    a.scratch.assign(2 * size_t{a.format.bufferFrames}, 0);
    a.fill = fill;
    a.context = context;
    // Time before the opening must not count as sound due.
    a.movedAt = headless::headlessState().ticks;
    a.open = true;
    obtained = a.format;
    return true;
}

// Leaves the recording and the frame count in place, so both can still be read until the next
// opening.
void closeAudio() {
    headless::AudioDevice& a = headless::headlessState().audio;
    a.open = false;
    a.fill = nullptr;
    a.context = nullptr;
}

}  // namespace platform
