// Hard edges and outlines for sprites.
#include "tools/artgen/sprite_finish.h"

namespace artgen {

// Turns soft sprite edges into hard ones, rims the result and adds margins. addOutline hardens
// first, so its neighbour tests see only alpha 0 or 1.
void hardenEdges(ColourImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            Rgba& p = img.at(x, y);
            p.a = p.a >= 0.5f ? 1.0f : 0.0f;
        }
    }
}

void addOutline(ColourImage& img, Rgb colour) {
    hardenEdges(img);
    // Neighbours are read from this copy, since rim pixels written to img would count as shape and
    // spread the rim right and down.
    const ColourImage before = img;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (before.at(x, y).a > 0) continue;
            // Only the four side neighbours count, so a pixel touching the shape just at a corner
            // stays clear.
            const bool touches = (x > 0 && before.at(x - 1, y).a > 0) || (y > 0 && before.at(x, y - 1).a > 0) ||
                                 (x + 1 < img.width() && before.at(x + 1, y).a > 0) ||
                                 (y + 1 < img.height() && before.at(x, y + 1).a > 0);
            if (touches) img.at(x, y) = Rgba{colour, 1};
        }
    }
}

ColourImage padded(const ColourImage& img, int margin) {
    ColourImage out(img.width() + 2 * margin, img.height() + 2 * margin);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) out.at(x + margin, y + margin) = img.at(x, y);
    }
    return out;
}

}  // namespace artgen
