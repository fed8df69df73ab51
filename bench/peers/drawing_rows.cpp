// The rows of what a game draws besides pictures: a filled circle, a flood
// fill of the whole canvas, a turned sprite and text in one colour, on
// palette8 and Allegro 4 (SDL2 has none of these), with palette8's text in
// its glyphs' own colours as the reference for the coloured text.
#include <cstring>
#include <memory>
#include <string>

#include <allegro.h>

#include "bench/peers/peers.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/flood_fill.h"
#include "graphics/canvas/rotated_draw.h"
#include "graphics/canvas/shapes.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/coloured_text.h"

namespace peers {
namespace {

// Adds a palette8 row for each workload and, if Allegro is running, a matching Allegro row. Ours
// and Theirs hold each library's canvases and sources, built from the same inputs and shared by
// the closures of the rows. Ordinary draws use a canvas that is reset to the background before a
// checksum; flood fills use a separate one, whose colour alternates between timed runs.
constexpr int circleX = 320;
constexpr int circleY = 240;
constexpr int circleRadius = 100;
constexpr int turnDegrees = 30;
constexpr uint8_t floodColour = 5;
constexpr uint8_t otherFloodColour = 6;
constexpr uint8_t pillarColour = 200;
constexpr int textX = 16;
constexpr int textY = 40;

// Colour 5 everywhere with a grid of 8 x 8 pillars: one region of about
// 290,000 pixels whose rows are broken every 40 columns.
std::vector<uint8_t> floodPicture() {
    std::vector<uint8_t> p(static_cast<size_t>(canvasWidth) * canvasHeight, floodColour);
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            if (x % 40 >= 16 && x % 40 < 24 && y % 40 >= 16 && y % 40 < 24)
                p[size_t(y) * canvasWidth + x] = pillarColour;
        }
    }
    return p;
}

// Ten lines of sixty printable characters.
std::vector<std::string> textLines() {
    std::vector<std::string> lines;
    for (int l = 0; l < textLineCount; ++l) {
        std::string s;
        for (int k = 0; k < textLineLength; ++k) s += static_cast<char>(33 + (l * 7 + k * 13) % 94);
        lines.push_back(s);
    }
    return lines;
}

using namespace graphics;

// The palette8 side. The canvases point into the vectors beside them, so an object must stay where
// it was built; the rows share it through a shared_ptr and never copy it.
struct Ours {
    const Inputs* in;
    std::vector<uint8_t> bytes;
    RasterInfo info;
    std::unique_ptr<Canvas8> canvas;
    std::vector<uint8_t> sprite;
    RasterImage turned;
    // The flood fills have a canvas of their own, which only they change.
    std::vector<uint8_t> floodBytes = floodPicture();
    // Members are initialised in the order they are declared, so floodBytes must stay above
    // floodInfo, and floodInfo above floodCanvas.
    RasterInfo floodInfo{floodBytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    Canvas8 floodCanvas{floodInfo};
    // Colour of the next timed fill. It starts as the other colour because the picture starts in
    // floodColour, and filling a region with its own colour would leave nothing to do.
    uint8_t nextFlood = otherFloodColour;
    ErrorCode fontError = ErrorCode::Ok;
    // Declared after fontError, which its constructor takes as an argument.
    BitmapFont font{BuiltinFont::Fixed8x8, fontError};
    std::string text;

    explicit Ours(const Inputs& inputs) : in(&inputs), bytes(inputs.background) {
        info = RasterInfo(bytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight);
        canvas = std::make_unique<Canvas8>(info);
        sprite = inputs.sprite;
        turned = RasterImage(RasterInfo(sprite.data(), PixelFormat::Indexed8, 1, spriteSize, spriteSize));
        // The hot point is the sprite's middle, so the rotated draw is given the position of the
        // centre, not of the corner.
        turned.hotX = turned.hotY = spriteSize / 2;
        for (const std::string& line : textLines()) text += line + "\n";
    }
    uint64_t checksum(const std::function<void()>& draw) {
        // The background has the same length as bytes, so the assignment fits the existing storage
        // and the canvas still points at live pixels.
        bytes = in->background;
        draw();
        return hashBytes(bytes.data(), bytes.size());
    }
    uint64_t floodChecksum(const std::function<void()>& draw) {
        // Copied in place: the canvas keeps pointing at these bytes.
        const std::vector<uint8_t> start = floodPicture();
        std::memcpy(floodBytes.data(), start.data(), start.size());
        draw();
        return hashBytes(floodBytes.data(), floodBytes.size());
    }
};

// The Allegro side, with the same pictures in bitmaps of Allegro's own. It may only be built once
// Allegro has started.
struct Theirs {
    const Inputs* in;
    BITMAP* canvas;
    BITMAP* sprite;
    BITMAP* floodCanvas;
    int nextFlood = otherFloodColour;
    // Kept as separate lines because textout_ex draws a single line and doesn't break at newlines.
    std::vector<std::string> lines = textLines();

    explicit Theirs(const Inputs& inputs) : in(&inputs) {
        canvas = create_bitmap_ex(8, canvasWidth, canvasHeight);
        sprite = create_bitmap_ex(8, spriteSize, spriteSize);
        for (int y = 0; y < spriteSize; ++y) {
            std::memcpy(sprite->line[y], &inputs.sprite[size_t(y) * spriteSize], spriteSize);
        }
        floodCanvas = create_bitmap_ex(8, canvasWidth, canvasHeight);
        load(canvas, inputs.background);
        load(floodCanvas, floodPicture());
    }
    // Goes row by row through the line pointers; start must hold a full canvas of canvasWidth *
    // canvasHeight bytes.
    static void load(BITMAP* b, const std::vector<uint8_t>& start) {
        for (int y = 0; y < canvasHeight; ++y) std::memcpy(b->line[y], &start[size_t(y) * canvasWidth], canvasWidth);
    }
    static uint64_t hashOf(BITMAP* b) {
        uint64_t h = hashBytes(nullptr, 0);
        for (int y = 0; y < canvasHeight; ++y) h = hashBytes(b->line[y], canvasWidth, h);
        return h;
    }
    uint64_t checksum(const std::function<void()>& draw) {
        load(canvas, in->background);
        draw();
        return hashOf(canvas);
    }
    // Repaints the whole picture first, since a fill depends on the colours that earlier fills
    // left behind.
    uint64_t floodChecksum(const std::function<void()>& draw) {
        load(floodCanvas, floodPicture());
        draw();
        return hashOf(floodCanvas);
    }
};

}  // namespace

void addDrawingRows(const Inputs& in, std::vector<Row>& rows) {
    auto o = std::make_shared<Ours>(in);
    Canvas8& c = *o->canvas;
    // Draws may capture the canvas as a bare reference, because the checksum closure in the same
    // row holds o and keeps it alive.
    auto ours = [&rows, o](Workload w, const char* name, Role role, std::function<void()> draw) {
        rows.push_back(Row{w, name, role, draw, [o, draw] { return o->checksum(draw); }});
    };
    ours(Workload::CircleFill, "palette8", Role::Palette8, [&c] {
        c.setColorIndex(drawColour);
        fillCircle(c, circleX, circleY, circleRadius);
    });
    // Each timed fill paints the region the previous one left in the other colour.
    Canvas8& f = o->floodCanvas;
    rows.push_back(Row{Workload::FloodFill, "palette8", Role::Palette8,
                       [o, &f] {
                           f.setColorIndex(o->nextFlood);
                           // The seed lies in the large region, not on a pillar: 300 % 40 is 20,
                           // within the pillar columns, but 200 % 40 is 0, outside the pillar
                           // rows.
                           floodFill(f, 300, 200);
                           o->nextFlood = o->nextFlood == floodColour ? otherFloodColour : floodColour;
                       },
                       [o, &f] {
                           return o->floodChecksum([&f] {
                               // A fixed colour on a fresh picture, unlike the alternating timed
                               // fill, so the checksum doesn't depend on how many timed runs came
                               // before.
                               f.setColorIndex(otherFloodColour);
                               floodFill(f, 300, 200);
                           });
                       }});
    // palette8 turns anticlockwise, Allegro clockwise: the same picture.
    ours(Workload::RotatedSprite, "palette8", Role::Palette8, [o, &c] {
        // The angle is in 256ths of a degree, -7680 for 30 degrees, and the position is the
        // sprite's centre, to match the hot point.
        drawImageRotated(c, o->turned, spriteX + spriteSize / 2, spriteY + spriteSize / 2, -turnDegrees * 256, 256);
    });
    ours(Workload::ColouredText, "palette8", Role::Palette8, [o, &c] {
        c.setColorIndex(lineColour);
        drawTextColored(c, o->text.c_str(), o->font, textX, textY);
    });
    ours(Workload::ColouredText, "palette8, glyphs' own colours", Role::Limit,
         [o, &c] { c.drawText(o->text.c_str(), o->font, textX, textY); });

    // system_driver is null until install_allegro succeeds, which addAllegroRows takes care of, so
    // that function has to run before this one for the rows below to appear.
    if (system_driver == nullptr) return;  // Allegro did not start
    auto t = std::make_shared<Theirs>(in);
    auto theirs = [&rows, t](Workload w, std::function<void()> draw) {
        rows.push_back(Row{w, "Allegro 4", Role::Peer, draw, [t, draw] { return t->checksum(draw); }});
    };
    BITMAP* b = t->canvas;
    theirs(Workload::CircleFill, [b] { circlefill(b, circleX, circleY, circleRadius, drawColour); });
    BITMAP* fb = t->floodCanvas;
    rows.push_back(Row{Workload::FloodFill, "Allegro 4", Role::Peer,
                       [t, fb] {
                           floodfill(fb, 300, 200, t->nextFlood);
                           t->nextFlood = t->nextFlood == floodColour ? otherFloodColour : floodColour;
                       },
                       [t, fb] { return t->floodChecksum([fb] { floodfill(fb, 300, 200, otherFloodColour); }); }});
    theirs(Workload::RotatedSprite,
           [t, b] { rotate_sprite(b, t->sprite, spriteX, spriteY, ftofix(turnDegrees * 256.0 / 360.0)); });
    // Allegro's own 8 x 8 font; its top is the given y, palette8's base line.
    theirs(Workload::ColouredText, [t, b] {
        // With a base line at 40, the 8-pixel glyphs cover rows 33 to 40, so the top is 7 higher.
        int y = textY - 7;
        for (const std::string& line : t->lines) {
            // A background of -1 leaves the pixels around the glyphs untouched.
            textout_ex(b, font, line.c_str(), textX, y, lineColour, -1);
            y += 8;
        }
    });
}

}  // namespace peers
