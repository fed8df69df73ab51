// The bullet's glowing tracer and the score digits.
#include <cmath>

#include "tools/artgen/game_art.h"
#include "tools/artgen/shapes.h"
#include "tools/artgen/sprite_finish.h"

namespace artgen {

// Builds the tracer's three animation frames, painting each from the outside in: halo, amber disc,
// pale core. Each layer covers the middle of the one before, so the order of the calls matters.
// The centre 4.5 is the middle of pixel 4, which is why each frame is stored with 4, 4.
std::vector<ColourFrame> paintBullet() {
    std::vector<ColourFrame> frames;
    for (int f = 0; f < 3; ++f) {
        ColourImage img(9, 9);
        const float c = 4.5f;
        // A hot core in a flickering orange halo whose spikes turn each frame.
        const float turn = f * 0.52f;
        paintShape(
            img, 0, 0, 9, 9,
            [&](float x, float y) {
                const float a = std::atan2(y - c, x - c) + turn;
                // The cosine of twice the angle peaks in size four times a turn, and the sixth
                // power narrows those peaks into spikes. Reach runs from 3.2 to 4.4, just inside
                // the 4.5 to the picture's edge. The pattern repeats every quarter turn, so three
                // steps of 0.52 radians (about 30 degrees) loop without a jump.
                const float reach = 3.2f + 1.2f * std::pow(std::fabs(std::cos(a * 2)), 6.0f);
                return std::hypot(x - c, y - c) <= reach;
            },
            rgb(236, 110, 24));
        paintDisc(img, c, c, 2.7f, rgb(255, 208, 70));
        paintDisc(img, c, c, 1.5f, rgb(255, 252, 220));
        hardenEdges(img);
        frames.push_back(ColourFrame{std::move(img), 4, 4});
    }
    return frames;
}

namespace {

// Strokes of each digit in a 10 by 16 box.
const std::vector<std::vector<Point>> digitStrokes[10] = {
    {{{2, 0}, {8, 0}, {10, 2}, {10, 14}, {8, 16}, {2, 16}, {0, 14}, {0, 2}, {2, 0}}},
    {{{2.5f, 3}, {5.5f, 0}, {5.5f, 16}}, {{2, 16}, {9, 16}}},
    {{{0, 3}, {2, 0}, {8, 0}, {10, 2}, {10, 6}, {0, 16}, {10, 16}}},
    {{{0, 2}, {2, 0}, {8, 0}, {10, 2}, {10, 6}, {8, 7.8f}, {4, 7.8f}},
     {{8, 7.8f}, {10, 10}, {10, 14}, {8, 16}, {2, 16}, {0, 14}}},
    {{{8, 16}, {8, 0}, {0, 11}, {10, 11}}},
    {{{10, 0}, {1, 0}, {0.3f, 7}, {7, 6}, {10, 9}, {10, 14}, {8, 16}, {2, 16}, {0, 14}}},
    {{{9, 1}, {7, 0}, {3, 0}, {0, 4}, {0, 14}, {2, 16}, {8, 16}, {10, 14}, {10, 9}, {8, 7}, {2, 7}, {0, 9}}},
    {{{0, 0}, {10, 0}, {4, 16}}},
    {{{2, 0}, {8, 0}, {9.5f, 2}, {9.5f, 5.5f}, {8, 7.6f}, {2, 7.6f}, {0.5f, 5.5f}, {0.5f, 2}, {2, 0}},
     {{2, 7.6f}, {0, 10}, {0, 14}, {2, 16}, {8, 16}, {10, 14}, {10, 10}, {8, 7.6f}}},
    {{{1, 15}, {3, 16}, {7, 16}, {10, 12}, {10, 2}, {8, 0}, {2, 0}, {0, 2}, {0, 7}, {2, 9}, {8, 9}, {10, 7}}},
};

}  // namespace

std::vector<ColourImage> paintDigits(int& baseline) {
    // Every digit has the same width so that the score does not jitter.
    constexpr int glyphWidth = 16, glyphHeight = 22;
    // The numbers fit the cell: a foot stroke is centred at 2.5 + 16 = 18.5 and ends near 20, the
    // baseline, leaving row 20 for the rim and row 21 for the shadow. A thicker stroke or larger
    // offset needs a larger glyph.
    constexpr float left = 3, top = 2.5f, halfStroke = 1.55f;
    baseline = 20;
    std::vector<ColourImage> digits;
    for (const auto& strokes : digitStrokes) {
        ColourImage img(glyphWidth, glyphHeight);
        for (const std::vector<Point>& stroke : strokes) {
            for (size_t i = 1; i < stroke.size(); ++i) {
                const Point a{stroke[i - 1].x + left, stroke[i - 1].y + top};
                const Point b{stroke[i].x + left, stroke[i].y + top};
                paintShape(
                    img, std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2,
                    [=](float x, float y) {
                        return segmentDistance({x, y}, a, b) <= halfStroke;
                    },
                    [=](float, float y) {
                        // Pale gold at the top to deep amber at the foot.
                        return mix(rgb(255, 252, 214), rgb(250, 158, 30), std::clamp((y - top) / 16, 0.0f, 1.0f));
                    });
            }
        }
        addOutline(img, rgb(48, 22, 8));
        // A shadow one pixel down and right of the rim.
        const ColourImage shape = img;
        // Reading from the copy keeps a new shadow pixel from casting its own shadow down the
        // diagonal. Both loops start at 1 because they look one pixel up and left.
        for (int y = 1; y < glyphHeight; ++y) {
            for (int x = 1; x < glyphWidth; ++x) {
                if (img.at(x, y).a == 0 && shape.at(x - 1, y - 1).a > 0) img.at(x, y) = Rgba{rgb(30, 14, 6), 1};
            }
        }
        digits.push_back(std::move(img));
    }
    return digits;
}

}  // namespace artgen
