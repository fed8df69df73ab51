// Remapped, blended and scaled image draws: the row loops of Canvas and the
// generic span operations they call once per row.
#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/run_decoder.h"

namespace graphics {

namespace {

const Palette* sourcePalette(const RasterInfo& image, const RasterInfo& canvasRaster) {
    return image.palette != nullptr ? image.palette : canvasRaster.palette;
}

RowSpan firstRowSpan(const RasterInfo& image, const RasterInfo& canvasRaster, const uint8_t* source, int32_t x,
                     int32_t y, int32_t width) {
    RowSpan span;
    span.y = static_cast<int16_t>(y);
    span.x1 = static_cast<int16_t>(x);
    span.x2 = static_cast<int16_t>(x + width);
    span.transparent = image.transparent;
    span.source = source;
    span.palette = sourcePalette(image, canvasRaster);
    return span;
}

// Every row of a packed image through rowBuffer, with zero fill runs written out
// so that the span's transparency test sees them.
template <typename SpanOp>
void packedRows(const RasterInfo& image, const RasterInfo& canvasRaster, int32_t x, int32_t y, SpanOp spanOp) {
    if (image.width <= 0 || !fitsRowBuffer(image)) return;
    RunDecoder decoder{image.pixels, image.width, 0};
    RowSpan span = firstRowSpan(image, canvasRaster, rowBuffer, x, y, image.width);
    for (int32_t i = 0; i < image.height && !decoder.atEnd(); ++i, ++span.y) {
        decoder.decodeRow(rowBuffer);
        spanOp(span);
    }
}

// The visible rows of a packed image: each is unpacked whole and only its
// columns inside clip are handed to the span.
template <typename SpanOp>
void packedRowsClipped(const Rect& clip, const RasterInfo& image, const RasterInfo& canvasRaster, int32_t x, int32_t y,
                       SpanOp spanOp) {
    if (image.width <= 0 || !fitsRowBuffer(image)) return;
    ClippedPacked part;
    if (!clipPacked(clip, image, x, y, part)) return;
    RunDecoder decoder{image.pixels, image.width, 0};
    decoder.skipRows(part.skippedRows);
    RowSpan span =
        firstRowSpan(image, canvasRaster, rowBuffer + part.skip, part.x, part.y, part.visibleEnd - part.skip);
    for (int32_t rowY = part.y; rowY < part.rowEnd && !decoder.atEnd(); ++rowY, ++span.y) {
        decoder.decodeRow(rowBuffer);
        spanOp(span);
    }
}

// Fills the span for drawing image over target, cut to clip; false when nothing
// is drawn. The steps come from one division per axis, and every canvas pixel
// samples the source at its centre: the first at half a step. The edge
// differences are worked in 32 bits, so a target wider than 32767 pixels still
// gets a positive step instead of a wrapped negative one.
bool setUpScaled(const Rect& clip, const RasterInfo& canvasRaster, const RasterInfo& image, const Rect& target,
                 ScaledSpan& span) {
    if (target.left >= target.right || target.top >= target.bottom) return false;
    // A source without pixels has nothing to sample (and would give a zero step).
    if (image.width <= 0 || image.height <= 0) return false;
    const int32_t rowStart = std::max<int32_t>(target.top, clip.top);
    const int32_t rowEnd = std::min<int32_t>(target.bottom, clip.bottom);
    const int32_t x1 = std::max<int32_t>(target.left, clip.left);
    const int32_t x2 = std::min<int32_t>(target.right, clip.right);
    if (rowStart >= rowEnd || x1 >= x2) return false;

    // The cut rows and columns lie inside the target, so the offsets stay below
    // the source size in 24.8 and cannot overflow.
    span.stepY = (int32_t{image.height} << fixedFractionBits) / (target.bottom - target.top);
    span.srcY = span.stepY / 2 + (rowStart - target.top) * span.stepY;
    span.stepX = (int32_t{image.width} << fixedFractionBits) / (target.right - target.left);
    span.srcX = span.stepX / 2 + (x1 - target.left) * span.stepX;
    span.rowStart = static_cast<int16_t>(rowStart);
    span.rowEnd = static_cast<int16_t>(rowEnd);
    span.x1 = static_cast<int16_t>(x1);
    span.x2 = static_cast<int16_t>(x2);
    span.y = span.rowStart;
    span.row = image.pixels;
    span.palette = sourcePalette(image, canvasRaster);
    span.transparent = image.transparent;
    return true;
}

// Canvas rows of an unpacked source; each row start is found from srcY, so no
// pointer is ever formed past the source's last row.
template <typename SpanOp>
void scaledRows(const RasterInfo& image, ScaledSpan& span, SpanOp spanOp) {
    int32_t previous = -1;
    for (span.y = span.rowStart; span.y < span.rowEnd; ++span.y, span.srcY += span.stepY) {
        const int32_t sourceRow = fixedToInt(span.srcY);
        span.row = image.pixels + static_cast<intptr_t>(sourceRow) * image.pitch;
        span.sameRow = sourceRow == previous;
        previous = sourceRow;
        spanOp(span);
    }
}

// Canvas rows of a packed source: rows no canvas row samples are stepped over
// unpacked, and a row that several canvas rows share is unpacked once.
template <typename SpanOp>
void scaledPackedRows(const RasterInfo& image, ScaledSpan& span, SpanOp spanOp) {
    if (!fitsRowBuffer(image)) return;
    RunDecoder decoder{image.pixels, image.width, 0};
    int32_t current = fixedToInt(span.srcY);
    decoder.skipRows(current);
    if (decoder.atEnd()) return;
    decoder.decodeRow(rowBuffer);
    span.row = rowBuffer;
    span.sameRow = 0;
    for (span.y = span.rowStart;;) {
        spanOp(span);
        if (++span.y >= span.rowEnd) return;
        span.srcY += span.stepY;
        const int32_t wanted = fixedToInt(span.srcY);
        span.sameRow = wanted == current;
        if (wanted == current) continue;
        decoder.skipRows(wanted - current - 1);
        if (decoder.atEnd()) return;
        decoder.decodeRow(rowBuffer);
        current = wanted;
    }
}

bool isPacked(const RasterInfo& image) { return image.format == PixelFormat::RunPacked8; }

using ScaledSpanOp = void (Canvas::*)(const ScaledSpan&);

constexpr int formatCount = 7;

// Packed sources are unpacked into Indexed8 rows, so they share its span.
constexpr ScaledSpanOp scaledOps[formatCount] = {
    &Canvas::scaleSpanIndexed8, &Canvas::scaleSpanRgb555, &Canvas::scaleSpanBgr24, nullptr, nullptr, nullptr,
    &Canvas::scaleSpanIndexed8};

ScaledSpanOp scaledOpFor(PixelFormat format) {
    const auto code = static_cast<uint8_t>(format);
    return code < formatCount ? scaledOps[code] : nullptr;
}

bool remappable(const RasterInfo& image) {
    return image.format == PixelFormat::Indexed8 || image.format == PixelFormat::RunPacked8;
}

}  // namespace

void Canvas::drawRemapped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table) {
    RowSpan span = firstRowSpan(image, raster, image.pixels, x, y, image.width);
    for (int32_t i = 0; i < image.height; ++i, ++span.y, span.source += image.pitch) {
        remapSpan(span, table);
    }
}

void Canvas::remapSpan(const RowSpan& span, const uint8_t* table) {
    const uint8_t* source = span.source;
    for (int32_t x = span.x1; x < span.x2; ++x) {
        const uint8_t v = *source++;
        if (v != 0 || !span.transparent) putPixelIndex(x, span.y, table[v]);
    }
}

void Canvas::drawBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set) {
    RowSpan span = firstRowSpan(image, raster, image.pixels, x, y, image.width);
    for (int32_t i = 0; i < image.height; ++i, ++span.y, span.source += image.pitch) {
        blendSpan(span, set);
    }
}

void Canvas::blendSpan(const RowSpan& span, const ColorRemapSet& set) {
    const uint8_t* source = span.source;
    for (int32_t x = span.x1; x < span.x2; ++x) {
        const uint8_t v = *source++;
        if (v != 0 || !span.transparent) putPixelIndex(x, span.y, set.tables[v][getPixelIndex(x, span.y)]);
    }
}

void Canvas::scaleSpanIndexed8(const ScaledSpan& span) {
    Fixed a = span.srcX;
    for (int32_t x = span.x1; x < span.x2; ++x, a += span.stepX) {
        const uint8_t v = span.row[fixedToInt(a)];
        if (v != 0 || !span.transparent) putPixelIndex(x, span.y, v);
    }
}

void Canvas::scaleSpanRgb555(const ScaledSpan& span) {
    Fixed a = span.srcX;
    for (int32_t x = span.x1; x < span.x2; ++x, a += span.stepX) {
        const uint8_t* pixel = span.row + 2 * fixedToInt(a);
        const auto v = static_cast<uint16_t>(pixel[0] | pixel[1] << 8);
        if (v != 0 || !span.transparent) putPixel555(x, span.y, v);
    }
}

void Canvas::scaleSpanBgr24(const ScaledSpan& span) {
    Fixed a = span.srcX;
    for (int32_t x = span.x1; x < span.x2; ++x, a += span.stepX) {
        const uint8_t* bgr = span.row + 3 * fixedToInt(a);
        if ((bgr[0] | bgr[1] | bgr[2]) != 0 || !span.transparent) putPixelBgr(x, span.y, bgr);
    }
}

void Canvas::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    Fixed a = span.srcX;
    for (int32_t x = span.x1; x < span.x2; ++x, a += span.stepX) {
        const uint8_t v = span.row[fixedToInt(a)];
        if (v != 0 || !span.transparent) putPixelIndex(x, span.y, table[v]);
    }
}

void Canvas::scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) {
    Fixed a = span.srcX;
    for (int32_t x = span.x1; x < span.x2; ++x, a += span.stepX) {
        const uint8_t v = span.row[fixedToInt(a)];
        if (v != 0 || !span.transparent) putPixelIndex(x, span.y, set.tables[v][getPixelIndex(x, span.y)]);
    }
}

void Canvas::drawImageRemapped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table) {
    if (image.format == PixelFormat::Indexed8) {
        drawRemapped(image, x, y, table);
    } else if (isPacked(image)) {
        packedRows(image, raster, x, y, [&](const RowSpan& span) { remapSpan(span, table); });
    }
}

void Canvas::drawImageRemappedClipped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table) {
    if (image.format == PixelFormat::Indexed8) {
        ClippedImage part;
        if (clipImage(clip, image, x, y, 1, part)) drawRemapped(part.image, part.x, part.y, table);
    } else if (isPacked(image)) {
        packedRowsClipped(clip, image, raster, x, y, [&](const RowSpan& span) { remapSpan(span, table); });
    }
}

void Canvas::drawImageBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set) {
    if (image.format == PixelFormat::Indexed8) {
        drawBlended(image, x, y, set);
    } else if (isPacked(image)) {
        packedRows(image, raster, x, y, [&](const RowSpan& span) { blendSpan(span, set); });
    }
}

void Canvas::drawImageBlendedClipped(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set) {
    if (image.format == PixelFormat::Indexed8) {
        ClippedImage part;
        if (clipImage(clip, image, x, y, 1, part)) drawBlended(part.image, part.x, part.y, set);
    } else if (isPacked(image)) {
        packedRowsClipped(clip, image, raster, x, y, [&](const RowSpan& span) { blendSpan(span, set); });
    }
}

void Canvas::drawImageScaled(const RasterInfo& image, Rect target) {
    const ScaledSpanOp op = scaledOpFor(image.format);
    ScaledSpan span;
    if (op == nullptr || !setUpScaled(clip, raster, image, target, span)) return;
    const auto spanOp = [&](const ScaledSpan& s) { (this->*op)(s); };
    if (isPacked(image)) {
        scaledPackedRows(image, span, spanOp);
    } else {
        scaledRows(image, span, spanOp);
    }
}

void Canvas::drawImageScaledRemapped(const RasterInfo& image, Rect target, const uint8_t* table) {
    ScaledSpan span;
    if (!remappable(image) || !setUpScaled(clip, raster, image, target, span)) return;
    const auto spanOp = [&](const ScaledSpan& s) { scaleSpanRemapped(s, table); };
    if (isPacked(image)) {
        scaledPackedRows(image, span, spanOp);
    } else {
        scaledRows(image, span, spanOp);
    }
}

void Canvas::drawImageScaledBlended(const RasterInfo& image, Rect target, const ColorRemapSet& set) {
    ScaledSpan span;
    if (!remappable(image) || !setUpScaled(clip, raster, image, target, span)) return;
    const auto spanOp = [&](const ScaledSpan& s) { scaleSpanBlended(s, set); };
    if (isPacked(image)) {
        scaledPackedRows(image, span, spanOp);
    } else {
        scaledRows(image, span, spanOp);
    }
}

}  // namespace graphics
