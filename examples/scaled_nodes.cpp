// Teaches: perspective image nodes. A node with a focal distance is drawn at
// focal / depth of its picture's size, around its hot spot; nearer nodes (smaller
// depth) cover farther ones. One card flies towards the viewer and starts over.
//
//   scaled_nodes [--frames n]      (Escape or closing the window quits)
#include <cstdio>

#include "examples/support/example_window.h"

using namespace graphics;

constexpr int16_t canvasWidth = 320;
constexpr int16_t canvasHeight = 200;
// Depths and the focal distance share one unit: a node at depth 256.0 is drawn one to one.
constexpr int32_t focal = toFixed(256);

int main(int argc, char** argv) {
    ColourTriple colours[256] = {};
    for (int i = 10; i < 246; ++i) colours[i] = ColourTriple{uint8_t(255 - i), uint8_t(i), uint8_t(i / 2 + 100)};
    colours[12] = ColourTriple{30, 20, 10};

    examples::ExampleWindow window;
    if (!window.open("scaled nodes", canvasWidth, canvasHeight, colours, DirtyMode::MergeSplit)) return 1;
    window.stage->background = 12;

    // A 48 x 48 card: a checked face inside a border, hot spot in its middle.
    uint8_t pixels[48 * 48];
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            pixels[y * 48 + x] = x < 3 || y < 3 || x > 44 || y > 44 ? 240 : uint8_t((x / 8 + y / 8) % 2 ? 60 : 180);
    RasterImage card(pixels, PixelFormat::Indexed8, 0, 48, 48);
    card.hotX = 24;
    card.hotY = 24;

    // A row of cards going into the distance: depth 256, 512, ... shows them at
    // full, half, a third ... of their size.
    for (int i = 0; i < 5; ++i) {
        const NodePosition at{toFixed(40 + i * 60), toFixed(60), toFixed(256 * (i + 1))};
        new ImageNode(window.stage, at, &card, focal);
    }
    // One card flying in from far away, drawn over the row once it is nearer.
    auto* flyer = new ImageNode(window.stage, NodePosition{toFixed(160), toFixed(130), toFixed(2048)}, &card, focal);
    flyer->setVelocity(0, 0, toFixed(-900));

    const int result = window.run(examples::framesArgument(argc, argv), [&] {
        if (flyer->depth < toFixed(200)) flyer->setDepth(toFixed(2048));
    });
    std::printf("flying card at depth %d: %d x %d pixels; cards in the row: 48, 24, 16, 12, 9 wide\n",
                fixedToInt(flyer->depth), flyer->bounds.width(), flyer->bounds.height());
    window.save("scaled_nodes.png");
    return result;
}
