// The built-in fonts' letters as strokes on a small grid, from which both
// sizes are drawn.
#pragma once

#include <cstdint>

namespace fontgen {

// Design grid: columns 0 .. 4; rows 0 (accents over capitals), 1 (capital
// top), 3 (small-letter top), 6 (base line, the last row of ink), 7 .. 8
// (descenders). A design is polylines separated by spaces, each point two
// digits "xy" joined by '-'; a lone point is a dot.
//
// An accented letter is a base letter and a mark drawn above it (below for
// the cedilla); capitals under a mark are squeezed into rows 2 .. 6.
enum class Mark : uint8_t { None, Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla };

struct GlyphDesign {
    const char* strokes = nullptr;  // null: the code has no glyph
    uint8_t base = 0;               // nonzero: drawn as this code's design plus mark
    Mark mark = Mark::None;
};

// The design of a character code (ISO 8859-1).
GlyphDesign glyphDesign(uint8_t code);

// The strokes of a mark, in rows 0 .. 1 of the space above the letter (the
// cedilla: rows 7 .. 8 below it).
const char* markStrokes(Mark mark);

}  // namespace fontgen
