// Sprite: frame periods from rates, and the frame step that advances at most
// one frame per tick.
#include "graphics/scene/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "graphics/core/image_list.h"

namespace graphics {

namespace {

// One second of ticks times 256, so that dividing it by a rate in frames per
// second times 256 gives ticks per frame.
constexpr int32_t ticksPerSecondScaled = 65536;

// A rate too slow to divide by plays at the slowest one, a frame every 256
// seconds, rather than dividing by zero.
int32_t periodOf(int64_t scaledRate) {
    return static_cast<int32_t>(ticksPerSecondScaled / std::max<int64_t>(scaledRate, 1));
}

int64_t scaledRateOf(float rate) {
    // Out-of-range and not-a-number rates are pinned before the conversion,
    // which is only defined for values that fit.
    const double scaled = static_cast<double>(rate) * 256.0;
    if (!(scaled >= 1.0)) return 1;
    if (scaled >= ticksPerSecondScaled) return ticksPerSecondScaled;
    return static_cast<int64_t>(scaled);
}

}  // namespace

Sprite::Sprite(Stage* stage, const NodePosition& position, const ImageList* frames, const AnimSequence& sequence,
               bool playOnce)
    : ImageNode(stage, position, frames->imageAt(sequence.first), 0), frames(frames), sequence(sequence) {
    setAnimation(frames, sequence, playOnce);
}

void Sprite::tick(int32_t elapsed) {
    Node::tick(elapsed);
    // A long pause leaves a debt of ticks that later ticks pay off one frame at
    // a time; the count is kept from wrapping round however long the pause.
    countdown =
        static_cast<int32_t>(std::max<int64_t>(int64_t{countdown} - elapsed, std::numeric_limits<int32_t>::min() / 2));
    if (countdown > 0) return;

    ++current;
    // Indexes at or past stop end the run too, which a keepPhase change to a
    // shorter run can leave behind.
    const bool ended = current >= sequence.stop || frames->imageAt(current) == nullptr;
    if (ended) {
        if (spriteFlags & PlayOnce) {
            // The last frame stays on screen until the stage destroys the sprite.
            nodeFlags |= PendingDelete;
            return;
        }
        current = sequence.first;
    }
    if (const RasterImage* frame = frames->imageAt(current)) showImage(frame);
    countdown += period;
}

void Sprite::setVelocity(Fixed newVx, Fixed newVy, Fixed newVdepth) {
    Node::setVelocity(newVx, newVy, newVdepth);
    if (spriteFlags & SpeedLinked) updatePeriod();
}

void Sprite::stop() {
    Node::stop();
    if (spriteFlags & SpeedLinked) period = periodOf(baseRate);
}

void Sprite::resume() {
    Node::resume();
    if (spriteFlags & SpeedLinked) updatePeriod();
}

void Sprite::setAnimation(const ImageList* newFrames, const AnimSequence& newSequence, bool playOnce) {
    frames = newFrames;
    if (playOnce)
        spriteFlags |= PlayOnce;
    else
        spriteFlags &= static_cast<uint16_t>(~PlayOnce);
    setSequence(newSequence, false);
}

void Sprite::setSequence(const AnimSequence& newSequence, bool keepPhase) {
    const int32_t offset = keepPhase ? current - sequence.first : 0;
    sequence = newSequence;
    current = static_cast<int16_t>(sequence.first + offset);
    if (spriteFlags & SpeedLinked)
        updatePeriod();
    else
        period = periodOf(scaledRateOf(sequence.rate));
    if (!keepPhase) countdown = period;
}

void Sprite::setSpeedLinkedRate(int32_t newBaseRate, int32_t newRateFactor) {
    baseRate = newBaseRate;
    rateFactor = newRateFactor;
    spriteFlags |= SpeedLinked;
    updatePeriod();
}

void Sprite::updatePeriod() {
    int64_t rate = baseRate;
    if (nodeFlags & Moving) rate += (std::llabs(int64_t{vx}) * rateFactor) >> 8;
    period = periodOf(rate);
    countdown = std::min(countdown, period);
}

}  // namespace graphics
