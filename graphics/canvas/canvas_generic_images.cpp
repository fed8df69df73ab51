// Generic image draws for the four source formats, one primitive call per
// pixel, and their clipped forms.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"
#include "graphics/core/run_decoder.h"

namespace graphics {

namespace {

// The row number is widened before the multiplication, so the byte offset is formed at pointer
// width.
const uint8_t* sourceRow(const RasterInfo& image, int32_t row) {
    return image.pixels + static_cast<intptr_t>(row) * image.pitch;
}

// A packed row sitting in rowBuffer, seen as a one-row Indexed8 image without palette.
RasterInfo bufferedRow(const uint8_t* first, int32_t width, uint8_t transparent) {
    // With height 1, drawIndexed8 asks only for row 0, so the pitch of this view is multiplied by
    // zero and its value does not matter.
    RasterInfo row(PixelFormat::Indexed8, static_cast<int16_t>(width), 1);
    row.pixels = const_cast<uint8_t*>(first);
    row.transparent = transparent;
    return row;
}

}  // namespace

// Nothing here tests the position: the caller keeps the whole image inside the raster, or uses the
// clipped form.
void Canvas::drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) {
    for (int32_t i = 0; i < image.height; ++i) {
        const uint8_t* source = sourceRow(image, i);
        for (int32_t j = 0; j < image.width; ++j) {
            const uint8_t v = source[j];
            if (v != 0 || !image.transparent) putPixelIndex(x + j, y + i, v);
        }
    }
}

void Canvas::drawIndexed8Clipped(const RasterInfo& image, int32_t x, int32_t y) {
    ClippedImage part;
    if (clipImage(clip, image, x, y, 1, part)) drawIndexed8(part.image, part.x, part.y);
}

void Canvas::drawRgb555(const RasterInfo& image, int32_t x, int32_t y) {
    for (int32_t i = 0; i < image.height; ++i) {
        const uint8_t* source = sourceRow(image, i);
        for (int32_t j = 0; j < image.width; ++j) {
            // The low byte comes first: bytes 0x34, 0x12 give 0x1234. Reading bytewise also works
            // at odd addresses. All 16 bits count below, so 0x8000 is drawn even from a
            // transparent image.
            const auto v = static_cast<uint16_t>(source[2 * j] | source[2 * j + 1] << 8);
            if (v != 0 || !image.transparent) putPixel555(x + j, y + i, v);
        }
    }
}

void Canvas::drawRgb555Clipped(const RasterInfo& image, int32_t x, int32_t y) {
    ClippedImage part;
    if (clipImage(clip, image, x, y, 2, part)) drawRgb555(part.image, part.x, part.y);
}

void Canvas::drawBgr24(const RasterInfo& image, int32_t x, int32_t y) {
    for (int32_t i = 0; i < image.height; ++i) {
        const uint8_t* source = sourceRow(image, i);
        for (int32_t j = 0; j < image.width; ++j) {
            const uint8_t* bgr = source + 3 * j;
            // A pixel is skipped only when all three bytes are zero; 0, 0, 1 is still drawn.
            if ((bgr[0] | bgr[1] | bgr[2]) != 0 || !image.transparent) putPixelBgr(x + j, y + i, bgr);
        }
    }
}

void Canvas::drawBgr24Clipped(const RasterInfo& image, int32_t x, int32_t y) {
    ClippedImage part;
    if (clipImage(clip, image, x, y, 3, part)) drawBgr24(part.image, part.x, part.y);
}

// Each row is unpacked into rowBuffer and drawn as a one-row image, so zero
// literal bytes of a transparent image are skipped like zero fill runs.
void Canvas::drawRunPacked8(const RasterInfo& image, int32_t x, int32_t y) {
    // Rows are unpacked whole, so an image too wide for rowBuffer is not drawn at all.
    if (!fitsRowBuffer(image)) return;
    RunDecoder decoder{image.pixels, image.width, 0};
    // The view points into rowBuffer, so one is enough: each decodeRow replaces the pixels it
    // shows.
    const RasterInfo row = bufferedRow(rowBuffer, image.width, image.transparent);
    for (int32_t i = 0; i < image.height && !decoder.atEnd(); ++i) {
        decoder.decodeRow(rowBuffer);
        drawIndexed8(row, x, y + i);
    }
}

void Canvas::drawRunPacked8Clipped(const RasterInfo& image, int32_t x, int32_t y) {
    if (!fitsRowBuffer(image)) return;
    // An image wholly inside clip needs no cutting. The sums are 64-bit because y = 2147483647
    // with height 1 would wrap negative in 32 bits and pass the test.
    if (y >= clip.top && int64_t{y} + image.height <= clip.bottom && x >= clip.left &&
        int64_t{x} + image.width <= clip.right) {
        drawRunPacked8(image, x, y);
        return;
    }
    ClippedPacked part;
    if (!clipPacked(clip, image, x, y, part)) return;
    RunDecoder decoder{image.pixels, image.width, 0};
    // The decoder moves through the packed data in order, so the rows above the clip must be
    // passed before the first decodeRow.
    decoder.skipRows(part.skippedRows);
    // With skip 3 and visibleEnd 10 the view starts at rowBuffer + 3 and is 7 pixels wide;
    // decodeRow still fills the buffer from its start.
    const RasterInfo row = bufferedRow(rowBuffer + part.skip, part.visibleEnd - part.skip, image.transparent);
    for (int32_t rowY = part.y; rowY < part.rowEnd && !decoder.atEnd(); ++rowY) {
        decoder.decodeRow(rowBuffer);
        drawIndexed8(row, part.x, rowY);
    }
}

}  // namespace graphics
