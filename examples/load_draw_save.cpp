// Teaches: loading a picture, drawing on it through a canvas in each of the
// three colour forms, what the Clipped operations are for, and saving the
// result in another format.
//
//   load_draw_save picture.pcx result.png
#include <cstdio>

#include "graphics/graphics.h"

using namespace graphics;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_draw_save <picture> <result>\n");
        return 2;
    }
    RasterInfo picture;
    ErrorCode result = loadImageFile(argv[1], picture);
    if (result != ErrorCode::Ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], errorMessage(result));
        return 1;
    }
    // pitch is the step from one row to the next in bytes; it can be more than
    // width * bytes per pixel, so rows are always reached through it.
    std::printf("%s: %d x %d, %d bytes per pixel, pitch %d, %s\n", argv[1], picture.width, picture.height,
                bytesPerPixel(picture.format), picture.pitch, picture.palette ? "with colour table" : "no colours");

    Canvas* canvas = createCanvas(picture);
    if (canvas == nullptr) {
        std::fprintf(stderr, "no canvas for this pixel format\n");
        return 1;
    }
    const int32_t w = picture.width;
    const int32_t h = picture.height;

    // Blue-green-red bytes work on every canvas: an 8-bit one picks the
    // nearest entry of the picture's own colour table.
    const uint8_t yellow[3] = {0, 255, 255};
    canvas->setColorBgr(yellow);
    canvas->frameRect(Rect{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)});

    // Rgb555: red in bits 10-14, green 5-9, blue 0-4.
    canvas->setColor555(0x7C00);
    // This square hangs over the right edge. The plain fillRect would write
    // outside the picture; the Clipped form draws only what lies inside clip.
    canvas->fillRectClipped(Rect{static_cast<int16_t>(w - 20), 10, static_cast<int16_t>(w + 20), 50});

    // Lines take their end points in Fixed (pixels * 256).
    canvas->setColorBgr(yellow);
    canvas->lineClipped(toFixed(0), toFixed(0), toFixed(w + 100), toFixed(h + 100));

    // A palette index means the same pixel value on 8-bit canvases only.
    if (picture.format == PixelFormat::Indexed8) {
        canvas->setColorIndex(0);
        canvas->hLineClipped(h / 2, -50, w / 2);
    }

    uint8_t bgr[3];
    canvas->getPixelBgr(w - 10, 20, bgr);
    std::printf("pixel (%d, 20) is now blue %d green %d red %d\n", w - 10, bgr[0], bgr[1], bgr[2]);

    delete canvas;
    result = saveImageFile(argv[2], picture);
    if (result == ErrorCode::Ok)
        std::printf("saved %s\n", argv[2]);
    else
        std::fprintf(stderr, "could not save %s: %s\n", argv[2], errorMessage(result));
    releasePicture(picture);
    return result == ErrorCode::Ok ? 0 : 1;
}
