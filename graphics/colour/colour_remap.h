// Remap tables for translucency, fog and tinting on 256-colour surfaces: for each
// source pixel value, a 256-byte table from the target pixel to its replacement.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"

namespace graphics {

// Entry i is i: the table of every source value that has no effect of its own.
extern const uint8_t identityTable[256];

// 256 remap tables, one per source pixel value, for blends between a drawn image and what lies beneath.
class ColorRemapSet {
public:
    // Drawing through the set replaces target pixel t under source pixel s by
    // tables[s][t]. An entry equal to identityTable has no table of its own;
    // any other entry is a 256-byte table owned by the set.
    const uint8_t* tables[256];

    // Starts with every entry at identityTable, as init leaves it.
    ColorRemapSet() { init(); }
    // Frees every own table still held.
    ~ColorRemapSet();
    ColorRemapSet(const ColorRemapSet&) = delete;
    ColorRemapSet& operator=(const ColorRemapSet&) = delete;

    // Points every entry at identityTable; own tables still held are forgotten,
    // so call it only on a fresh set or after releaseTables.
    void init();
    // Gives entry index a table of its own (contents undefined until a builder
    // fills it); false only when the memory cannot be had.
    bool ensureOwnTable(int index);
    // Frees the own tables of entries first.. below first + count, stopping at 255.
    void releaseTables(int first, int count);
    // The writable table of entry index, or null while it still shares identityTable.
    uint8_t* ownTable(int index);

    // The builders fill entries index..index + count - 1 (kept within 0..255 by
    // the caller) and return OutOfMemory at once when a table cannot be had; the
    // tables built before it stay and the failed entry keeps identityTable.

    // Blends towards target with alphas spread evenly from alphaFrom to alphaTo.
    ErrorCode makeBlendRange(int index, int count, const Palette& palette, ColourTriple target, int alphaFrom,
                             int alphaTo);
    // Blends each entry towards the palette's own colour of that entry.
    ErrorCode makeBlendSelf(int first, int count, const Palette& palette, int alpha);
    // Tints each entry towards the palette's own colour of that entry.
    ErrorCode makeTintRange(int first, int count, const Palette& palette);

    // The tables of entries 1 to 255 as one block of 256 rows of 256 bytes, or
    // null. Row s - 1 is entry s's table and row 255 is the identity, so a
    // transparent draw can look up every pixel, 0 included, at
    // ((s - 1) & 255) * 256 + t. Non-null only while every entry 1 to 255 is
    // identityTable or the row the set gave it (entries changed by hand make
    // it null; the draws then follow the pointers).
    const uint8_t* sourceRows() const;

private:
    // Entries 1 to 255 get rows of one block, taken at the first own table;
    // rows of entries without a table of their own hold the identity. Entry 0,
    // and every entry if the block cannot be had, get 256 bytes each.
    uint8_t* block_ = nullptr;
    // What each entry 1 to 255 was last set to by the set itself.
    const uint8_t* given_[256];
    bool inBlock(const uint8_t* table) const;
};

// Moves every palette colour alpha/256 of the way towards target and stores the
// index of the result: alpha 0 keeps each colour, 256 replaces it by target.
void makeBlendTable(uint8_t* table, const Palette& palette, ColourTriple target, int alpha);
// Replaces every palette colour by colour scaled to that colour's brightness.
void makeTintTable(uint8_t* table, const Palette& palette, ColourTriple colour);

}  // namespace graphics
