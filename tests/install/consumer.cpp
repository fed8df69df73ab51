// The simplest use of the installed library, through its umbrella header and
// palette8::graphics alone: load a picture, draw into it, save it, load it back.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/graphics.h"

namespace {

// Makes a picture file, loads it, fills a rectangle through a canvas, saves the result in a second
// format and checks it after loading that. A step that goes wrong ends the program with exit
// status 1, mostly through fail(), which prints the error's message and reason.
int fail(const char* what, graphics::ErrorCode code) {
    std::fprintf(stderr, "consumer: %s: %s (%s)\n", what, graphics::errorMessage(code), graphics::failureReason());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string first = folder + "/consumer-first.pcx";
    const std::string second = folder + "/consumer-second.bmp";

    // A 32 x 16 picture of colour 3 with its own palette, saved so there is a file to load.
    graphics::RasterInfo blank(nullptr, graphics::PixelFormat::Indexed8, 0, 32, 16);
    // Given no pixel pointer, the constructor allocates the buffer itself; null here means that it
    // could not.
    if (blank.pixels == nullptr) return fail("allocating", graphics::ErrorCode::OutOfMemory);
    graphics::Palette colours;
    const graphics::ColourTriple red{.red = 255};
    colours.setColours(&red, 9, 1);
    blank.palette = &colours;
    for (int32_t i = 0; i < blank.size; ++i) blank.pixels[i] = 3;
    graphics::ErrorCode result = graphics::saveImageFile(first.c_str(), blank);
    // Frees the pixels alone, since the palette is a local variable and not on the heap.
    graphics::RasterInfo::freePixels(blank.pixels);
    if (result != graphics::ErrorCode::Ok) return fail("saving the first picture", result);

    graphics::RasterInfo picture;
    result = graphics::loadImageFile(first.c_str(), picture);
    if (result != graphics::ErrorCode::Ok) return fail("loading", result);
    graphics::Canvas* canvas = graphics::createCanvas(picture);
    if (canvas == nullptr) return fail("making the canvas", graphics::ErrorCode::OutOfMemory);
    canvas->setColorIndex(9);
    // Covers x 4 to 11 and y 4 to 7. The check further down reads (4, 5), which lies inside and
    // must be 9, and (0, 0), which lies outside and must still be 3.
    canvas->fillRectClipped(graphics::Rect{4, 4, 12, 8});
    delete canvas;
    result = graphics::saveImageFile(second.c_str(), picture);
    graphics::releasePicture(picture);
    if (result != graphics::ErrorCode::Ok) return fail("saving the drawn picture", result);

    graphics::RasterInfo again;
    result = graphics::loadImageFile(second.c_str(), again);
    if (result != graphics::ErrorCode::Ok) return fail("loading the drawn picture", result);
    const bool drawn = again.pixels[5 * again.pitch + 4] == 9 && again.pixels[0] == 3 && again.palette != nullptr &&
                       again.palette->colours[9] == red;
    // Comes after the comparison, which still needs the pixels and the palette.
    graphics::releasePicture(again);
    if (!drawn) {
        std::fprintf(stderr, "consumer: the saved picture does not hold what was drawn\n");
        return 1;
    }
    std::printf("consumer: loaded, drew, saved and read back a %dx%d picture\n", 32, 16);
    return 0;
}
