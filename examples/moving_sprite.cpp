// Teaches: a window with a stage, an image node that moves by its own
// velocity, and how the stage redraws only the areas that changed (its dirty
// rectangles) instead of the whole window.
//
//   moving_sprite [--frames n]      (Escape or closing the window quits)
#include <cstdio>

#include "examples/support/example_window.h"

using namespace graphics;

constexpr int16_t canvasWidth = 320;
constexpr int16_t canvasHeight = 200;
constexpr int16_t ballSize = 24;

int main(int argc, char** argv) {
    // Entries 10-245 are the program's own; 0-9 and 246-255 stay the display's.
    ColourTriple colours[256] = {};
    for (int i = 10; i < 246; ++i) colours[i] = ColourTriple{uint8_t(i), uint8_t(i / 2), 40};
    colours[10] = ColourTriple{60, 30, 20};  // the background

    examples::ExampleWindow window;
    if (!window.open("moving sprite", canvasWidth, canvasHeight, colours, DirtyMode::MergeUnion)) return 1;
    window.stage->background = 10;  // every redrawn area is filled with entry 10 first

    // A ball: a transparent raster, where pixel value 0 leaves the canvas alone.
    uint8_t pixels[ballSize * ballSize] = {};
    for (int y = 0; y < ballSize; ++y) {
        for (int x = 0; x < ballSize; ++x) {
            const int dx = 2 * x - ballSize + 1;
            const int dy = 2 * y - ballSize + 1;
            if (dx * dx + dy * dy < ballSize * ballSize) pixels[y * ballSize + x] = uint8_t(245 - (x + y) * 4);
        }
    }
    RasterImage ball(pixels, PixelFormat::Indexed8, 1, ballSize, ballSize);
    ball.hotX = ballSize / 2;  // the node's position is the ball's centre
    ball.hotY = ballSize / 2;

    // Positions and velocities are Fixed (pixels * 256), velocities per second.
    // A node takes a depth above 0 to be drawn; the stage owns and deletes it.
    auto* node = new ImageNode(window.stage, NodePosition{toFixed(40), toFixed(60), toFixed(1)}, &ball);
    node->setVelocity(toFixed(150), toFixed(90), 0);

    const int result = window.run(examples::framesArgument(argc, argv), [&] {
        // Bounce off the edges: reverse the velocity once the ball is past one.
        const int x = fixedToInt(node->x);
        const int y = fixedToInt(node->y);
        if ((x < ballSize / 2 && node->vx < 0) || (x > canvasWidth - ballSize / 2 && node->vx > 0))
            node->setVelocity(-node->vx, node->vy, 0);
        if ((y < ballSize / 2 && node->vy < 0) || (y > canvasHeight - ballSize / 2 && node->vy > 0))
            node->setVelocity(node->vx, -node->vy, 0);
    });
    // Each frame the stage redrew only the ball's old and new rectangles
    // (MergeUnion joins them when they overlap), not the whole canvas.
    std::printf("ball at (%d, %d), covering %d x %d pixels of the %d x %d canvas\n", fixedToInt(node->x),
                fixedToInt(node->y), node->bounds.width(), node->bounds.height(), canvasWidth, canvasHeight);
    window.save("moving_sprite.png");
    return result;
}
