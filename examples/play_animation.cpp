// Teaches: animations. Frames go into an image list, which is written as an
// ASA file and read back (FLI, FLC and CEL files load the same way); a sprite
// node then plays a run of the frames at a rate while it moves.
//
//   play_animation [--frames n]      (Escape or closing the window quits)
#include <cstdio>

#include "examples/support/example_window.h"

using namespace graphics;

constexpr int16_t canvasWidth = 320;
constexpr int16_t canvasHeight = 120;
constexpr int frameCount = 8;
constexpr int16_t size = 40;

// Frame f: a bar turned by f / 16 of a turn, in colours 20 + 20 f, on 0.
static void drawFrame(uint8_t* pixels, int f) {
    const float pi = 3.14159265f;
    const float c = __builtin_cosf(f * pi / frameCount);
    const float s = __builtin_sinf(f * pi / frameCount);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x - size / 2 + 0.5f;
            const float dy = y - size / 2 + 0.5f;
            const float along = dx * c + dy * s;
            const float across = dx * s - dy * c;
            const bool bar = along * along < 18 * 18 && across * across < 5 * 5;
            pixels[y * size + x] = bar ? uint8_t(20 + 20 * f) : 0;
        }
    }
}

int main(int argc, char** argv) {
    ColourTriple colours[256] = {};
    for (int i = 10; i < 246; ++i) colours[i] = ColourTriple{uint8_t(255 - i), 200, uint8_t(i)};
    colours[11] = ColourTriple{40, 30, 30};

    // Write the animation: the list copies each frame (deepCopy) into its slot.
    {
        ImageList frames;
        uint8_t pixels[size * size];
        for (int f = 0; f < frameCount; ++f) {
            drawFrame(pixels, f);
            RasterImage frame(pixels, PixelFormat::Indexed8, 1, size, size);
            if (frames.setImage(frame, true, f) != ErrorCode::Ok) return 1;
        }
        Palette palette;
        palette.setColours(colours, 0, 256);
        const ErrorCode saved = saveAnimation("spinner.asa", frames, 256 / 12, palette);  // 1/12 s a frame
        if (saved != ErrorCode::Ok) {
            std::fprintf(stderr, "could not write spinner.asa: %s\n", errorMessage(saved));
            return 1;
        }
        std::printf("wrote spinner.asa\n");
    }

    // Read it back: the frames, and the colours the file carries.
    ErrorCode result = ErrorCode::Ok;
    Palette* fileColours = nullptr;
    ImageList* frames = loadAnimation("spinner.asa", result, fileColours);
    if (frames == nullptr) {
        std::fprintf(stderr, "spinner.asa: %s\n", errorMessage(result));
        return 1;
    }
    int loaded = 0;
    while (frames->imageAt(loaded) != nullptr) ++loaded;
    // Frames may come back RunPacked8 where packing made them shorter.
    std::printf("read %d frames, the first one %s\n", loaded,
                frames->imageAt(0)->format == PixelFormat::RunPacked8 ? "run-packed" : "plain");
    for (int f = 0; f < loaded; ++f) {  // the hot spot is where the node's position lands
        frames->imageAt(f)->hotX = size / 2;
        frames->imageAt(f)->hotY = size / 2;
        frames->imageAt(f)->transparent = 1;
    }

    int exitCode = 1;
    {
        examples::ExampleWindow window;
        if (window.open("play animation", canvasWidth, canvasHeight, fileColours ? fileColours->colours : colours,
                        DirtyMode::MergeUnion)) {
            window.stage->background = 11;
            // All eight frames at 12 a second, looping (playOnce false).
            const AnimSequence spin{0, int16_t(loaded), 12.0f};
            auto* sprite =
                new Sprite(window.stage, NodePosition{toFixed(30), toFixed(60), toFixed(1)}, frames, spin, false);
            sprite->setVelocity(toFixed(60), 0, 0);
            exitCode = window.run(examples::framesArgument(argc, argv), [&] {
                if (sprite->x > toFixed(canvasWidth - 30)) sprite->setX(toFixed(30));
            });
            std::printf("sprite at x %d showing frame %d\n", fixedToInt(sprite->x), sprite->current);
            window.save("play_animation.png");
        }
    }  // the window, its stage and the sprite go before the frames they show
    delete frames;
    delete fileColours;
    return exitCode;
}
