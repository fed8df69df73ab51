// Packing the used entries of an 8-bit picture into a range of the palette.
#include "graphics/colour/colour_packing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace graphics {

// Moves the colours a picture uses into a range of palette entries while every pixel keeps its
// colour. packIndexedColours drives it: this scan marks the used indices, packingTable plans old
// index to new, and only then are the pixels and the palette rewritten through the same table. All
// checks come before the first write, so a failure leaves the picture untouched.
int usedIndices(const RasterInfo& picture, bool (&used)[256]) {
    std::fill(std::begin(used), std::end(used), false);
    // One store per pixel and no branch; the flags are gathered afterwards.
    uint8_t seen[256] = {};
    const uint8_t* row = picture.pixels;
    for (int y = 0; y < picture.height; ++y, row += picture.pitch) {
        for (int x = 0; x < picture.width; ++x) seen[row[x]] = 1;
    }
    int count = 0;
    for (int i = 0; i < 256; ++i) {
        used[i] = seen[i] != 0;
        count += used[i];
    }
    return count;
}

bool packingTable(const bool (&used)[256], int first, int count, uint8_t (&table)[256]) {
    if (first < 0 || count < 0 || first + count > 256) return false;
    // With count 0, last is first - 1, so no index counts as inside: a picture without pixels
    // still succeeds, and one used index makes it fail.
    const int last = first + count - 1;
    bool taken[256] = {};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
        if (used[i] && i >= first && i <= last) taken[i] = true;
    }
    // free only moves forward, so the two loops share one pass over the range. With first 10,
    // count 3 and used indices 2, 11 and 40, index 2 goes to 10, 11 stays and 40 goes to 12.
    int free = first;
    for (int i = 0; i < 256; ++i) {
        if (!used[i] || (i >= first && i <= last)) continue;
        while (free <= last && taken[free]) ++free;
        if (free > last) return false;
        table[i] = static_cast<uint8_t>(free);
        taken[free] = true;
    }
    return true;
}

void remapIndexedPixels(RasterInfo& picture, const uint8_t (&table)[256]) {
    uint8_t* row = picture.pixels;
    for (int y = 0; y < picture.height; ++y, row += picture.pitch) {
        int x = 0;
        // Eight pixels per load and store: the table lookups stay, but the
        // byte stores, which the compiler must keep apart from the table's
        // loads, become one.
        for (; x + 8 <= picture.width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, row + x, 8);
            uint64_t mapped = 0;
            // Bytes are taken out and put back at the same shift, so the result does not depend on
            // the machine's byte order.
            for (int k = 0; k < 8; ++k) mapped |= uint64_t{table[(eight >> (8 * k)) & 0xFF]} << (8 * k);
            std::memcpy(row + x, &mapped, 8);
        }
        for (; x < picture.width; ++x) row[x] = table[row[x]];
    }
}

ErrorCode packIndexedColours(RasterInfo& picture, int first, int count) {
    if (picture.format != PixelFormat::Indexed8 || picture.palette == nullptr) return ErrorCode::BadFormat;
    if (first < 0 || count < 0 || first + count > 256) return ErrorCode::LimitExceeded;
    bool used[256];
    usedIndices(picture, used);
    uint8_t table[256];
    if (!packingTable(used, first, count, table)) return ErrorCode::LimitExceeded;
    bool moves = false;
    for (int i = 0; i < 256; ++i) moves = moves || table[i] != i;
    if (!moves) return ErrorCode::Ok;

    remapIndexedPixels(picture, table);
    ColourTriple moved[256];
    std::copy(std::begin(picture.palette->colours), std::end(picture.palette->colours), moved);
    for (int i = 0; i < 256; ++i) {
        // A used colour lands only on its own entry or on one no pixel used, so no needed colour
        // is lost. Vacated entries keep their old colour.
        if (used[i]) moved[table[i]] = picture.palette->colours[i];
    }
    picture.palette->setColours(moved, 0, 256);
    return ErrorCode::Ok;
}

}  // namespace graphics
