// Making and releasing a display window's bitmap, palette, canvas and window,
// and copying the bitmap to the screen.
#include "graphics/display/display_window.h"

#include <algorithm>
#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/colour/window_colours.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/identity_palette.h"
#include "graphics/display/input_state.h"

namespace graphics {

// Builds a window around an off-screen 8-bit bitmap and copies that bitmap to the screen. The
// constructor makes the memory context, palette, bitmap, canvas and window in that order, and the
// canvas raster points at the bitmap's own pixels. The picture rectangle ties the rest together:
// updateClientSize places it in the client area, copyToDevice scales the canvas into it, and
// toCanvasPoint maps client points back through it. The first window built successfully becomes
// primaryWindow, and its palette serves the colour access used by the picture writers.
DisplayWindow* mainWindow = nullptr;
DisplayWindow* primaryWindow = nullptr;
StageViewportHook stageViewportHook = nullptr;

namespace {

// The picture writers read the first window's colours through this.
const WindowColourAccess primaryWindowColours{
    [](ColourTriple* triples, int first, int end) {
        // The pointer is looked up on each call because the access stays registered after the
        // window is destroyed; a reader then gets 0 entries.
        if (primaryWindow == nullptr || primaryWindow->palette == nullptr) return 0;
        return primaryWindow->palette->getEntries(triples, first, end);
    },
    [](const ColourTriple* triples, int first, int count) {
        if (primaryWindow == nullptr || primaryWindow->palette == nullptr) return;
        primaryWindow->palette->setEntries(triples, first, count);
        // bitmapInfo holds its own copy of the colours, which would otherwise keep the old
        // entries.
        primaryWindow->refreshColourTable();
    },
};

// Asked for once per process; a size of 0 means not asked yet.
platform::DibHeader recommendedFormat;

// Rounds a row up to the multiple of 4 bytes that DIB rows need: 5 gives 8, and 8 stays 8.
constexpr int canvasPitch(int width) { return (width + 3) & ~3; }

}  // namespace

// Only the pointers are dropped; the windows themselves are not destroyed. The cleared format has
// size 0, so the next constructor asks for it again.
void resetDisplayStateForTests() {
    mainWindow = nullptr;
    primaryWindow = nullptr;
    recommendedFormat = platform::DibHeader{};
    resetInputStateForTests();
}

// Failure is reported through result, not by an exception. It starts as CannotAccessDevice, so a
// failed platform step just returns, and only failed allocations replace it. What was made before
// an early return is left for the destructor, which tests each piece.
DisplayWindow::DisplayWindow(ErrorCode& result, int16_t bitmapWidth, int16_t bitmapHeight, const ColourTriple* colours,
                             const char* className, const char* title, uint32_t style, int x, int y,
                             int16_t clientWidth, int16_t clientHeight) {
    result = ErrorCode::CannotAccessDevice;
    dc = platform::createOffscreenContext();
    if (dc == nullptr) {
        return;
    }
    if (recommendedFormat.size == 0 && !platform::recommendDibFormat(recommendedFormat)) {
        recommendedFormat = platform::DibHeader{};
        return;
    }
    // The recommended header is only a base: the depth is forced to 8 bits so that each pixel is a
    // palette index.
    bitmapInfo.header = recommendedFormat;
    bitmapInfo.header.bitCount = 8;

    palette = new (std::nothrow) IdentityPalette(colours);
    if (palette == nullptr) {
        result = ErrorCode::OutOfMemory;
        return;
    }
    refreshColourTable();
    bitmapInfo.header.width = bitmapWidth;
    // A negative height makes the DIB top-down, so row 0 comes first in memory, as the raster's
    // positive pitch expects.
    bitmapInfo.header.height = -bitmapHeight;
    bitmapInfo.header.coloursUsed = 256;

    // A row pitch must fit the raster's 16-bit field.
    if (canvasPitch(bitmapWidth) > INT16_MAX) {
        // Width 32764 still passes, while 32765 rounds up to 32768, one more than INT16_MAX.
        return;
    }
    uint8_t* bits = nullptr;
    bitmap = platform::createDibBitmap(dc, bitmapInfo, &bits);
    if (bitmap == nullptr) {
        return;
    }
    // Kept because a bitmap has to be selected out of its context before it can be deleted.
    previousBitmap = platform::selectBitmap(dc, bitmap);

    RasterInfo raster(bits, PixelFormat::Indexed8, 0, bitmapWidth, bitmapHeight,
                      static_cast<int16_t>(canvasPitch(bitmapWidth)));
    canvas = createCanvas(raster);
    if (canvas == nullptr) {
        result = ErrorCode::OutOfMemory;
        return;
    }

    this->clientWidth = clientWidth;
    this->clientHeight = clientHeight;
    picture = Rect{0, 0, clientWidth, clientHeight};
    platform::Rect frame{0, 0, clientWidth, clientHeight};
    // Grows the client rectangle to the outer window size. The left and top edges may become
    // negative, so the size passed on is a difference of edges.
    platform::adjustWindowRect(frame, style);
    hwnd = platform::createWindow(className, title, style, x, y, frame.right - frame.left, frame.bottom - frame.top);
    if (hwnd == nullptr) {
        return;
    }
    // Reached only when every step has succeeded, so a half-built window never becomes the primary
    // one.
    if (primaryWindow == nullptr) {
        primaryWindow = this;
        setWindowColourAccess(&primaryWindowColours);
    }
    result = ErrorCode::Ok;
}

DisplayWindow::~DisplayWindow() {
    if (dc != nullptr) {
        if (previousBitmap != nullptr) {
            platform::selectBitmap(dc, previousBitmap);
        }
        if (bitmap != nullptr) {
            platform::deleteBitmap(bitmap);
        }
        platform::deleteContext(dc);
    }
    if (palette != nullptr) {
        palette->destroy();
        delete palette;
    }
    delete canvas;
    // Nothing may reach this object through the program-wide pointers any more.
    if (primaryWindow == this) {
        primaryWindow = nullptr;
    }
    if (mainWindow == this) {
        mainWindow = nullptr;
    }
}

// Needs an existing palette, since it is read without a test. Palette entries and DIB colours
// order their channels differently, so the fields are copied by name.
void DisplayWindow::refreshColourTable() {
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteEntry& e = palette->logPalette.entries[i];
        bitmapInfo.colours[i] = platform::DibColour{e.blue, e.green, e.red, 0};
    }
}

// If the client size cannot be read, the previous one is used. The picture fills the client area
// except in full screen with WholeScale.
void DisplayWindow::updateClientSize() {
    platform::Rect client;
    if (platform::getClientRect(hwnd, client)) {
        clientWidth = static_cast<int16_t>(client.right);
        clientHeight = static_cast<int16_t>(client.bottom);
    }
    picture = Rect{0, 0, clientWidth, clientHeight};
    if (canvas == nullptr || !isFullscreen() || fullscreenFit != ScreenFit::WholeScale) {
        return;
    }
    const int width = canvas->raster.width;
    const int height = canvas->raster.height;
    // The smaller quotient fits both ways: a 640 by 480 canvas on 1920 by 1080 gives min(3, 2) =
    // 2, so the picture is 1280 by 960 with its corner at 320, 60.
    const int scale = std::min(clientWidth / width, clientHeight / height);
    if (scale < 1) {
        return;  // a screen smaller than the canvas: stretched down to fit
    }
    const int left = (clientWidth - width * scale) / 2;
    const int top = (clientHeight - height * scale) / 2;
    picture = Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width * scale),
                   static_cast<int16_t>(top + height * scale)};
}

bool DisplayWindow::setFullscreen(bool fullscreen) { return platform::setFullscreen(hwnd, fullscreen); }

bool DisplayWindow::isFullscreen() const { return platform::isFullscreen(hwnd); }

// Without a canvas or with an empty picture the point passes through unchanged, which also keeps
// the divisor above zero.
void DisplayWindow::toCanvasPoint(int16_t x, int16_t y, int16_t& canvasX, int16_t& canvasY) const {
    if (canvas == nullptr || picture.width() <= 0 || picture.height() <= 0) {
        canvasX = x;
        canvasY = y;
        return;
    }
    // Floor division, so that points left of or above the picture stay outside the canvas.
    const auto map = [](int point, int origin, int canvasExtent, int pictureExtent) {
        // With a picture 1280 wide at 320 and a canvas 640 wide, x = 319 scales to -640 and gives
        // -1; plain division would give 0, a column inside the canvas.
        const int64_t scaled = int64_t{point - origin} * canvasExtent;
        const int64_t q = scaled >= 0 ? scaled / pictureExtent : -((-scaled + pictureExtent - 1) / pictureExtent);
        return static_cast<int16_t>(std::clamp<int64_t>(q, INT16_MIN, INT16_MAX));
    };
    canvasX = map(x, picture.left, canvas->raster.width, picture.width());
    canvasY = map(y, picture.top, canvas->raster.height, picture.height());
}

// Each axis is tested alone, so scales of 2 across and 1 down qualify. A picture smaller than the
// canvas fails, as 320 % 640 is not 0.
bool DisplayWindow::copiesAreas() const {
    if (canvas == nullptr || picture.width() <= 0 || picture.height() <= 0) {
        return false;
    }
    return picture.width() % canvas->raster.width == 0 && picture.height() % canvas->raster.height == 0;
}

// The area is in canvas pixels; null means the whole canvas and the borders too. The palette is
// selected before it is realized, because realizing acts on the context's current palette.
void DisplayWindow::copyToDevice(platform::DeviceContext* target, const Rect* area) {
    if (palette != nullptr && palette->handle != nullptr) {
        platform::selectPalette(target, palette->handle);
    }
    platform::realizePalette(target);
    if (canvas == nullptr) {
        return;
    }
    const int16_t width = canvas->raster.width;
    const int16_t height = canvas->raster.height;
    const Rect whole{0, 0, width, height};
    if (area == nullptr) {
        // The borders, top and bottom across the whole width, then the sides.
        const platform::PaletteEntry black{};
        // A picture that fills the client area leaves all four empty, and the loop skips them.
        const platform::Rect borders[4] = {
            {0, 0, clientWidth, picture.top},
            {0, picture.bottom, clientWidth, clientHeight},
            {0, picture.top, picture.left, picture.bottom},
            {picture.right, picture.top, clientWidth, picture.bottom},
        };
        for (const platform::Rect& border : borders) {
            if (border.left < border.right && border.top < border.bottom) platform::fillArea(target, border, black);
        }
    }
    if (width == picture.width() && height == picture.height()) {
        const Rect r = area != nullptr ? *area : whole;
        platform::copyArea(target, picture.left + r.left, picture.top + r.top, r.width(), r.height(), dc, r.left,
                           r.top);
    } else if (copiesAreas()) {
        // A whole scale: an area scaled on its own gives the pixels a whole copy gives.
        const Rect r = area != nullptr ? *area : whole;
        // At scale 2 with the picture at 320, 60, an area at 10, 20 that is 5 wide lands at 340,
        // 100 and is 10 wide.
        const int scaleX = picture.width() / width;
        const int scaleY = picture.height() / height;
        platform::stretchArea(target, picture.left + r.left * scaleX, picture.top + r.top * scaleY, r.width() * scaleX,
                              r.height() * scaleY, dc, r.left, r.top, r.width(), r.height());
    } else {
        // At a fractional scale the area is ignored and the whole canvas is stretched, since a
        // part scaled alone could round differently from its surroundings.
        platform::stretchArea(target, picture.left, picture.top, picture.width(), picture.height(), dc, 0, 0, width,
                              height);
    }
}

}  // namespace graphics
