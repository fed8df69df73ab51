// The system palette object of a display window: the display's twenty static
// colours at entries 0-9 and 246-255, the program's colours in 10-245.
#pragma once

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
    // belongs to entry first + i) and answers end.
    int getEntries(ColourTriple* triples, int first, int end) const;
    // Deletes handle; safe to call twice.
    void destroy();
};

}  // namespace graphics
