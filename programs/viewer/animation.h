// An animation file made ready for lumora's window: the colours of all its
// frames moved into window entries 10-245, and when each frame of the endless
// loop is due. Frames are decoded as they are shown, so memory stays near one
// frame's however many the file holds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/anim/anim_codec.h"
#include "graphics/canvas/canvas.h"
#include "graphics/core/error_code.h"
#include "graphics/core/image_list.h"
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

    // Reads every frame of the file once, one at a time, and moves their
    // colours into the window's entries: exactly when the frames use at most
    // 236 indices (the first colour, shown where no frame has drawn, counted
    // among them), otherwise through the quantiser. The file stays open for
    // play. A file without frames is BadFormat; a frame that cannot be read
    // fails the load.
    graphics::ErrorCode load(const char* name);

    // The first frame's size, the window's.
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    int frameCount() const { return codec_ != nullptr ? codec_->frameCount : 0; }
    // The window's colour table: entries 10-245 are the animation's.
    const graphics::ColourTriple* colours() const { return colours_.colours; }

    // Milliseconds from the start of play to the moment frame n of the loop
    // (frame n modulo frameCount) is due, and the frame due at elapsed ms.
    int64_t frameStart(int64_t n) const;
    int64_t frameAt(int64_t elapsed) const;

    // Makes the canvas show frame n of the loop. FLIC frames are overlays, so
    // the picture is what all frames up to n % frameCount built over the first
    // colour; ASA frames are whole pictures, each drawn alone over the first
    // colour with its hot spot on the first frame's. Later in the same pass of
    // the loop only the frames since the one shown are drawn (straight after
    // frame n - 1, one frame); otherwise FLIC frames are decoded again from the
    // first. A frame that fails to read now leaves the picture as it was.
    void show(graphics::Canvas& canvas, int64_t n);
    int64_t shownFrame() const { return shown_; }

private:
    graphics::ErrorCode open(const char* name);
    graphics::ErrorCode countColours(int64_t (&counts)[256], std::vector<uint8_t>& samples);
    graphics::ErrorCode moveColours(const graphics::ColourTriple (&source)[256], const int64_t (&counts)[256],
                                    std::vector<uint8_t>& samples, bool truecolour);
    // The next frame of the file into frame_, in window entries; false when it
    // has no pixels to draw (a FLIC frame without picture) or cannot be read.
    bool readNext(graphics::RasterImage& frame);
    graphics::ErrorCode unpackedFor(const graphics::RasterInfo& frame, graphics::RasterInfo& out);
    void clear(graphics::Canvas& canvas) const;
    void draw(graphics::Canvas& canvas, const graphics::RasterImage& frame) const;
    void drawNext(graphics::Canvas& canvas);

    std::unique_ptr<graphics::AnimCodec> codec_;
    std::unique_ptr<uint8_t[]> buffer_;    // maxFrameSize bytes: the frame as stored
    std::unique_ptr<uint8_t[]> unpacked_;  // a packed or truecolour frame in window entries
    int32_t unpackedSize_ = 0;
    std::vector<uint8_t> hasPixels_;  // per frame: 0 for a FLIC frame without picture
    int64_t truecolourPixels_ = 0;    // in all truecolour frames together
    uint8_t table_[256] = {};         // file indices to window entries
    uint8_t overlayTable_[256] = {};  // the same, keeping 0 for transparent frames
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
