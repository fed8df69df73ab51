// Off-screen contexts and 8-bit bitmaps, and their copies to windows, one to one or scaled.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/common/window_system.h"

namespace platform {
namespace {

using detail::state;

constexpr int largestSide = 32767;

bool bitmapAlive(const Bitmap* bitmap) {
    const auto& bitmaps = state().bitmaps;
    return bitmap != nullptr &&
           std::any_of(bitmaps.begin(), bitmaps.end(), [&](const auto& b) { return b.get() == bitmap; });
}

const uint8_t* sourceRow(const Bitmap& bitmap, int y) {
    const int row = bitmap.topDown ? y : bitmap.height - 1 - y;
    return bitmap.bits.get() + static_cast<size_t>(row) * bitmap.pitch;
}

// What a copy reads and writes: a bitmap with colours, and a shown window's pixels.
struct CopyEnds {
    const Bitmap* bitmap = nullptr;
    Window* window = nullptr;
    Frame frame;
    const uint32_t* colours = nullptr;  // 256 entries in the window's pixel format
};

// The bitmap's colour table in the window's pixel format. Remade only when the
// table or the window's pixels changed, since a frame may copy many areas.
const uint32_t* nativeColoursFor(Window& window, const Bitmap& bitmap, const Frame& frame) {
    Window::NativeColours& cache = window.nativeColours;
    const DibColour* source = bitmap.info->colours;
    if (!cache.valid || cache.pixels != frame.pixels || std::memcmp(cache.source, source, sizeof cache.source) != 0) {
        for (int i = 0; i < 256; ++i) {
            cache.colours[i] = detail::nativeColour(window.native, source[i].red, source[i].green, source[i].blue);
        }
        std::memcpy(cache.source, source, sizeof cache.source);
        cache.pixels = frame.pixels;
        cache.valid = true;
    }
    return cache.colours;
}

// Answers false for contexts that cannot take part in a copy; a copy to the
// whole screen is accepted and draws nothing, so ends.window stays null.
bool prepareCopy(DeviceContext* target, DeviceContext* source, CopyEnds& ends) {
    if (!detail::contextValid(target) || !detail::contextValid(source) ||
        source->kind != DeviceContext::Kind::Offscreen || target->kind == DeviceContext::Kind::Offscreen) {
        return false;
    }
    ends.bitmap = source->bitmap;
    if (ends.bitmap == nullptr || ends.bitmap->info == nullptr || target->window == nullptr ||
        !detail::nativeFrame(target->window->native, ends.frame)) {
        return true;
    }
    ends.window = target->window;
    ends.colours = nativeColoursFor(*ends.window, *ends.bitmap, ends.frame);
    return true;
}

// One row of bitmap indices turned into window pixels. The rows do not overlap
// and every index has an entry in the table, so the loop is a plain lookup and
// store that the compiler may unroll and schedule freely.
void convertRow(const uint8_t* __restrict from, uint32_t* __restrict to, const uint32_t* __restrict table, int count) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four indices read as one word: the loop is bound by its loads and
        // stores, so one load serves four pixels.
        for (; x + 4 <= count; x += 4) {
            uint32_t four;
            std::memcpy(&four, from + x, 4);
            const uint32_t quad[4] = {table[four & 0xFF], table[(four >> 8) & 0xFF], table[(four >> 16) & 0xFF],
                                      table[four >> 24]};
            std::memcpy(to + x, quad, sizeof quad);
        }
    }
    for (; x < count; ++x) {
        to[x] = table[from[x]];
    }
}

// The same through a table of source columns, one per target pixel.
void convertColumns(const uint8_t* __restrict from, const int* __restrict columns, uint32_t* __restrict to,
                    const uint32_t* __restrict table, int count) {
    for (int x = 0; x < count; ++x) {
        to[x] = table[from[columns[x]]];
    }
}

uint32_t* targetRow(const Frame& frame, int y) {
    return reinterpret_cast<uint32_t*>(frame.pixels + static_cast<size_t>(y) * frame.pitch);
}

}  // namespace

DeviceContext* createOffscreenContext() {
    if (detail::failureInjected(Operation::CreateOffscreenContext)) {
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Offscreen;
    dc->palette = &state().defaultPalette;
    dc->palette->selections++;
    dc->stockBitmap = std::make_unique<Bitmap>();
    dc->stockBitmap->stock = true;
    dc->stockBitmap->selectedInto = dc.get();
    dc->bitmap = dc->stockBitmap.get();
    state().contexts.push_back(std::move(dc));
    return state().contexts.back().get();
}

bool deleteContext(DeviceContext* dc) {
    if (!detail::contextValid(dc) || dc->kind != DeviceContext::Kind::Offscreen) {
        return false;
    }
    if (dc->bitmap != nullptr) {
        dc->bitmap->selectedInto = nullptr;
    }
    dc->palette->selections--;
    std::erase_if(state().contexts, [&](const auto& c) { return c.get() == dc; });
    return true;
}

bool recommendDibFormat(DibHeader& out) {
    if (detail::failureInjected(Operation::RecommendDibFormat)) {
        return false;
    }
    out = DibHeader{};
    out.size = sizeof(DibHeader);
    out.width = 1;
    out.height = -1;
    out.planes = 1;
    out.bitCount = 8;
    return true;
}

Bitmap* createDibBitmap(DeviceContext* dc, const DibInfo& info, uint8_t** bits) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    const DibHeader& h = info.header;
    if (!detail::contextValid(dc) || dc->kind != DeviceContext::Kind::Offscreen || bits == nullptr || h.bitCount != 8 ||
        h.planes != 1 || h.compression != 0 || h.width < 1 || h.width > largestSide || h.height == 0 ||
        h.height < -largestSide || h.height > largestSide || detail::failureInjected(Operation::CreateDibBitmap)) {
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = h.width;
    bitmap->height = h.height < 0 ? -h.height : h.height;
    bitmap->topDown = h.height < 0;
    bitmap->pitch = (h.width + 3) & ~3;
    bitmap->info = &info;
    bitmap->bits.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bitmap->pitch) * bitmap->height]());
    if (bitmap->bits == nullptr) {
        return nullptr;
    }
    *bits = bitmap->bits.get();
    state().bitmaps.push_back(std::move(bitmap));
    return state().bitmaps.back().get();
}

Bitmap* selectBitmap(DeviceContext* dc, Bitmap* bitmap) {
    if (!detail::contextValid(dc) || dc->kind != DeviceContext::Kind::Offscreen) {
        return nullptr;
    }
    const bool known = bitmapAlive(bitmap) || (bitmap != nullptr && bitmap == dc->stockBitmap.get());
    if (!known || (bitmap->selectedInto != nullptr && bitmap->selectedInto != dc)) {
        return nullptr;
    }
    Bitmap* previous = dc->bitmap;
    previous->selectedInto = nullptr;
    bitmap->selectedInto = dc;
    dc->bitmap = bitmap;
    return previous;
}

bool deleteBitmap(Bitmap* bitmap) {
    if (!bitmapAlive(bitmap) || bitmap->selectedInto != nullptr) {
        return false;
    }
    std::erase_if(state().bitmaps, [&](const auto& b) { return b.get() == bitmap; });
    return true;
}

bool copyArea(DeviceContext* target, int targetX, int targetY, int width, int height, DeviceContext* source,
              int sourceX, int sourceY) {
    CopyEnds ends;
    if (!prepareCopy(target, source, ends)) {
        return false;
    }
    if (ends.window == nullptr) {
        return true;
    }
    // Clip against the bitmap, then against the client area, moving both ends together.
    const auto clipAxis = [](int& from, int& to, int& length, int sourceSize, int targetSize) {
        if (from < 0) {
            length += from;
            to -= from;
            from = 0;
        }
        if (to < 0) {
            length += to;
            from -= to;
            to = 0;
        }
        length = std::min({length, sourceSize - from, targetSize - to});
    };
    clipAxis(sourceX, targetX, width, ends.bitmap->width, ends.frame.width);
    clipAxis(sourceY, targetY, height, ends.bitmap->height, ends.frame.height);
    if (width <= 0 || height <= 0) {
        return true;
    }
    for (int y = 0; y < height; ++y) {
        convertRow(sourceRow(*ends.bitmap, sourceY + y) + sourceX, targetRow(ends.frame, targetY + y) + targetX,
                   ends.colours, width);
    }
    detail::nativePresent(ends.window->native,
                          CopyNote{ends.window, false, Rect{targetX, targetY, targetX + width, targetY + height},
                                   Rect{sourceX, sourceY, sourceX + width, sourceY + height}});
    return true;
}

bool stretchArea(DeviceContext* target, int targetX, int targetY, int targetWidth, int targetHeight,
                 DeviceContext* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    CopyEnds ends;
    if (!prepareCopy(target, source, ends)) {
        return false;
    }
    if (ends.window == nullptr || targetWidth <= 0 || targetHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return true;
    }
    const int left = std::max(targetX, 0);
    const int top = std::max(targetY, 0);
    const int right = std::min(targetX + targetWidth, ends.frame.width);
    const int bottom = std::min(targetY + targetHeight, ends.frame.height);
    if (left >= right || top >= bottom) {
        return true;
    }
    // Nearest neighbour: target pixel t samples source pixel from + (t * size) / targetSize.
    // The source column grows with the target column, so the targets whose
    // source lies inside the bitmap are one run; the others are left as they are.
    const auto sourceColumn = [&](int x) {
        return sourceX + static_cast<int>(int64_t{x - targetX} * sourceWidth / targetWidth);
    };
    int runLeft = left;
    while (runLeft < right && sourceColumn(runLeft) < 0) {
        ++runLeft;
    }
    int runRight = right;
    while (runRight > runLeft && sourceColumn(runRight - 1) >= ends.bitmap->width) {
        --runRight;
    }
    // Kept between copies: a stretch runs every frame.
    static std::vector<int> columns;
    columns.resize(static_cast<size_t>(runRight - runLeft));
    for (int x = runLeft; x < runRight; ++x) {
        columns[x - runLeft] = sourceColumn(x);
    }
    const size_t runBytes = sizeof(uint32_t) * static_cast<size_t>(runRight - runLeft);
    int previousSourceRow = -1;
    for (int y = top; y < bottom && runLeft < runRight; ++y) {
        const int sy = sourceY + static_cast<int>(int64_t{y - targetY} * sourceHeight / targetHeight);
        if (sy < 0 || sy >= ends.bitmap->height) {
            continue;
        }
        uint32_t* to = targetRow(ends.frame, y) + runLeft;
        // A row that samples the same source row as the one above it is a copy of it.
        if (sy == previousSourceRow) {
            std::memcpy(to, targetRow(ends.frame, y - 1) + runLeft, runBytes);
            continue;
        }
        convertColumns(sourceRow(*ends.bitmap, sy), columns.data(), to, ends.colours, runRight - runLeft);
        previousSourceRow = sy;
    }
    detail::nativePresent(ends.window->native,
                          CopyNote{ends.window, true, Rect{left, top, right, bottom},
                                   Rect{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight}});
    return true;
}

}  // namespace platform
