// Line pixels in 24.8 fixed point: first pixel at the start point, one step per
// whole pixel of the major axis, asymmetric between the two directions.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"

namespace palette8_test {
namespace {

using graphics::Fixed;

class RecordingCanvas : public GenericCanvas8 {
public:
    using GenericCanvas8::GenericCanvas8;
    std::vector<std::pair<int, int>> plotted;
    void plot(int32_t x, int32_t y) override { plotted.push_back({x, y}); }
};

struct LineCase {
    Fixed x1, y1, x2, y2;
    std::vector<std::pair<int, int>> expected;
};

TEST(Line, PlotsTheListedPixelsInOrder) {
    const std::vector<LineCase> cases = {
        {0, 0, 0, 0, {}},                                    // no length
        {0, 0, 100, 0, {{0, 0}}},                            // under one pixel
        {0, 0, 768, 768, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},  // diagonal, y-major when equal
        // x-major with sy = 76: 10 * 76 = 760 < 768 keeps the last pixel on row 2.
        {0, 0, 2560, 768, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
        // The same line drawn back: sy = -76 (truncated toward zero) picks other pixels.
        {2560, 768, 0, 0, {{10, 3}, {9, 2}, {8, 2}, {7, 2}, {6, 1}, {5, 1}, {4, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {1280, 1280, 768, 1536, {{5, 5}, {4, 5}, {3, 6}}},  // x-major leftwards
        // y-major upwards, sx = -100; the shifts round toward minus infinity.
        {1280, 1280, 980, 512, {{5, 5}, {4, 4}, {4, 3}, {3, 2}}},
        {0, 1280, 512, 768, {{0, 5}, {1, 4}, {2, 3}}},            // equal axes, dy < 0
        {300, 300, 300, 1100, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},  // vertical, fractional start
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        Pixels p(PixelFormat::Indexed8, 16, 16);
        RecordingCanvas canvas(p.info);
        canvas.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(canvas.plotted, c.expected);
    }
}

TEST(Line, Canvas8DrawsInTheCurrentColour) {
    Pixels p(PixelFormat::Indexed8, 8, 8);
    graphics::Canvas8 canvas(p.info);
    canvas.setColorIndex(3);
    canvas.line(0, 0, 768, 768);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.at(i, i), 3) << "pixel " << i;
    EXPECT_EQ(p.at(4, 4), 0);
}

}  // namespace
}  // namespace palette8_test
