// Counting, checking and composing the frames of a GIF file.
#include "graphics/imagefiles/gif_frames.h"

#include <cstring>

#include "graphics/core/failure_reason.h"
#include "graphics/core/picture_size.h"

namespace graphics {
namespace {

// Goes through the file twice: open reads the image headers and skips their data to settle count,
// size and format, then rewinds, and next decodes and composes one image per call. The stream
// position, the composer's screen and the pending disposal carry over from one next to the
// following one, so frames come in file order and going back means rewind. Pixel counts are held
// in 64 bits so that products of sizes and frame count can be compared with the limit, where 0
// means no limit.
bool tooLarge(int64_t pixels) {
    const int64_t limit = largestPicture();
    return limit != 0 && pixels > limit;
}

}  // namespace

GifFrames::~GifFrames() { RasterInfo::freePixels(indices_); }

ErrorCode GifFrames::open(bool firstOnly) {
    const ErrorCode screenRead = stream_.readScreen(screen_);
    if (screenRead != ErrorCode::Ok) return screenRead;
    // Just behind the screen's data; rewind seeks back to this place.
    firstImageOffset_ = stream_.reader().position();

    ColourTriple first[256];
    ColourTriple theseColours[256];
    bool sameColours = true;
    bool sameTransparency = true;
    int32_t width = screen_.width;
    int32_t height = screen_.height;
    for (;;) {
        GifImage image;
        bool found = false;
        const ErrorCode header = stream_.nextImage(image, found);
        if (header != ErrorCode::Ok) return header;
        if (!found) break;
        if (tooLarge(int64_t{image.width} * image.height)) {
            return failWith(ErrorCode::LimitExceeded, "GIF frame %d of %d x %d pixels is over the size limit",
                            static_cast<int>(frameCount) + 1, image.width, image.height);
        }
        // Tested before counting: image 32767 is accepted and the next one fails.
        if (frameCount == gifMostFrames) {
            return failWith(ErrorCode::LimitExceeded, "GIF has more than %d frames", static_cast<int>(gifMostFrames));
        }
        if (frameCount == 0) {
            gifImageColours(screen_, image, first);
            transparent_ = image.transparentIndex;
            firstHasTransparency_ = image.transparentIndex >= 0;
            firstZero_ = first[0];
            firstDelay = image.delay;
            // A screen 100 wide with a first image at left 10 and 120 wide grows to 130. Later
            // images do not widen it; the composer clips them.
            if (image.left + image.width > width) width = image.left + image.width;
            if (image.top + image.height > height) height = image.top + image.height;
        } else {
            gifImageColours(screen_, image, theseColours);
            // Compares the full 256 entries, so a difference in a colour that no pixel uses also
            // leads to Bgr24.
            if (std::memcmp(first, theseColours, sizeof first) != 0) sameColours = false;
            if (image.transparentIndex != transparent_) sameTransparency = false;
        }
        ++frameCount;
        const ErrorCode skipped = stream_.skipImageData();
        if (skipped != ErrorCode::Ok) return skipped;
        if (firstOnly) break;
    }
    if (frameCount == 0) return failWith(ErrorCode::BadFormat, "GIF file holds no image");

    // One shared table can serve the frames only if colours and transparent index agree
    // throughout. After a single image both flags still hold, so firstOnly gives Indexed8.
    format = sameColours && sameTransparency ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    const ErrorCode described = describePicture(format, width, height, 0, size);
    if (described != ErrorCode::Ok) return described;
    if (tooLarge(int64_t{width} * height * frameCount)) {
        return failWith(ErrorCode::LimitExceeded, "GIF of %d frames of %d x %d pixels is over the size limit",
                        static_cast<int>(frameCount), static_cast<int>(width), static_cast<int>(height));
    }
    if (format == PixelFormat::Indexed8) {
        std::memcpy(colours, first, sizeof colours);
        // Pixels with the transparent index keep it, so its table entry is made black instead.
        if (transparent_ >= 0) colours[transparent_] = ColourTriple{};
    }
    return rewind();
}

ErrorCode GifFrames::startScreen() {
    const ErrorCode started = composer_.start(size);
    if (started != ErrorCode::Ok) return started;
    // Where no image has been, the screen shows the transparent index (laid
    // over black) or else colour 0, as other readers show it.
    composer_.clear(transparent_ >= 0 ? static_cast<uint8_t>(transparent_) : 0,
                    firstHasTransparency_ ? ColourTriple{} : firstZero_);
    return ErrorCode::Ok;
}

// Starts over with a fresh screen, so the last image's disposal is dropped rather than applied to
// it. The pixels of a frame handed out earlier are freed by this.
ErrorCode GifFrames::rewind() {
    if (!stream_.reader().seek(firstImageOffset_)) return ErrorCode::ReadError;
    nextFrame_ = 0;
    disposalDue_ = false;
    return startScreen();
}

ErrorCode GifFrames::next(const RasterInfo*& frame, uint16_t& delay) {
    frame = nullptr;
    if (nextFrame_ >= frameCount) return ErrorCode::LimitExceeded;
    GifImage image;
    bool found = false;
    const ErrorCode header = stream_.nextImage(image, found);
    if (header != ErrorCode::Ok) return header;
    // open counted this image, so not finding it now is treated as a read failure.
    if (!found) return ErrorCode::ReadError;

    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // allocPixels takes a 32-bit signed size, so a larger count must be refused before the cast
    // below.
    if (count > INT32_MAX) return ErrorCode::LimitExceeded;
    if (count > indicesCapacity_) {
        RasterInfo::freePixels(indices_);
        // Set to 0 before allocating, so that after a failure the capacity does not claim room
        // that the null buffer lacks.
        indicesCapacity_ = 0;
        indices_ = RasterInfo::allocPixels(static_cast<int32_t>(count));
        if (indices_ == nullptr) return ErrorCode::OutOfMemory;
        indicesCapacity_ = count;
    }
    size_t written = 0;
    const ErrorCode decoded = stream_.readImageData(image, indices_, written);
    if (decoded != ErrorCode::Ok) return decoded;

    ColourTriple imageColours[256];
    // The previous image is disposed of only now because its caller was given the composer's own
    // screen; doing it right after painting would have changed that frame.
    if (disposalDue_) {
        // The background is the colour of the table the disposed image had.
        gifImageColours(screen_, previous_, imageColours);
        const bool clearToBlack = firstHasTransparency_ || previous_.transparentIndex >= 0;
        const ColourTriple background = clearToBlack ? ColourTriple{} : imageColours[screen_.background];
        // Both an index and a colour are passed: the composer uses the index on an Indexed8 screen
        // and the colour on a Bgr24 one.
        composer_.dispose(previous_, transparent_ >= 0 ? static_cast<uint8_t>(transparent_) : screen_.background,
                          background);
    }
    gifImageColours(screen_, image, imageColours);
    // Must come after the previous disposal and before paint, so the copy holds the screen this
    // image is laid on.
    if (image.disposal == GifDisposal::Previous) {
        const ErrorCode kept = composer_.keep();
        if (kept != ErrorCode::Ok) return kept;
    }
    composer_.paint(image, indices_, written, imageColours);
    // Remembered for the next call, which needs this image's rectangle, disposal and colours.
    previous_ = image;
    disposalDue_ = true;
    ++nextFrame_;
    delay = image.delay;
    frame = &composer_.screen();
    return ErrorCode::Ok;
}

}  // namespace graphics
