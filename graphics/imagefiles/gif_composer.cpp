// Composing GIF images onto their screen.
#include "graphics/imagefiles/gif_composer.h"

#include <cstring>

namespace graphics {
namespace {

// Keeps one screen buffer and draws GIF images into it, with a second buffer for restoring what an
// image covered. The calls for one image run in the order keep (for disposal Previous), paint,
// then dispose once the frame has been used; start and clear come before the first image. Both
// drawing and disposal work on the image's rectangle cut to the screen, which Clip holds. The
// screen's format decides whether indices are stored as they are or turned into blue, green, red
// bytes.
struct Clip {
    int32_t left, top, right, bottom;  // right and bottom exclusive
    bool empty() const { return left >= right || top >= bottom; }
};

// Cuts the right and bottom edges and takes left and top as they are. On a screen 100 wide, an
// image at left 90 and 20 wide ends at 100; one at left 120 gets right 100, which empty() reports.
Clip clipToScreen(const GifImage& image, const RasterInfo& screen) {
    Clip c{image.left, image.top, image.left + image.width, image.top + image.height};
    if (c.right > screen.width) c.right = screen.width;
    if (c.bottom > screen.height) c.bottom = screen.height;
    return c;
}

}  // namespace

GifComposer::~GifComposer() {
    RasterInfo::freePixels(screen_.pixels);
    RasterInfo::freePixels(kept_);
}

// Drops the former screen and the kept copy, so pointers to the old pixels end here. The new
// pixels are zeroed, which clear relies on.
ErrorCode GifComposer::start(const RasterInfo& size) {
    RasterInfo::freePixels(screen_.pixels);
    RasterInfo::freePixels(kept_);
    kept_ = nullptr;
    screen_ = size;
    screen_.pixels = RasterInfo::allocClearedPixels(size.size);
    return screen_.pixels != nullptr ? ErrorCode::Ok : ErrorCode::OutOfMemory;
}

void GifComposer::clear(uint8_t index, ColourTriple colour) {
    if (screen_.format == PixelFormat::Indexed8) {
        // Index 0 needs no work on a screen fresh from start, whose bytes are already zero.
        if (index != 0) std::memset(screen_.pixels, index, static_cast<size_t>(screen_.size));
        return;
    }
    for (int32_t y = 0; y < screen_.height; ++y) {
        uint8_t* p = screen_.pixels + static_cast<ptrdiff_t>(y) * screen_.pitch;
        for (int32_t x = 0; x < screen_.width; ++x, p += 3) {
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    }
}

void GifComposer::paint(const GifImage& image, const uint8_t* indices, size_t written, const ColourTriple* colours) {
    const Clip c = clipToScreen(image, screen_);
    if (c.empty() || image.width == 0) return;
    const auto rowBytes = static_cast<size_t>(image.width);
    // With 25 indices for an image 10 wide, this is 2; the loop's <= then also visits row 2, which
    // has 5 indices. If written ends exactly on a row, the extra row has none and draws nothing.
    const auto fullRows = static_cast<int32_t>(written / rowBytes);
    const int transparent = image.transparentIndex;
    const bool indexed = screen_.format == PixelFormat::Indexed8;
    for (int32_t fileRow = 0; fileRow <= fullRows && fileRow < image.height; ++fileRow) {
        const int32_t y = image.top + gifRowOf(image, fileRow);
        // Rows of an interlaced image do not arrive from top to bottom, so a row below the screen
        // must not end the loop.
        if (y >= c.bottom) continue;
        // The last row may be only partly decoded.
        const size_t rowStart = static_cast<size_t>(fileRow) * rowBytes;
        const size_t rowHave = written - rowStart < rowBytes ? written - rowStart : rowBytes;
        const int32_t right =
            c.left + static_cast<int32_t>(rowHave) < c.right ? c.left + static_cast<int32_t>(rowHave) : c.right;
        const uint8_t* source = indices + rowStart;
        uint8_t* target = screen_.pixels + static_cast<ptrdiff_t>(y) * screen_.pitch;
        // Without a transparent index (negative), indexed rows can be copied whole.
        if (indexed && transparent < 0) {
            if (right > c.left) std::memcpy(target + c.left, source, static_cast<size_t>(right - c.left));
            continue;
        }
        for (int32_t x = c.left; x < right; ++x) {
            const uint8_t value = source[x - c.left];
            // Skipping the pixel lets what earlier images left show through.
            if (value == transparent) continue;
            if (indexed) {
                target[x] = value;
            } else {
                const ColourTriple colour = colours[value];
                target[3 * x] = colour.blue;
                target[3 * x + 1] = colour.green;
                target[3 * x + 2] = colour.red;
            }
        }
    }
}

// The copy buffer is allocated on first use and reused until start frees it. It must be filled
// before the image is painted, or dispose would bring back the image itself.
ErrorCode GifComposer::keep() {
    if (kept_ == nullptr) {
        kept_ = RasterInfo::allocPixels(screen_.size);
        if (kept_ == nullptr) return ErrorCode::OutOfMemory;
    }
    std::memcpy(kept_, screen_.pixels, static_cast<size_t>(screen_.size));
    return ErrorCode::Ok;
}

void GifComposer::dispose(const GifImage& image, uint8_t index, ColourTriple colour) {
    const Clip c = clipToScreen(image, screen_);
    if (c.empty()) return;
    const int bytes = bytesPerPixel(screen_.format);
    for (int32_t y = c.top; y < c.bottom; ++y) {
        // The kept copy has the same layout as the screen, so one offset serves both. Disposals
        // other than Previous and Background leave the pixels alone.
        const ptrdiff_t offset = static_cast<ptrdiff_t>(y) * screen_.pitch + c.left * bytes;
        uint8_t* target = screen_.pixels + offset;
        if (image.disposal == GifDisposal::Previous) {
            if (kept_ != nullptr) std::memcpy(target, kept_ + offset, static_cast<size_t>((c.right - c.left) * bytes));
        } else if (image.disposal == GifDisposal::Background) {
            if (bytes == 1) {
                std::memset(target, index, static_cast<size_t>(c.right - c.left));
            } else {
                for (int32_t x = c.left; x < c.right; ++x, target += 3) {
                    target[0] = colour.blue;
                    target[1] = colour.green;
                    target[2] = colour.red;
                }
            }
        }
    }
}

}  // namespace graphics
