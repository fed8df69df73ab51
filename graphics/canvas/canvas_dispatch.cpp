// Drawing and reading images by their pixel format, through tables of seven
// entries indexed by the format code; codes without an operation do nothing.
#include <cstdint>

#include "graphics/canvas/canvas.h"

namespace graphics {

namespace {

using ImageOp = void (Canvas::*)(const RasterInfo&, int32_t, int32_t);

constexpr int formatCount = 7;

constexpr ImageOp drawOps[formatCount] = {
    &Canvas::drawIndexed8, &Canvas::drawRgb555, &Canvas::drawBgr24, nullptr, nullptr, nullptr, &Canvas::drawRunPacked8};
constexpr ImageOp drawClippedOps[formatCount] = {
    &Canvas::drawIndexed8Clipped,  &Canvas::drawRgb555Clipped, &Canvas::drawBgr24Clipped, nullptr, nullptr, nullptr,
    &Canvas::drawRunPacked8Clipped};
constexpr ImageOp readOps[formatCount] = {
    &Canvas::readIndexed8, &Canvas::readRgb555, &Canvas::readBgr24, nullptr, nullptr, nullptr, nullptr};
constexpr ImageOp readClippedOps[formatCount] = {&Canvas::readIndexed8Clipped,
                                                 &Canvas::readRgb555Clipped,
                                                 &Canvas::readBgr24Clipped,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr};

// Codes above 6 are not valid input; they do nothing rather than index past the table.
ImageOp lookUp(const ImageOp (&table)[formatCount], PixelFormat format) {
    const auto code = static_cast<uint8_t>(format);
    return code < formatCount ? table[code] : nullptr;
}

}  // namespace

void Canvas::drawImage(const RasterInfo& image, int32_t x, int32_t y) {
    if (const ImageOp op = lookUp(drawOps, image.format)) (this->*op)(image, x, y);
}

void Canvas::drawImageClipped(const RasterInfo& image, int32_t x, int32_t y) {
    if (const ImageOp op = lookUp(drawClippedOps, image.format)) (this->*op)(image, x, y);
}

void Canvas::readImage(const RasterInfo& target, int32_t x, int32_t y) {
    if (const ImageOp op = lookUp(readOps, target.format)) (this->*op)(target, x, y);
}

void Canvas::readImageClipped(const RasterInfo& target, int32_t x, int32_t y) {
    if (const ImageOp op = lookUp(readClippedOps, target.format)) (this->*op)(target, x, y);
}

}  // namespace graphics
