// The system palette object of a display window: the display's twenty static
// colours at entries 0-9 and 246-255, the program's colours in 10-245.
#pragma once

#include <algorithm>

#include "graphics/core/palette.h"
#include "platform/platform.h"

namespace graphics {

class IdentityPalette {
public:
    // Null when the system could not make the palette; the window then
    // realises no palette of its own.
    platform::LogicalPalette* handle = nullptr;
    platform::LogPalette logPalette;

    // colours: a table of 256 triples (null: all black); entries 10-245 take
    // its colours 10-245.
    explicit IdentityPalette(const ColourTriple* colours);
    ~IdentityPalette();
    IdentityPalette(const IdentityPalette&) = delete;
    IdentityPalette& operator=(const IdentityPalette&) = delete;

    // Program colours for entries first..first+count-1, clipped to 10-245; the
    // first triple belongs to entry first. handle is not changed.
    void setEntries(const ColourTriple* triples, int first, int count);
    // Writes the colours of entries first..end-1 (those inside 0-255; triple i
    // belongs to entry first + i) and answers end. Inline: it needs no platform call.
    int getEntries(ColourTriple* triples, int first, int end) const {
        for (int entry = std::max(first, 0); entry < std::min(end, 256); ++entry) {
            const platform::PaletteEntry& e = logPalette.entries[entry];
            triples[entry - first] = ColourTriple{e.blue, e.green, e.red};
        }
        return end;
    }
    // Deletes handle; safe to call twice.
    void destroy();
};

}  // namespace graphics
