// Fuzz target for the cell cutter and the bitmap font over a sheet loaded from
// memory: a bitmap file when the bytes start with "BM", else a PCX file. The
// frame colour is the sheet's top-left pixel (where sheets keep a frame corner)
// and, where that differs, 255. Every cell is cut as a view and as an image of
// its own and drawn; the font is cut, measured and drawn with every code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_draw.h"
#include "graphics/anim/cell_extractor.h"
#include "graphics/canvas/canvas.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/text/bitmap_font.h"

namespace {

// Sheets above this many pixels are only loaded: scanning them for frames takes
// long without reaching code the small ones do not.
constexpr int32_t largestScannedSheet = 1 << 17;

// Cells past the first few are cut and checked but not drawn: drawing reaches
// nothing new there and would slow the search tenfold.
constexpr int drawnCells = 16;

void cutCells(const graphics::RasterInfo& sheet, uint32_t frameColor) {
    graphics::CellExtractor views(sheet, frameColor);
    graphics::RasterImage cell;
    for (int count = 0; views.nextImage(cell, 0); ++count) {
        if (cell.hotX < 0 || cell.hotY < 0 || cell.hotX > cell.width || cell.hotY > cell.height) std::abort();
        if (count < drawnCells) fuzzing::drawEverywhere(cell);
    }
    if (views.nextCell(cell, 0)) std::abort();  // an ended scan stays ended

    graphics::ImageList list;
    graphics::CellExtractor owned(sheet, frameColor);
    const int placed = owned.extractImages(list, 0, 256);
    for (int i = 0; i < placed; ++i) {
        const graphics::RasterImage* image = list.imageAt(i);
        if (image == nullptr) std::abort();
        if (i < drawnCells) fuzzing::drawEverywhere(*image);
    }
}

void useFont(const graphics::RasterInfo& sheet, uint32_t frameColor) {
    graphics::BitmapFont font(sheet, frameColor, 32);
    char text[258];
    for (int i = 0; i < 256; ++i) text[i] = static_cast<char>(i == 0 ? 'A' : i);
    text[256] = '\n';
    text[257] = 0;
    int16_t width = 0;
    int16_t height = 0;
    font.measureText(text, width, height, 257);
    if (width < 0 || height < 0) std::abort();
    static uint8_t pixels[fuzzing::canvasWidth * fuzzing::canvasHeight * 3];
    for (graphics::PixelFormat format :
         {graphics::PixelFormat::Indexed8, graphics::PixelFormat::Rgb555, graphics::PixelFormat::Bgr24}) {
        graphics::RasterInfo target(pixels, format, 0, fuzzing::canvasWidth, fuzzing::canvasHeight);
        std::unique_ptr<graphics::Canvas> canvas(graphics::createCanvas(target));
        if (canvas == nullptr) std::abort();
        canvas->drawTextClipped(text, font, -3, font.baseline + 2);
        canvas->drawTextClipped(text + 40, font, 20, fuzzing::canvasHeight - 1);
        canvas->drawTextClipped(text + 250, font, -30000, 30000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const uint32_t code = graphics::extensionCode(bitmap ? "BMP" : "PCX");
    graphics::RasterInfo sheet;
    if (graphics::loadImageMemory(data, size, code, sheet) != graphics::ErrorCode::Ok) return 0;
    if (sheet.size <= largestScannedSheet) {
        uint32_t corner = 0;
        if (std::unique_ptr<graphics::Canvas> canvas{graphics::createCanvas(sheet)}) corner = canvas->getPixelRaw(0, 0);
        for (uint32_t frameColor : {corner, uint32_t{255}}) {
            cutCells(sheet, frameColor);
            useFont(sheet, frameColor);
            if (corner == 255) break;
        }
    }
    graphics::releasePicture(sheet);
    return 0;
}
