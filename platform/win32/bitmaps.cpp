// The off-screen side: memory contexts and 8-bit top-down DIB sections whose
// colour table follows the caller's (the identity palette, when the library
// makes one).
#include <cstring>

#include "platform/win32/win32_state.h"

namespace platform {

// Keeps a record of which bitmap sits in which memory context, in step with GDI's own selection. A
// new context records GDI's stock bitmap as selected, so the first selectBitmap has something to
// return and deleteContext something to put back. Bitmaps from createDibBitmap can be in one
// context at a time, and deleteBitmap refuses them until they are out of it.
DeviceContext* createOffscreenContext() {
    const HDC hdc = CreateCompatibleDC(nullptr);
    if (hdc == nullptr) return nullptr;
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Offscreen;
    dc->hdc = hdc;
    dc->palette = win32::stockPalette();
    dc->stockBitmap.handle = static_cast<HBITMAP>(GetCurrentObject(hdc, OBJ_BITMAP));
    dc->stockBitmap.stock = true;
    dc->stockBitmap.selectedInto = dc;
    dc->bitmap = &dc->stockBitmap;
    return dc;
}

// The caller's bitmap is swapped for the stock one and survives the context, free to be selected
// elsewhere or deleted. A palette that is not stock only has its selection count lowered.
bool deleteContext(DeviceContext* dc) {
    if (dc == nullptr || dc->kind != DeviceContext::Kind::Offscreen) return false;
    if (dc->bitmap != nullptr && !dc->bitmap->stock) {
        SelectObject(dc->hdc, dc->stockBitmap.handle);
        dc->bitmap->selectedInto = nullptr;
    }
    if (dc->palette != nullptr && !dc->palette->stock) --dc->palette->selections;
    DeleteDC(dc->hdc);
    delete dc;
    return true;
}

bool recommendDibFormat(DibHeader& out) {
    out = DibHeader{};
    out.size = sizeof(BITMAPINFOHEADER);
    out.width = 1;
    // A negative height asks for top-down rows, with the first row at the lowest address.
    out.height = -1;
    out.planes = 1;
    out.bitCount = 8;
    return true;
}

Bitmap* createDibBitmap(DeviceContext* dc, const DibInfo& info, uint8_t** bits) {
    if (dc == nullptr || bits == nullptr || info.header.bitCount != 8 || info.header.compression != 0 ||
        info.header.width <= 0 || info.header.height == 0) {
        return nullptr;
    }
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } native{};
    static_assert(sizeof(RGBQUAD) == sizeof(DibColour));
    native.header.biSize = sizeof(BITMAPINFOHEADER);
    native.header.biWidth = info.header.width;
    native.header.biHeight = info.header.height;
    native.header.biPlanes = 1;
    native.header.biBitCount = 8;
    native.header.biCompression = BI_RGB;
    native.header.biClrUsed = 256;
    std::memcpy(native.colours, info.colours, sizeof native.colours);
    void* pixels = nullptr;
    const HBITMAP handle =
        CreateDIBSection(dc->hdc, reinterpret_cast<const BITMAPINFO*>(&native), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (handle == nullptr || pixels == nullptr) return nullptr;
    auto* bitmap = new Bitmap;
    bitmap->handle = handle;
    // Only the address is kept, so the caller's info has to live as long as this pointer is used;
    // shown is a separate copy of the colours handed to GDI.
    bitmap->info = &info;
    std::memcpy(bitmap->shown, info.colours, sizeof bitmap->shown);
    *bits = static_cast<uint8_t*>(pixels);
    return bitmap;
}

Bitmap* selectBitmap(DeviceContext* dc, Bitmap* bitmap) {
    if (dc == nullptr || bitmap == nullptr || dc->kind != DeviceContext::Kind::Offscreen) return nullptr;
    if (bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) return nullptr;
    if (SelectObject(dc->hdc, bitmap->handle) == nullptr) return nullptr;
    Bitmap* previous = dc->bitmap;
    // A stock bitmap keeps its selectedInto, so it stays refused for any other context. The
    // records change only once SelectObject has succeeded.
    if (previous != nullptr && previous != bitmap && !previous->stock) previous->selectedInto = nullptr;
    bitmap->selectedInto = dc;
    dc->bitmap = bitmap;
    return previous;
}

bool deleteBitmap(Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->stock || bitmap->selectedInto != nullptr) return false;
    DeleteObject(bitmap->handle);
    delete bitmap;
    return true;
}

}  // namespace platform
