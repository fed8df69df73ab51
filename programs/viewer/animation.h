// An animation file made ready for lumora's window: every frame turned into
// window entries 10-245, the colours those entries show, and when each frame
// of the endless loop is due.
#pragma once

#include <cstdint>

#include "graphics/core/image_list.h"
#include "graphics/canvas/canvas.h"
#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"

namespace lumora {

// Whether the name is one the animation files take (ASA, FLC, FLI, CEL).
bool isAnimationName(const char* name);

class Animation {
public:
    Animation() = default;
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Reads every frame of the file and moves their colours into the window's
    // entries: exactly when the frames use at most 236 indices (the first
    // colour, shown where no frame has drawn, counted among them), otherwise
    // through the quantiser. A file without frames is BadFormat.
    graphics::ErrorCode load(const char* name);

    // The first frame's size, the window's.
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    int frameCount() const { return frames_ != nullptr ? frames_->capacity : 0; }
    // The window's colour table: entries 10-245 are the animation's.
    const graphics::ColourTriple* colours() const { return colours_.colours; }

    // Milliseconds from the start of play to the moment frame n of the loop
    // (frame n modulo frameCount) is due, and the frame due at elapsed ms.
    int64_t frameStart(int64_t n) const;
    int64_t frameAt(int64_t elapsed) const;

    // Makes the canvas show frame n of the loop. FLIC frames are overlays, so
    // the picture is what all frames up to n % frameCount built over the first
    // colour; ASA frames are whole pictures, each drawn alone over the first
    // colour with its hot spot on the first frame's. Straight after frame n - 1
    // only one frame is drawn.
    void show(graphics::Canvas& canvas, int64_t n);
    int64_t shownFrame() const { return shown_; }

private:
    graphics::ErrorCode readFrames(const char* name);
    graphics::ErrorCode moveColours(const graphics::ColourTriple (&source)[256]);
    void clear(graphics::Canvas& canvas) const;
    void draw(graphics::Canvas& canvas, int index) const;

    graphics::ImageList* frames_ = nullptr;
    graphics::Palette colours_;
    uint8_t background_ = 0;  // window entry of the first colour
    bool overlays_ = false;
    int16_t width_ = 0;
    int16_t height_ = 0;
    int16_t anchorX_ = 0;
    int16_t anchorY_ = 0;
    // Frame n is due n * units / unitsPerSecond seconds after the start.
    int64_t units_ = 1;
    int64_t unitsPerSecond_ = 70;
    int64_t shown_ = -1;
};

}  // namespace lumora
