// Building and releasing the remap tables of a ColorRemapSet.
#include "graphics/colour/colour_remap.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace graphics {

namespace {

// Builds tables that turn the palette index of a target pixel into the index of its blended or
// tinted colour. The set's builders first secure an own table for an entry, then makeBlendTable or
// makeTintTable mixes each of the 256 palette colours and finds an index for the result here, by
// the palette's inverse table if it has one, else by a nearest-colour search. The address of
// identityTable marks entries without a table of their own, and the set tests it before it
// allocates, frees or hands out a writable table.
uint8_t indexOfColour(const Palette& palette, ColourTriple colour) {
    if (palette.inverse != nullptr) return palette.inverse[toRgb555(colour)];
    return palette.nearestColour(colour, 0, 255);
}

// Alphas outside 0..256 would push a component below 0 as well as above 255.
uint8_t clampComponent(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The 128 is half of 256 and rounds to nearest: target 255 over colour 0 at alpha 128 gives (32640
// + 128) >> 8 = 128, where plain truncation would give 127.
uint8_t blendComponent(int target, int colour, int alpha) {
    return clampComponent((target * alpha + colour * (256 - alpha) + 128) >> 8);
}

}  // namespace

// Constant-initialised, so it holds its values before any constructor runs.
constinit const uint8_t identityTable[256] = {
#define IDENTITY_ROW(n) \
    n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, n + 10, n + 11, n + 12, n + 13, n + 14, n + 15
    IDENTITY_ROW(0),   IDENTITY_ROW(16),  IDENTITY_ROW(32),  IDENTITY_ROW(48),  IDENTITY_ROW(64),  IDENTITY_ROW(80),
    IDENTITY_ROW(96),  IDENTITY_ROW(112), IDENTITY_ROW(128), IDENTITY_ROW(144), IDENTITY_ROW(160), IDENTITY_ROW(176),
    IDENTITY_ROW(192), IDENTITY_ROW(208), IDENTITY_ROW(224), IDENTITY_ROW(240),
#undef IDENTITY_ROW
};

namespace {

constexpr size_t blockRows = 256;
// Reads of a few bytes at once past a row's last entry stay inside the block.
constexpr size_t blockBytes = blockRows * 256 + 64;

void fillIdentity(uint8_t* row) { std::memcpy(row, identityTable, 256); }

}  // namespace

ColorRemapSet::~ColorRemapSet() {
    releaseTables(0, 256);
    delete[] block_;
}

void ColorRemapSet::init() {
    for (const uint8_t*& table : tables) table = identityTable;
    for (const uint8_t*& table : given_) table = identityTable;
    if (block_ != nullptr) {
        for (size_t row = 0; row < blockRows; ++row) fillIdentity(block_ + row * 256);
    }
}

bool ColorRemapSet::inBlock(const uint8_t* table) const {
    return block_ != nullptr && table >= block_ && table < block_ + blockRows * 256;
}

bool ColorRemapSet::ensureOwnTable(int index) {
    if (tables[index] != identityTable) return true;
    if (index > 0 && block_ == nullptr) {
        block_ = new (std::nothrow) uint8_t[blockBytes];
        if (block_ != nullptr) {
            for (size_t row = 0; row < blockRows; ++row) fillIdentity(block_ + row * 256);
            std::memset(block_ + blockRows * 256, 0, blockBytes - blockRows * 256);
        }
    }
    uint8_t* table = index > 0 && block_ != nullptr ? block_ + (index - 1) * 256 : new (std::nothrow) uint8_t[256];
    if (table == nullptr) return false;
    tables[index] = table;
    given_[index] = table;
    return true;
}

void ColorRemapSet::releaseTables(int first, int count) {
    for (int i = first < 0 ? 0 : first; i < first + count && i < 256; ++i) {
        if (tables[i] != identityTable) {
            if (inBlock(tables[i])) {
                // Whichever row it was, it goes back to the identity its
                // entry now stands for.
                fillIdentity(const_cast<uint8_t*>(tables[i]));
            } else {
                delete[] tables[i];
            }
            tables[i] = identityTable;
            given_[i] = identityTable;
        }
    }
}

const uint8_t* ColorRemapSet::sourceRows() const {
    if (block_ == nullptr) return nullptr;
    // Checked at every draw that would use the block: the library's block
    // compare goes through the 2 KiB of pointers far faster than a loop.
    const bool same = std::memcmp(tables + 1, given_ + 1, 255 * sizeof tables[0]) == 0;
    return same ? block_ : nullptr;
}

uint8_t* ColorRemapSet::ownTable(int index) {
    // Own tables come from ensureOwnTable as writable memory; only the shared
    // identity table is truly constant.
    return tables[index] == identityTable ? nullptr : const_cast<uint8_t*>(tables[index]);
}

ErrorCode ColorRemapSet::makeBlendRange(int index, int count, const Palette& palette, ColourTriple target,
                                        int alphaFrom, int alphaTo) {
    for (int i = 0; i < count; ++i) {
        if (!ensureOwnTable(index + i)) return ErrorCode::OutOfMemory;
        // Multiplying before dividing keeps the steps even: 0 to 256 over five entries gives 0,
        // 64, 128, 192, 256. A single entry takes alphaFrom, which also avoids dividing by zero.
        const int alpha = count <= 1 ? alphaFrom : alphaFrom + (alphaTo - alphaFrom) * i / (count - 1);
        makeBlendTable(ownTable(index + i), palette, target, alpha);
    }
    return ErrorCode::Ok;
}

ErrorCode ColorRemapSet::makeBlendSelf(int first, int count, const Palette& palette, int alpha) {
    for (int e = first; e < first + count; ++e) {
        if (!ensureOwnTable(e)) return ErrorCode::OutOfMemory;
        // e serves as both source pixel value and palette index, so each drawn pixel blends its
        // own colour over what lies beneath.
        makeBlendTable(ownTable(e), palette, palette.colours[e], alpha);
    }
    return ErrorCode::Ok;
}

ErrorCode ColorRemapSet::makeTintRange(int first, int count, const Palette& palette) {
    for (int e = first; e < first + count; ++e) {
        if (!ensureOwnTable(e)) return ErrorCode::OutOfMemory;
        makeTintTable(ownTable(e), palette, palette.colours[e]);
    }
    return ErrorCode::Ok;
}

void makeBlendTable(uint8_t* table, const Palette& palette, ColourTriple target, int alpha) {
    for (int i = 0; i < 256; ++i) {
        const ColourTriple& c = palette.colours[i];
        const ColourTriple mixed{blendComponent(target.blue, c.blue, alpha),
                                 blendComponent(target.green, c.green, alpha),
                                 blendComponent(target.red, c.red, alpha)};
        table[i] = indexOfColour(palette, mixed);
    }
}

// The three components count equally towards brightness. White sums to 765 and gives brightness
// 255, so a tint component of 200 becomes (200 * 255) >> 8 = 199; no clamping is needed.
void makeTintTable(uint8_t* table, const Palette& palette, ColourTriple colour) {
    for (int i = 0; i < 256; ++i) {
        const ColourTriple& c = palette.colours[i];
        // 768 rather than 765 as the divisor keeps white at 255, so a tint never
        // exceeds its colour.
        const int brightness = (c.blue + c.green + c.red) * 256 / 768;
        const ColourTriple tinted{static_cast<uint8_t>((colour.blue * brightness) >> 8),
                                  static_cast<uint8_t>((colour.green * brightness) >> 8),
                                  static_cast<uint8_t>((colour.red * brightness) >> 8)};
        table[i] = indexOfColour(palette, tinted);
    }
}

}  // namespace graphics
