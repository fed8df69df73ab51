// Logical palettes and the system palette. On a palette display GDI keeps the
// system palette; on a true-colour display (every display today) there is
// none, so the backend keeps the one the platform describes: the stock
// palette's twenty static colours at 0-9 and 246-255, and the free entries
// 10-245 as the last realised palette left them.
#include <algorithm>
#include <cstring>

#include "platform/win32/win32_state.h"

namespace platform {
namespace {

// Creates, selects, realises and deletes logical palettes, and answers what the system palette
// holds. Each palette counts the contexts it is selected into, and deletePalette refuses while
// that count is above zero. Realising and reading both ask the display first: a palette display is
// served by GDI, while on others both use one table shared by all contexts, which realizePalette
// changes and getSystemPaletteEntries copies out.
bool paletteDisplay(HDC hdc) { return (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) != 0; }

// The table is filled on the first call and kept from then on. Entries 10 to 245 stay zero, which
// is black, until a palette is realised.
PaletteEntry* systemModel() {
    static PaletteEntry entries[256];
    static bool made = false;
    if (!made) {
        PALETTEENTRY statics[20]{};
        GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, statics);
        // The stock palette's twenty colours are split between both ends: for i = 3, colour 3 goes
        // to entry 3 and colour 13 to entry 249.
        for (int i = 0; i < 10; ++i) {
            entries[i] = PaletteEntry{statics[i].peRed, statics[i].peGreen, statics[i].peBlue, 0};
            entries[246 + i] = PaletteEntry{statics[10 + i].peRed, statics[10 + i].peGreen, statics[10 + i].peBlue, 0};
        }
        made = true;
    }
    return entries;
}

}  // namespace

LogicalPalette* createPalette(const LogPalette& log) {
    if (log.count == 0 || log.count > 256) return nullptr;
    // LOGPALETTE's entries follow its version and count, as in LogPalette.
    static_assert(sizeof(PALETTEENTRY) == sizeof(PaletteEntry));
    // LOGPALETTE already contains one entry, so 255 more make room for the largest permitted
    // count, 256.
    alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)];
    auto* native = reinterpret_cast<LOGPALETTE*>(storage);
    native->palVersion = log.version;
    native->palNumEntries = log.count;
    std::memcpy(native->palPalEntry, log.entries, log.count * sizeof(PALETTEENTRY));
    const HPALETTE handle = CreatePalette(native);
    if (handle == nullptr) return nullptr;
    auto* palette = new LogicalPalette;
    palette->handle = handle;
    // The colours are kept beside the handle because realizePalette reads them from here when it
    // updates the table.
    palette->log = log;
    return palette;
}

LogicalPalette* selectPalette(DeviceContext* dc, LogicalPalette* palette) {
    if (dc == nullptr || palette == nullptr) return nullptr;
    // The native selection comes first, so a failure leaves the counts and the context's palette
    // as they were.
    if (SelectPalette(dc->hdc, palette->handle, FALSE) == nullptr) return nullptr;
    LogicalPalette* previous = dc->palette;
    // Selecting the palette that is already current lowers its count and raises it again, so the
    // total stays right.
    if (previous != nullptr && !previous->stock) --previous->selections;
    if (!palette->stock) ++palette->selections;
    dc->palette = palette;
    return previous != nullptr ? previous : win32::stockPalette();
}

int realizePalette(DeviceContext* dc) {
    if (dc == nullptr || dc->kind == DeviceContext::Kind::Offscreen || dc->palette == nullptr || dc->palette->stock) {
        return 0;
    }
    if (paletteDisplay(dc->hdc)) {
        const UINT changed = RealizePalette(dc->hdc);
        return changed == GDI_ERROR ? 0 : static_cast<int>(changed);
    }
    RealizePalette(dc->hdc);
    PaletteEntry* model = systemModel();
    const LogPalette& log = dc->palette->log;
    int changed = 0;
    // Static colours are never overwritten, and a short palette changes no more than it has: with
    // 16 entries, just 10 to 15 are compared. The result counts entries whose colour differed, so
    // realising the same palette again returns 0.
    for (int i = 10; i < 246 && i < log.count; ++i) {
        const PaletteEntry& entry = log.entries[i];
        if (model[i].red != entry.red || model[i].green != entry.green || model[i].blue != entry.blue) {
            model[i] = PaletteEntry{entry.red, entry.green, entry.blue, 0};
            ++changed;
        }
    }
    return changed;
}

bool deletePalette(LogicalPalette* palette) {
    // On false nothing has been freed, and the caller's pointer is as valid as before.
    if (palette == nullptr || palette->stock || palette->selections > 0) return false;
    DeleteObject(palette->handle);
    delete palette;
    return true;
}

int getSystemPaletteEntries(DeviceContext* dc, int first, int count, PaletteEntry* out) {
    if (dc == nullptr || out == nullptr || first < 0 || count <= 0 || first >= 256) return 0;
    // Requests running past the end are cut short: first 250 with count 20 gives 6 entries.
    count = std::min(count, 256 - first);
    if (paletteDisplay(dc->hdc)) {
        return static_cast<int>(GetSystemPaletteEntries(dc->hdc, first, count, reinterpret_cast<PALETTEENTRY*>(out)));
    }
    std::copy(systemModel() + first, systemModel() + first + count, out);
    return count;
}

}  // namespace platform
