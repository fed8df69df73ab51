// artpreview ARTDIR GAME.bmp CUBES.bmp: contact sheets of the artwork as the
// library reads it back. The game's sheet shows two made-up moments of play drawn
// the way the game draws them (fog tables, tinted glass, scaled sprites) beside
// every frame of its animations; the cubes sheet shows the textures and backdrop.
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/anim/animation_file.h"
#include "graphics/canvas/canvas.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/text/bitmap_font.h"

using namespace graphics;

namespace {

// Owns a loaded picture, so that each early return from main releases what was read up to then.
struct Loaded {
    RasterInfo picture;
    ~Loaded() { releasePicture(picture); }
};

// A full-colour sheet that indexed pictures are copied into, each through its palette.
struct Sheet {
    int width, height;
    std::unique_ptr<uint8_t[]> bgr;
    // Three bytes per pixel in blue, green, red order, rows packed without padding; put relies on
    // the same layout. The ground is a dark grey, blue 70, green 62, red 60.
    Sheet(int w, int h) : width(w), height(h), bgr(new uint8_t[static_cast<size_t>(w) * h * 3]()) {
        for (int i = 0; i < w * h; ++i) bgr[i * 3] = 70, bgr[i * 3 + 1] = 62, bgr[i * 3 + 2] = 60;
    }
    // Enlarges by repeating pixels: at zoom 2, sheet columns 6 and 7 both read source column 3.
    // The source must hold one byte per pixel and zoom must be at least 1.
    void put(const RasterInfo& indexed, const Palette& palette, int left, int top, int zoom) {
        for (int y = 0; y < indexed.height * zoom; ++y) {
            for (int x = 0; x < indexed.width * zoom; ++x) {
                const int sx = left + x, sy = top + y;
                // Clipping is done per pixel, so a picture may hang over any edge of the sheet.
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                // Rows are stepped by pitch, not width, since a library picture may have padding
                // at the end of a row.
                const ColourTriple& c = palette.colours[indexed.pixels[(y / zoom) * indexed.pitch + x / zoom]];
                uint8_t* p = &bgr[(static_cast<size_t>(sy) * width + sx) * 3];
                p[0] = c.blue, p[1] = c.green, p[2] = c.red;
            }
        }
    }
    // The raster only borrows the sheet's buffer for the call; the sheet still owns it.
    ErrorCode save(const char* name) {
        RasterInfo raster(bgr.get(), PixelFormat::Bgr24, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
        return saveImageFile(name, raster);
    }
};

// An Indexed8 picture of its own, cleared to one colour, with a canvas over it.
struct Board {
    RasterInfo raster;
    Canvas* canvas = nullptr;
    // No pixels are passed in, so the raster gets its own, which the destructor frees. The fill
    // comes before the canvas is made over them.
    Board(int w, int h, uint8_t fill)
        : raster(nullptr, PixelFormat::Indexed8, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)) {
        std::fill_n(raster.pixels, raster.size, fill);
        canvas = createCanvas(raster);
    }
    ~Board() {
        // The canvas goes first because it draws into the pixels freed next.
        delete canvas;
        RasterInfo::freePixels(raster.pixels);
    }
};

// Places the image so that its hot spot, not its corner, lands on (x, y).
void drawAt(Canvas& c, const RasterImage& image, int x, int y) {
    c.drawImageClipped(image, x - image.hotX, y - image.hotY);
}

// As the game draws a perspective sprite: focal / depth times its size.
void drawScaled(Canvas& c, const RasterImage& image, int x, int y, int focal, int depth, const uint8_t* table) {
    // The scale in 256ths. Focal 2560 at depth 190 * 256 gives 13, about a twentieth of full size;
    // at depth 9 * 256 it gives 284, a little over full size. Depth must not be zero.
    const int s = focal * 256 / depth;
    Rect r;
    // The hot spot's offset is scaled too, so it stays on (x, y) at every size. With x 420, hot
    // spot 56 and scale 13, the left edge is 106792 >> 8 = 417.
    r.left = static_cast<int16_t>((x * 256 - image.hotX * s) >> 8);
    r.top = static_cast<int16_t>((y * 256 - image.hotY * s) >> 8);
    // The size is rounded by itself and added to the left edge, so it depends on the scale alone
    // and not on where the sprite stands. A width of 112 at scale 13 gives 6 pixels.
    r.right = static_cast<int16_t>(r.left + ((image.width * s + 128) >> 8));
    r.bottom = static_cast<int16_t>(r.top + ((image.height * s + 128) >> 8));
    if (table != nullptr) {
        c.drawImageScaledRemapped(image, r, table);
    } else {
        c.drawImageScaled(image, r);
    }
}

// Picks the fog table for a depth in 256ths of a distance unit. Nearer than 40 units there is no
// fog, and null makes drawScaled take its plain path.
const uint8_t* fogFor(const ColorRemapSet& fog, int depth) {
    if (depth < 10240) return nullptr;
    // One table per 24 units beyond the first 40: distances 60, 120 and 190 give tables 0, 3 and
    // 6. The cap at 7 keeps very distant sprites on the last of the eight tables.
    const int k = std::min(7, ((depth - 10240) / 24) >> 8);
    return fog.tables[k];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: artpreview ARTDIR GAME.bmp CUBES.bmp\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto path = [&](const char* name) { return dir + "/" + name; };
    Loaded back, tmaps, texback;
    // Each load runs only while e is Ok, so the first failure is the one reported.
    ErrorCode e = loadImageFile(path("skyback.pcx").c_str(), back.picture);
    if (e == ErrorCode::Ok) e = loadImageFile(path("tmaps.pcx").c_str(), tmaps.picture);
    if (e == ErrorCode::Ok) e = loadImageFile(path("texback.pcx").c_str(), texback.picture);
    std::unique_ptr<ImageList> sprites, gun, copter, large, small;
    const char* names[5] = {"skysprt.asa", "skygun.asa", "skycopt.asa", "skyexp1.asa", "skyexp2.asa"};
    std::unique_ptr<ImageList>* lists[5] = {&sprites, &gun, &copter, &large, &small};
    // The list takes ownership before the loop tests e again, so nothing leaks on a failure.
    for (int i = 0; i < 5 && e == ErrorCode::Ok; ++i) lists[i]->reset(loadAnimation(path(names[i]).c_str(), e));
    if (e != ErrorCode::Ok) {
        std::fprintf(stderr, "artpreview: %s\n", errorMessage(e));
        return 1;
    }
    BitmapFont font(path("skyfont.pcx").c_str(), 255, 48, e);
    // These palettes are dereferenced below without another check.
    if (e == ErrorCode::Ok &&
        (back.picture.palette == nullptr || tmaps.picture.palette == nullptr || texback.picture.palette == nullptr)) {
        e = ErrorCode::BadFormat;
    }
    for (int i = 0; i < 5 && e == ErrorCode::Ok; ++i) {
        // How many frames the drawing code uses from each list. Testing the last one needed lets
        // every imageAt below be dereferenced directly; raise a number here when a higher frame is
        // drawn.
        const int needed[5] = {7, 9, 4, 15, 6};
        if ((*lists[i])->imageAt(needed[i] - 1) == nullptr) e = ErrorCode::LimitExceeded;
    }
    if (e != ErrorCode::Ok) {
        std::fprintf(stderr, "artpreview: %s\n", errorMessage(e));
        return 1;
    }
    // The whole game sheet is shown through the backdrop's palette, so the sprites must have been
    // mapped onto the same one.
    const Palette& palette = *back.picture.palette;
    ColorRemapSet tint, fog;
    tint.makeTintRange(241, 4, palette);
    fog.makeBlendRange(0, 8, palette, ColourTriple{220, 180, 180}, 0, 179);

    // Two 640 by 480 scenes side by side, then the 252-row frame board doubled to 504, then 180
    // rows of guns: 480 + 504 + 180 = 1164.
    Sheet game(1280, 1164);
    for (int scene = 0; scene < 2; ++scene) {
        Board b(640, 480, 0);
        RasterImage backdrop(back.picture);
        b.canvas->drawImageClipped(backdrop, 0, 0);
        Canvas& c = *b.canvas;
        // Enemies from far (fogged) to near, as (x, y, distance in units, frame).
        const int enemies[5][4] = {
            {420, 226, 190, 0}, {250, 222, 120, 1}, {520, 200, 60, 0}, {180, 170, 24, 2}, {400, 130, 9, 3}};
        // The table runs from far to near, so nearer gunships cover farther ones.
        for (const auto& en : enemies) {
            const int depth = en[2] * 256;
            drawScaled(c, *copter->imageAt(en[3]), en[0], en[1], 2560, depth, fogFor(fog, depth));
        }
        if (scene == 0) {
            drawScaled(c, *large->imageAt(4), 560, 250, 10240, 40 * 256, nullptr);
            drawScaled(c, *sprites->imageAt(1), 330, 290, 3840, 6 * 256, nullptr);
            drawScaled(c, *sprites->imageAt(2), 340, 250, 3840, 14 * 256, nullptr);
            drawAt(c, *gun->imageAt(5), 320, 476);
        } else {
            // After the player's blasts: the last enemy's blast on the ground plays out.
            drawScaled(c, *small->imageAt(3), 470, 420, 10240, 2048, nullptr);
        }
        // Three copies stacked upwards at y 472, 432 and 392 in the first scene, none in the
        // second.
        for (int i = 0; i < (scene == 0 ? 3 : 0); ++i) drawAt(c, *sprites->imageAt(5), 60, 472 - 40 * i);
        const RasterImage& panel = *sprites->imageAt(4);
        c.drawImageBlendedClipped(panel, 388, 388, tint);
        const char* score = scene == 0 ? "01200" : "04700";
        int16_t w = 0, h = 0;
        font.measureText(score, w, h, 32767);
        // Centres the measured text in the panel; the baseline is added because the text is placed
        // by its baseline, not its top.
        c.drawTextClipped(score, font, 388 + (panel.width - w) / 2, 388 + (panel.height - h) / 2 + font.baseline);
        if (scene == 0) {
            const RasterImage& cross = *sprites->imageAt(0);
            c.drawImageBlendedClipped(cross, 240 - cross.hotX, 90 - cross.hotY, tint);
        } else {
            c.drawImageBlendedClipped(*sprites->imageAt(6), 280, 240, tint);
        }
        // Copied to the sheet before the board is destroyed at the end of this pass.
        game.put(b.raster, palette, scene * 640, 0, 1);
    }
    // Every frame at twice its size on a plain ground, the gun's at its own size.
    const uint8_t ground = palette.nearestColour(ColourTriple{104, 92, 88}, 10, 240);
    Board frames(640, 252, ground);
    Canvas& f = *frames.canvas;
    for (int i = 0; i < 4; ++i) drawAt(f, *copter->imageAt(i), 64 + 124 * i, 38);
    for (int i = 0; i < 15; ++i)
        drawAt(f, *large->imageAt(i), 40 + 68 * (i % 8) + (i >= 8 ? 34 : 0), i < 8 ? 110 : 178);
    for (int i = 0; i < 6; ++i) drawAt(f, *small->imageAt(i), 24 + 36 * i, 230);
    for (int i = 0; i < 3; ++i) drawAt(f, *sprites->imageAt(1 + i), 250 + 14 * i, 230);
    drawAt(f, *sprites->imageAt(5), 310, 244);
    for (int d = 0; d < 10; ++d) f.drawGlyphClipped(static_cast<uint8_t>('0' + d), font, 340 + 16 * d, 240);
    game.put(frames.raster, palette, 0, 480, 2);
    // The guns get a board as wide as the sheet because they are copied at zoom 1; the ninth
    // stands at x 1200.
    Board guns(1280, 180, ground);
    for (int i = 0; i < 9; ++i) drawAt(*guns.canvas, *gun->imageAt(i), 80 + 140 * i, 176);
    game.put(guns.raster, palette, 0, 984, 1);
    e = game.save(argv[2]);

    Sheet cubes(1024, 456);
    cubes.put(tmaps.picture, *tmaps.picture.palette, 8, 8, 2);
    // A 512-pixel-wide backdrop ends 8 pixels short of the right edge.
    cubes.put(texback.picture, *texback.picture.palette, 1024 - 512 - 8, 36, 1);
    // The second sheet is written only if the first was saved, so e still holds the first error.
    if (e == ErrorCode::Ok) e = cubes.save(argv[3]);
    if (e != ErrorCode::Ok) {
        std::fprintf(stderr, "artpreview: %s\n", errorMessage(e));
        return 1;
    }
    return 0;
}
