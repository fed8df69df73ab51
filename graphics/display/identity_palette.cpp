// Building the identity palette from the system's static colours and the program's table.
#include "graphics/display/identity_palette.h"

#include <algorithm>
#include <cstdint>

namespace graphics {
namespace {

// Fills a 256-entry table whose two ends are read from the screen and whose middle comes from the
// caller, then makes the palette object from it. setEntries later changes the table only, so a
// handle already made does not follow it.
constexpr int firstFree = 10;
constexpr int endFree = 246;

}  // namespace

IdentityPalette::IdentityPalette(const ColourTriple* colours) {
    logPalette.version = 0x300;
    logPalette.count = 256;
    for (platform::PaletteEntry& e : logPalette.entries) {
        // Blanked first, so the ends stay black when there is no screen context to read.
        e = platform::PaletteEntry{};
    }
    platform::DeviceContext* screen = platform::getDC(nullptr);
    if (screen != nullptr) {
        platform::getSystemPaletteEntries(screen, 0, firstFree, logPalette.entries);
        platform::getSystemPaletteEntries(screen, endFree, 256 - endFree, logPalette.entries + endFree);
        platform::releaseDC(nullptr, screen);
    }
    static const ColourTriple black[256] = {};
    setEntries((colours != nullptr ? colours : black) + firstFree, firstFree, endFree - firstFree);
    handle = platform::createPalette(logPalette);
}

IdentityPalette::~IdentityPalette() { destroy(); }

void IdentityPalette::setEntries(const ColourTriple* triples, int first, int count) {
    if (first < firstFree) {
        const int skipped = firstFree - first;
        count -= skipped;
        // Skips the triples of clipped entries, but not past the end of the input: first 8, count
        // 5 becomes first 10, count 3, two triples on.
        triples += std::min(skipped, std::max(count + skipped, 0));
        first = firstFree;
    }
    // Summed in 64 bits, as first + count could overflow an int.
    if (int64_t{first} + count > endFree) {
        count = endFree - first;
    }
    for (int i = 0; i < count; ++i) {
        const ColourTriple& c = triples[i];
        logPalette.entries[first + i] = platform::PaletteEntry{c.red, c.green, c.blue, platform::PaletteNoCollapse};
    }
}

void IdentityPalette::destroy() {
    if (handle != nullptr) {
        platform::deletePalette(handle);
        handle = nullptr;
    }
}

}  // namespace graphics
