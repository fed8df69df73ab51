// Loading an animation for the window and drawing its frames in turn, each
// decoded from the file when it is due.
#include "programs/viewer/animation.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "graphics/anim/anim_codec.h"
#include "graphics/anim/anim_codec_table.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/animation_limit.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/colour/colour_packing.h"
#include "graphics/colour/quantiser.h"
#include "graphics/core/run_decoder.h"
#include "graphics/imagefiles/file_extension.h"

namespace lumora {
namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterImage;
using graphics::RasterInfo;

// Turns the frames of an animation file into 8-bit pictures that share one palette in entries 10
// to 245, and draws them by time. Loading runs in two steps: readFrames copies the colours out of
// the codec, settles timing and anchor and unpacks run-length frames; moveColours then chooses the
// palette and rewrites the pixels to match. Showing works from the stored frames alone. The number
// of the frame last shown is kept between calls, so consecutive overlays can build up on the same
// canvas.
constexpr int firstFreeEntry = 10;
constexpr int freeEntryCount = 236;
constexpr int lastFreeEntry = firstFreeEntry + freeEntryCount - 1;

// Colours handed to the quantiser, at most this many from each kind of frame.
constexpr int64_t samplesPerKind = 8192;

bool isIndexed(const RasterInfo& frame) {
    return frame.format == PixelFormat::Indexed8 || frame.format == PixelFormat::RunPacked8;
}

// A RunPacked8 frame (its packets checked by the reader) unpacked into target,
// an Indexed8 raster of its size; rows the data do not reach are 0.
void unpack(const RasterImage& frame, RasterInfo& target) {
    graphics::RunDecoder decoder{frame.pixels, frame.width, 0};
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = target.pixels + y * target.pitch;
        if (decoder.atEnd()) {
            std::fill(row, row + frame.width, uint8_t{0});
        } else {
            decoder.decodeRow(row);
        }
    }
}

// The indices an 8-bit frame shows (0 is not shown in a transparent one), and
// how often, added to counts.
void countIndices(const RasterInfo& frame, int64_t (&counts)[256]) {
    // Tallied apart from counts, so that dropping a transparent frame's index 0 does not wipe out
    // the zeros that opaque frames have added.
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

// The 16-bit form is stored low byte first, with five bits each for red, green and blue from the
// top down. Each is widened by repeating its high bits, so the range ends stay exact: 31 gives 248
// | 7 = 255, and 16 gives 128 | 4 = 132.
ColourTriple truecolourAt(const RasterInfo& frame, int x, int y) {
    const uint8_t* row = frame.pixels + y * frame.pitch;
    if (frame.format == PixelFormat::Bgr24) return ColourTriple{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const auto v = static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
    const auto spread = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
    return ColourTriple{spread((v >> 10) & 31), spread((v >> 5) & 31), spread(v & 31)};
}

// Tests the stored bytes, not the decoded colour: a 16-bit pixel with only its top bit set decodes
// to black but is not clear.
bool isClear(const RasterInfo& frame, int x, int y) {
    const uint8_t* pixel = frame.pixels + y * frame.pitch + x * (frame.format == PixelFormat::Bgr24 ? 3 : 2);
    return pixel[0] == 0 && pixel[1] == 0 && (frame.format != PixelFormat::Bgr24 || pixel[2] == 0);
}

}  // namespace

// Judges by the extension alone; the file is not opened. A null name answers false.
bool isAnimationName(const char* name) {
    return name != nullptr && graphics::findAnimCodec(graphics::fileExtensionCode(name)) != nullptr;
}

Animation::~Animation() = default;

ErrorCode Animation::load(const char* name) {
    shown_ = -1;
    ErrorCode result = open(name);
    if (result == ErrorCode::Ok) {
        int64_t counts[256] = {};
        std::vector<uint8_t> samples;
        result = countColours(counts, samples);
        if (result == ErrorCode::Ok) {
            ColourTriple source[256];
            for (int i = 0; i < 256; ++i) {
                const auto level = static_cast<uint8_t>(i);
                source[i] =
                    codec_->palette != nullptr ? codec_->palette->colours[i] : ColourTriple{level, level, level};
            }
            result = moveColours(source, counts, samples, truecolourPixels_ > 0);
        }
    }
    if (result != ErrorCode::Ok) {
        codec_.reset();
        buffer_.reset();
        unpacked_.reset();
        unpackedSize_ = 0;
        hasPixels_.clear();
        return result;
    }
    codec_->rewindFrames();
    return ErrorCode::Ok;
}

// Opens the file and goes over its frames' headers once: the first frame's
// size and hot spot, which frames have pixels, and how many truecolour pixels
// all frames hold.
ErrorCode Animation::open(const char* name) {
    ErrorCode result = ErrorCode::Ok;
    codec_.reset(graphics::openAnimation(name, true, result));
    if (codec_ == nullptr) return result;
    if (codec_->frameCount < 1) return ErrorCode::BadFormat;
    auto* flic = dynamic_cast<const graphics::FlicCodec*>(codec_.get());
    // Times below a millisecond a frame, 0 among them ("as fast as it goes"),
    // play at 70 frames a second, the finest step FLI files give.
    if (flic != nullptr) {
        overlays_ = true;
        units_ = flic->speed;
        unitsPerSecond_ = flic->speedUnitsPerSecond;
    } else {
        overlays_ = false;
        units_ = codec_->frameTime;
        unitsPerSecond_ = 256;
    }
    if (units_ * 1000 < unitsPerSecond_) {
        units_ = 1;
        unitsPerSecond_ = 70;
    }

    hasPixels_.assign(static_cast<size_t>(codec_->frameCount), 1);
    truecolourPixels_ = 0;
    for (int i = 0; i < codec_->frameCount; ++i) {
        RasterImage frame;
        result = codec_->skipFrame(frame);
        if (result != ErrorCode::Ok) return result;
        if (i == 0) {
            width_ = frame.width;
            height_ = frame.height;
            anchorX_ = frame.hotX;
            anchorY_ = frame.hotY;
        }
        if (flic != nullptr && flic->pictureChunks == 0) hasPixels_[static_cast<size_t>(i)] = 0;
        if (!isIndexed(frame)) truecolourPixels_ += int64_t{frame.width} * frame.height;
    }
    buffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(codec_->maxFrameSize)]);
    return buffer_ != nullptr ? ErrorCode::Ok : ErrorCode::OutOfMemory;
}

// Every frame with pixels decoded in turn: the indices 8-bit frames show, and
// an even spread of the truecolour frames' pixels (appended to samples).
ErrorCode Animation::countColours(int64_t (&counts)[256], std::vector<uint8_t>& samples) {
    // The first colour is shown wherever no frame has drawn, so it counts as used.
    counts[0] = 1;
    const int64_t step = std::max<int64_t>(1, truecolourPixels_ / samplesPerKind);
    int64_t position = 0;
    codec_->rewindFrames();
    for (int i = 0; i < codec_->frameCount; ++i) {
        RasterImage frame;
        if (hasPixels_[static_cast<size_t>(i)] == 0) {
            const ErrorCode skipped = codec_->skipFrame(frame);
            if (skipped != ErrorCode::Ok) return skipped;
            continue;
        }
        const ErrorCode read = codec_->readFrameImage(frame, buffer_.get());
        if (read != ErrorCode::Ok) return read;
        if (frame.format == PixelFormat::RunPacked8) {
            RasterInfo indexed;
            const ErrorCode made = unpackedFor(frame, indexed);
            if (made != ErrorCode::Ok) return made;
            unpack(frame, indexed);
            countIndices(indexed, counts);
        } else if (isIndexed(frame)) {
            countIndices(frame, counts);
        } else {
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    if (position++ % step == 0) addSample(samples, truecolourAt(frame, x, y));
                }
            }
        }
    }
    return ErrorCode::Ok;
}

// An Indexed8 raster of the frame's size over unpacked_, grown when too small.
ErrorCode Animation::unpackedFor(const RasterInfo& frame, RasterInfo& out) {
    RasterInfo indexed(PixelFormat::Indexed8, frame.width, frame.height);
    if (indexed.size > unpackedSize_) {
        unpacked_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(indexed.size)]);
        unpackedSize_ = unpacked_ != nullptr ? indexed.size : 0;
        if (unpacked_ == nullptr) return ErrorCode::OutOfMemory;
    }
    indexed.pixels = unpacked_.get();
    indexed.transparent = frame.transparent;
    out = indexed;
    return ErrorCode::Ok;
}

ErrorCode Animation::moveColours(const ColourTriple (&source)[256], const int64_t (&counts)[256],
                                 std::vector<uint8_t>& truecolourSamples, bool truecolour) {
    bool used[256];
    for (int i = 0; i < 256; ++i) used[i] = counts[i] > 0;

    uint8_t(&table)[256] = table_;
    const bool exact = !truecolour && graphics::packingTable(used, firstFreeEntry, freeEntryCount, table);
    if (exact) {
        for (int i = 0; i < 256; ++i) {
            if (used[i]) colours_.colours[table[i]] = source[i];
        }
    } else {
        // Colours for the quantiser: each used index in proportion to its
        // pixels (at least once), then the spread of truecolour pixels.
        std::vector<uint8_t> samples;
        int64_t indexedTotal = 0;
        for (int64_t c : counts) indexedTotal += c;
        for (int i = 0; i < 256; ++i) {
            if (!used[i]) continue;
            const int64_t share = std::max<int64_t>(1, counts[i] * samplesPerKind / std::max<int64_t>(1, indexedTotal));
            for (int64_t k = 0; k < share; ++k) addSample(samples, source[i]);
        }
        samples.insert(samples.end(), truecolourSamples.begin(), truecolourSamples.end());
        const auto sampleCount = static_cast<int16_t>(samples.size() / 3);
        RasterInfo picked;
        const ErrorCode quantised = graphics::quantiseToIndexed8(
            RasterInfo(samples.data(), PixelFormat::Bgr24, 0, 1, sampleCount), picked, firstFreeEntry, freeEntryCount);
        if (quantised != ErrorCode::Ok) return quantised;
        colours_.setColours(picked.palette->colours, 0, 256);
        releasePicture(picked);
        for (int i = 0; i < 256; ++i) table[i] = colours_.nearestColour(source[i], firstFreeEntry, lastFreeEntry);
    }

    // Frames are shown in window entries; 0 stays the transparent value.
    std::copy(std::begin(table_), std::end(table_), std::begin(overlayTable_));
    overlayTable_[0] = 0;
    background_ = table[0];
    return ErrorCode::Ok;
}

bool Animation::readNext(RasterImage& shown) {
    const auto index = static_cast<size_t>(codec_->frameIndex);
    RasterImage frame;
    if (index >= hasPixels_.size() || hasPixels_[index] == 0) {
        codec_->skipFrame(frame);
        return false;
    }
    if (codec_->readFrameImage(frame, buffer_.get()) != ErrorCode::Ok) return false;
    frame.palette = nullptr;
    if (frame.format == PixelFormat::Indexed8) {
        graphics::remapIndexedPixels(frame, frame.transparent ? overlayTable_ : table_);
        shown = frame;
        return true;
    }
    RasterInfo indexed;
    if (unpackedFor(frame, indexed) != ErrorCode::Ok) return false;
    if (frame.format == PixelFormat::RunPacked8) {
        unpack(frame, indexed);
        graphics::remapIndexedPixels(indexed, frame.transparent ? overlayTable_ : table_);
    } else {
        // Truecolour pixels are diffused onto the window's entries; those a
        // transparent frame does not draw stay 0.
        if (graphics::ditherToPalette(frame, colours_, firstFreeEntry, freeEntryCount, indexed) != ErrorCode::Ok) {
            return false;
        }
        if (frame.transparent) {
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    if (isClear(frame, x, y)) indexed.pixels[y * indexed.pitch + x] = 0;
                }
            }
        }
    }
    RasterImage result(indexed);
    result.hotX = frame.hotX;
    result.hotY = frame.hotY;
    shown = result;
    return true;
}

// A frame is due at the first millisecond that is not before its exact time.
int64_t Animation::frameStart(int64_t n) const { return (n * units_ * 1000 + unitsPerSecond_ - 1) / unitsPerSecond_; }

int64_t Animation::frameAt(int64_t elapsed) const { return elapsed * unitsPerSecond_ / (units_ * 1000); }

void Animation::clear(graphics::Canvas& canvas) const {
    canvas.setColorIndex(background_);
    canvas.fillRectClipped(graphics::Rect{0, 0, width_, height_});
}

void Animation::draw(graphics::Canvas& canvas, const RasterImage& frame) const {
    canvas.drawImageClipped(frame, anchorX_ - frame.hotX, anchorY_ - frame.hotY);
}

void Animation::drawNext(graphics::Canvas& canvas) {
    RasterImage frame;
    if (readNext(frame)) draw(canvas, frame);
}

void Animation::show(graphics::Canvas& canvas, int64_t n) {
    if (codec_ == nullptr) return;
    const int count = codec_->frameCount;
    const int index = static_cast<int>(n % count);
    if (!overlays_) {
        // Whole pictures: straight to the frame, from the first when it lies behind.
        if (codec_->frameIndex > index) codec_->rewindFrames();
        RasterImage skipped;
        while (codec_->frameIndex < index && codec_->skipFrame(skipped) == ErrorCode::Ok) {
        }
        clear(canvas);
        if (codec_->frameIndex == index) drawNext(canvas);
    } else {
        // Overlays build on the picture so far: later in the same pass only
        // the frames since the one shown are added.
        const int shownIndex = shown_ >= 0 ? static_cast<int>(shown_ % count) : -1;
        const bool onward =
            shown_ >= 0 && n > shown_ && n - shown_ == index - shownIndex && codec_->frameIndex == shownIndex + 1;
        if (!onward) {
            clear(canvas);
            codec_->rewindFrames();
        }
        while (codec_->frameIndex <= index) {
            const int before = codec_->frameIndex;
            drawNext(canvas);
            if (codec_->frameIndex == before) break;  // a frame that cannot be read stops the pass
        }
    }
    shown_ = n;
}

}  // namespace lumora
