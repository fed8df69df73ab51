// Device contexts of windows and the screen, and the copies from the
// off-screen bitmap to them: BitBlt one to one, StretchBlt when scaled.
#include <cstring>

#include "platform/win32/win32_state.h"

namespace platform {
namespace {

// Wraps native device contexts in heap-allocated objects and draws through them with GDI.
// beginPaint pairs with endPaint and getDC with releaseDC; the closing call puts back the native
// palette found at the start, returns the context to Windows and deletes the wrapper. Copies first
// bring the source bitmap's colour table up to date. They flush GDI at once unless the target's
// window is between beginFrame and endFrame, in which case endFrame flushes for them.
DeviceContext* wrap(DeviceContext::Kind kind, HDC hdc, Window* window) {
    auto* dc = new DeviceContext;
    dc->kind = kind;
    dc->hdc = hdc;
    dc->window = window;
    dc->palette = win32::stockPalette();
    return dc;
}

// Gives the section the colours its table holds now: the platform promises
// that copies show them, however they changed since the last copy.
void refreshColours(DeviceContext* source) {
    Bitmap* bitmap = source->bitmap;
    if (bitmap == nullptr || bitmap->stock || bitmap->info == nullptr) return;
    // The caller edits its table without notice, so it is compared with the copy last given to
    // GDI, and an unchanged table costs no GDI call.
    if (std::memcmp(bitmap->shown, bitmap->info->colours, sizeof bitmap->shown) == 0) return;
    std::memcpy(bitmap->shown, bitmap->info->colours, sizeof bitmap->shown);
    SetDIBColorTable(source->hdc, 0, 256, reinterpret_cast<const RGBQUAD*>(bitmap->shown));
}

// Takes back the selection that selectPalette counted for this context; without that,
// deletePalette would go on refusing the palette. Stock palettes are not counted.
void release(DeviceContext* dc) {
    if (dc->palette != nullptr && !dc->palette->stock) --dc->palette->selections;
    delete dc;
}

}  // namespace

DeviceContext* beginPaint(Window* window, PaintInfo& paint) {
    if (window == nullptr) return nullptr;
    // The wrapper is made before BeginPaint because its own PAINTSTRUCT is filled there and has to
    // last until endPaint.
    auto* dc = wrap(DeviceContext::Kind::Painting, nullptr, window);
    dc->hdc = BeginPaint(window->hwnd, &dc->paint);
    if (dc->hdc == nullptr) {
        delete dc;
        return nullptr;
    }
    // Noted before the caller can select a palette, so that endPaint can put the original back.
    dc->firstPalette = static_cast<HPALETTE>(GetCurrentObject(dc->hdc, OBJ_PAL));
    paint.dc = dc;
    const RECT& area = dc->paint.rcPaint;
    paint.area = Rect{area.left, area.top, area.right, area.bottom};
    return dc;
}

void endPaint(Window* window, const PaintInfo& paint) {
    if (window == nullptr || paint.dc == nullptr) return;
    // The native palette is restored while the context is still valid, so the caller's palette is
    // no longer selected in it when it is given back.
    if (paint.dc->firstPalette != nullptr) SelectPalette(paint.dc->hdc, paint.dc->firstPalette, FALSE);
    EndPaint(window->hwnd, &paint.dc->paint);
    release(paint.dc);
}

DeviceContext* getDC(Window* window) {
    // GetDC takes a null handle to mean the whole screen, so a window without a native handle is
    // turned away here and does not get the screen's context.
    if (window != nullptr && window->hwnd == nullptr) return nullptr;
    const HDC hdc = GetDC(window != nullptr ? window->hwnd : nullptr);
    if (hdc == nullptr) return nullptr;
    DeviceContext* dc =
        wrap(window != nullptr ? DeviceContext::Kind::Window : DeviceContext::Kind::Screen, hdc, window);
    dc->firstPalette = static_cast<HPALETTE>(GetCurrentObject(hdc, OBJ_PAL));
    return dc;
}

int releaseDC(Window* window, DeviceContext* dc) {
    // Painting contexts must end through endPaint, and offscreen ones do not come from GetDC. For
    // both, 0 is returned and the wrapper stays alive.
    if (dc == nullptr || dc->kind == DeviceContext::Kind::Offscreen || dc->kind == DeviceContext::Kind::Painting) {
        return 0;
    }
    if (dc->firstPalette != nullptr) SelectPalette(dc->hdc, dc->firstPalette, FALSE);
    const int released = ReleaseDC(window != nullptr ? window->hwnd : nullptr, dc->hdc);
    release(dc);
    return released;
}

bool copyArea(DeviceContext* target, int targetX, int targetY, int width, int height, DeviceContext* source,
              int sourceX, int sourceY) {
    if (target == nullptr || source == nullptr) return false;
    refreshColours(source);
    const bool copied =
        BitBlt(target->hdc, targetX, targetY, width, height, source->hdc, sourceX, sourceY, SRCCOPY) != 0;
    // Targets without a window, such as the screen, have no frame to wait for and are flushed at
    // once.
    if (target->window == nullptr || !target->window->inFrame) GdiFlush();
    return copied;
}

bool stretchArea(DeviceContext* target, int targetX, int targetY, int targetWidth, int targetHeight,
                 DeviceContext* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    if (target == nullptr || source == nullptr) return false;
    refreshColours(source);
    // Whole pixels, no blending: an 8-bit picture keeps its colours when scaled.
    SetStretchBltMode(target->hdc, COLORONCOLOR);
    const bool copied = StretchBlt(target->hdc, targetX, targetY, targetWidth, targetHeight, source->hdc, sourceX,
                                   sourceY, sourceWidth, sourceHeight, SRCCOPY) != 0;
    if (target->window == nullptr || !target->window->inFrame) GdiFlush();
    return copied;
}

// GDI batches its drawing; a frame's copies reach the screen together when
// the batch is flushed at its end.
void beginFrame(Window* window) {
    // A flag and not a count: after two calls in a row, the first endFrame ends the frame.
    if (window != nullptr) window->inFrame = true;
}

void endFrame(Window* window) {
    if (window == nullptr || !window->inFrame) return;
    window->inFrame = false;
    GdiFlush();
}

bool fillArea(DeviceContext* dc, const Rect& area, PaletteEntry colour) {
    if (dc == nullptr) return false;
    const HBRUSH brush = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
    if (brush == nullptr) return false;
    // FillRect leaves out the right and bottom edges: an area of 0, 0, 10, 5 fills columns 0 to 9
    // and rows 0 to 4.
    const RECT native{area.left, area.top, area.right, area.bottom};
    const bool filled = FillRect(dc->hdc, &native, brush) != 0;
    DeleteObject(brush);
    return filled;
}

}  // namespace platform
