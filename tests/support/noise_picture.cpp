// Noise pictures for round trips.
#include "support/noise_picture.h"

namespace testing_support {

// Builds repeatable test data from the caller's generator: about a quarter of the bytes repeat
// their predecessor, which makes the runs.
std::vector<uint8_t> noisePixels(graphics::PixelFormat format, size_t size, std::mt19937& random) {
    std::vector<uint8_t> pixels(size);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = (random() % 4 == 0 && i > 0) ? pixels[i - 1] : static_cast<uint8_t>(random());
    }
    if (format == graphics::PixelFormat::Rgb555) {
        // Odd offsets hold the high byte of each 16-bit pixel.
        for (size_t i = 1; i < pixels.size(); i += 2) pixels[i] &= 0x7F;
    }
    return pixels;
}

void randomColours(graphics::ColourTriple* colours, std::mt19937& random) {
    for (int i = 0; i < 256; ++i) {
        // Braces fix the order of the three draws, left to right.
        colours[i] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    }
}

}  // namespace testing_support
