// Loading an animation for the window and drawing its frames in turn.
#include "programs/viewer/animation.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "graphics/anim/anim_codec_table.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/core/run_decoder.h"
#include "graphics/colour/colour_packing.h"
#include "graphics/colour/quantiser.h"
#include "graphics/imagefiles/file_extension.h"

namespace lumora {
namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterImage;
using graphics::RasterInfo;

constexpr int firstFreeEntry = 10;
constexpr int freeEntryCount = 236;
constexpr int lastFreeEntry = firstFreeEntry + freeEntryCount - 1;

// Colours handed to the quantiser, at most this many from each kind of frame.
constexpr int64_t samplesPerKind = 8192;

bool isIndexed(const RasterInfo& frame) { return frame.format == PixelFormat::Indexed8; }

// A RunPacked8 frame as a new Indexed8 one (the reader has checked its packets).
ErrorCode unpack(RasterImage& frame) {
    RasterImage unpacked(RasterInfo(nullptr, PixelFormat::Indexed8, frame.transparent, frame.width, frame.height));
    if (unpacked.pixels == nullptr) return ErrorCode::OutOfMemory;
    unpacked.hotX = frame.hotX;
    unpacked.hotY = frame.hotY;
    graphics::RunDecoder decoder{frame.pixels, frame.width, 0};
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = unpacked.pixels + y * unpacked.pitch;
        // Rows the data does not reach stay 0.
        if (decoder.atEnd()) {
            std::fill(row, row + frame.width, uint8_t{0});
        } else {
            decoder.decodeRow(row);
        }
    }
    RasterInfo::freePixels(frame.pixels);
    frame = unpacked;
    return ErrorCode::Ok;
}

// The indices an 8-bit frame shows (0 is not shown in a transparent one), and
// how often, added to counts.
void countIndices(const RasterInfo& frame, int64_t (&counts)[256]) {
    int64_t own[256] = {};
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = frame.pixels + y * frame.pitch;
        for (int x = 0; x < frame.width; ++x) ++own[row[x]];
    }
    if (frame.transparent) own[0] = 0;
    for (int i = 0; i < 256; ++i) counts[i] += own[i];
}

void addSample(std::vector<uint8_t>& samples, ColourTriple c) {
    samples.push_back(c.blue);
    samples.push_back(c.green);
    samples.push_back(c.red);
}

ColourTriple truecolourAt(const RasterInfo& frame, int x, int y) {
    const uint8_t* row = frame.pixels + y * frame.pitch;
    if (frame.format == PixelFormat::Bgr24) return ColourTriple{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const auto v = static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
    const auto spread = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
    return ColourTriple{spread((v >> 10) & 31), spread((v >> 5) & 31), spread(v & 31)};
}

bool isClear(const RasterInfo& frame, int x, int y) {
    const uint8_t* pixel = frame.pixels + y * frame.pitch + x * (frame.format == PixelFormat::Bgr24 ? 3 : 2);
    return pixel[0] == 0 && pixel[1] == 0 && (frame.format != PixelFormat::Bgr24 || pixel[2] == 0);
}

// The truecolour frame's pixels mapped onto the window's entries with error
// diffusion; pixels a transparent frame does not draw stay 0.
ErrorCode ditherFrame(RasterImage& frame, const graphics::Palette& colours) {
    RasterImage indexed(RasterInfo(nullptr, PixelFormat::Indexed8, frame.transparent, frame.width, frame.height));
    if (indexed.pixels == nullptr) return ErrorCode::OutOfMemory;
    indexed.hotX = frame.hotX;
    indexed.hotY = frame.hotY;
    const ErrorCode result = graphics::ditherToPalette(frame, colours, firstFreeEntry, freeEntryCount, indexed);
    if (result != ErrorCode::Ok) {
        RasterInfo::freePixels(indexed.pixels);
        return result;
    }
    if (frame.transparent) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (isClear(frame, x, y)) indexed.pixels[y * indexed.pitch + x] = 0;
            }
        }
    }
    RasterInfo::freePixels(frame.pixels);
    frame = indexed;
    return ErrorCode::Ok;
}

}  // namespace

bool isAnimationName(const char* name) {
    return name != nullptr && graphics::findAnimCodec(graphics::fileExtensionCode(name)) != nullptr;
}

Animation::~Animation() { delete frames_; }

ErrorCode Animation::load(const char* name) {
    delete frames_;
    frames_ = nullptr;
    shown_ = -1;
    ErrorCode result = readFrames(name);
    if (result != ErrorCode::Ok) {
        delete frames_;
        frames_ = nullptr;
    }
    return result;
}

ErrorCode Animation::readFrames(const char* name) {
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(name, true, result));
    if (codec == nullptr) return result;
    if (codec->frameCount < 1) return ErrorCode::BadFormat;
    frames_ = new (std::nothrow) graphics::ImageList(codec->frameCount);
    if (frames_ == nullptr || frames_->capacity != codec->frameCount) return ErrorCode::OutOfMemory;
    result = graphics::readAllFrames(*codec, *frames_);
    if (result != ErrorCode::Ok) return result;

    // The palette goes with the codec: its colours are kept, the frames' pointers dropped.
    ColourTriple source[256];
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<uint8_t>(i);
        source[i] = codec->palette != nullptr ? codec->palette->colours[i] : ColourTriple{level, level, level};
    }
    for (int i = 0; i < frames_->capacity; ++i) frames_->imageAt(i)->palette = nullptr;

    // Times below a millisecond a frame, 0 among them ("as fast as it goes"),
    // play at 70 frames a second, the finest step FLI files give.
    if (const auto* flic = dynamic_cast<const graphics::FlicCodec*>(codec.get())) {
        overlays_ = true;
        units_ = flic->speed;
        unitsPerSecond_ = flic->speedUnitsPerSecond;
    } else {
        overlays_ = false;
        units_ = codec->frameTime;
        unitsPerSecond_ = 256;
    }
    if (units_ * 1000 < unitsPerSecond_) {
        units_ = 1;
        unitsPerSecond_ = 70;
    }

    const RasterImage& first = *frames_->imageAt(0);
    width_ = first.width;
    height_ = first.height;
    anchorX_ = first.hotX;
    anchorY_ = first.hotY;
    for (int i = 0; i < frames_->capacity; ++i) {
        RasterImage& frame = *frames_->imageAt(i);
        if (frame.format == PixelFormat::RunPacked8) {
            result = unpack(frame);
            if (result != ErrorCode::Ok) return result;
        }
    }
    return moveColours(source);
}

ErrorCode Animation::moveColours(const ColourTriple (&source)[256]) {
    // The first colour is shown wherever no frame has drawn, so it counts as used.
    int64_t counts[256] = {};
    counts[0] = 1;
    bool truecolour = false;
    for (int i = 0; i < frames_->capacity; ++i) {
        const RasterImage& frame = *frames_->imageAt(i);
        if (isIndexed(frame)) {
            countIndices(frame, counts);
        } else {
            truecolour = true;
        }
    }
    bool used[256];
    for (int i = 0; i < 256; ++i) used[i] = counts[i] > 0;

    uint8_t table[256];
    const bool exact = !truecolour && graphics::packingTable(used, firstFreeEntry, freeEntryCount, table);
    if (exact) {
        for (int i = 0; i < 256; ++i) {
            if (used[i]) colours_.colours[table[i]] = source[i];
        }
    } else {
        // Colours for the quantiser: each used index in proportion to its
        // pixels (at least once), and an even spread of truecolour pixels.
        std::vector<uint8_t> samples;
        int64_t indexedTotal = 0;
        for (int64_t c : counts) indexedTotal += c;
        for (int i = 0; i < 256; ++i) {
            if (!used[i]) continue;
            const int64_t share = std::max<int64_t>(1, counts[i] * samplesPerKind / std::max<int64_t>(1, indexedTotal));
            for (int64_t k = 0; k < share; ++k) addSample(samples, source[i]);
        }
        int64_t truecolourTotal = 0;
        for (int i = 0; i < frames_->capacity; ++i) {
            const RasterImage& frame = *frames_->imageAt(i);
            if (!isIndexed(frame)) truecolourTotal += int64_t{frame.width} * frame.height;
        }
        const int64_t step = std::max<int64_t>(1, truecolourTotal / samplesPerKind);
        int64_t position = 0;
        for (int i = 0; i < frames_->capacity; ++i) {
            const RasterImage& frame = *frames_->imageAt(i);
            if (isIndexed(frame)) continue;
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    if (position++ % step == 0) addSample(samples, truecolourAt(frame, x, y));
                }
            }
        }
        const auto sampleCount = static_cast<int16_t>(samples.size() / 3);
        RasterInfo picked;
        const ErrorCode quantised = graphics::quantiseToIndexed8(
            RasterInfo(samples.data(), PixelFormat::Bgr24, 0, 1, sampleCount), picked, firstFreeEntry,
            freeEntryCount);
        if (quantised != ErrorCode::Ok) return quantised;
        colours_.setColours(picked.palette->colours, 0, 256);
        releasePicture(picked);
        for (int i = 0; i < 256; ++i) table[i] = colours_.nearestColour(source[i], firstFreeEntry, lastFreeEntry);
    }

    // Every frame now speaks in window entries; 0 stays the transparent value.
    uint8_t overlayTable[256];
    std::copy(std::begin(table), std::end(table), std::begin(overlayTable));
    overlayTable[0] = 0;
    for (int i = 0; i < frames_->capacity; ++i) {
        RasterImage& frame = *frames_->imageAt(i);
        if (isIndexed(frame)) {
            graphics::remapIndexedPixels(frame, frame.transparent ? overlayTable : table);
        } else {
            const ErrorCode dithered = ditherFrame(frame, colours_);
            if (dithered != ErrorCode::Ok) return dithered;
        }
    }
    background_ = table[0];
    return ErrorCode::Ok;
}

// A frame is due at the first millisecond that is not before its exact time.
int64_t Animation::frameStart(int64_t n) const {
    return (n * units_ * 1000 + unitsPerSecond_ - 1) / unitsPerSecond_;
}

int64_t Animation::frameAt(int64_t elapsed) const { return elapsed * unitsPerSecond_ / (units_ * 1000); }

void Animation::clear(graphics::Canvas& canvas) const {
    canvas.setColorIndex(background_);
    canvas.fillRectClipped(graphics::Rect{0, 0, width_, height_});
}

void Animation::draw(graphics::Canvas& canvas, int index) const {
    const RasterImage& frame = *frames_->imageAt(index);
    canvas.drawImageClipped(frame, anchorX_ - frame.hotX, anchorY_ - frame.hotY);
}

void Animation::show(graphics::Canvas& canvas, int64_t n) {
    if (frames_ == nullptr) return;
    const int count = frames_->capacity;
    const int index = static_cast<int>(n % count);
    if (!overlays_) {
        clear(canvas);
        draw(canvas, index);
    } else if (n == shown_ + 1 && index != 0) {
        draw(canvas, index);
    } else {
        clear(canvas);
        for (int i = 0; i <= index; ++i) draw(canvas, i);
    }
    shown_ = n;
}

}  // namespace lumora
