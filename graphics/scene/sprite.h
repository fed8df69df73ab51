// Sprite: an image node that plays a run of frames of an image list over time,
// at a fixed rate or at one that grows with its horizontal speed, looping or once.
#pragma once

#include <cstdint>

#include "graphics/scene/image_node.h"

namespace graphics {

class ImageList;

// A run of frames: first to stop - 1, at rate frames per second. Programs keep
// these in tables and pass them by pointer.
struct AnimSequence {
    int16_t first = 0;
    int16_t stop = 0;
    float rate = 0.0f;
};
static_assert(sizeof(AnimSequence) == 8, "runs are kept in tables of 8-byte records");

class Sprite : public ImageNode {
public:
    // Bits of spriteFlags.
    enum SpriteFlag : uint16_t {
        PlayOnce = 1,     // the end of the run marks the sprite for deletion instead of looping
        SpeedLinked = 2,  // the rate follows the horizontal speed
    };

    // Shows frame sequence.first of frames, which must exist; the list must
    // outlive the sprite. Starts a full period before the next frame.
    Sprite(Stage* stage, const NodePosition& position, const ImageList* frames, const AnimSequence& sequence,
           bool playOnce);

    void tick(int32_t elapsed) override;
    void setVelocity(Fixed vx, Fixed vy, Fixed vdepth) override;
    // A speed-linked sprite falls back to its rate at rest, leaving the running
    // countdown as it is.
    void stop() override;
    void resume() override;

    // Plays another run, of another list, from its first frame.
    void setAnimation(const ImageList* newFrames, const AnimSequence& newSequence, bool playOnce);
    // The image shown stays until the next frame step. With keepPhase the
    // sprite keeps its place in the run and its countdown, so it can change to
    // another run of the same length (another view of the same motion) without
    // restarting it; without, it starts the new run a full period from now.
    void setSequence(const AnimSequence& newSequence, bool keepPhase);
    // Rates in frames per second times 256: baseRate at rest, plus
    // (|vx| * rateFactor) >> 8 while moving.
    void setSpeedLinkedRate(int32_t newBaseRate, int32_t newRateFactor);
    // Recomputes the speed-linked period; a running countdown longer than the
    // new period is cut down to it.
    void updatePeriod();

    const ImageList* frames;
    AnimSequence sequence;
    int32_t period = 0;     // ticks (1/256 s) per frame
    int32_t countdown = 0;  // ticks left until the next frame
    int32_t baseRate = 0;
    int32_t rateFactor = 0;
    int16_t current = 0;  // index of the frame shown
    uint16_t spriteFlags = 0;
};

}  // namespace graphics
