// Scanline flood fill: runs are filled whole and seed the rows above and below
// from a fixed stack; a bit per pixel records what was filled, so that seeds
// lost to a full stack are found again by sweeping, and fills up to a border
// never revisit their own paint.
#include "graphics/canvas/flood_fill.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/flood_fill_core.h"

namespace graphics {

namespace {

// Whether a raw colour belongs to the region.
struct RegionColour {
    uint32_t key;
    bool toBorder;
    bool operator()(uint32_t v) const { return toBorder ? v != key : v == key; }
};

// Any surface: one virtual read per pixel looked at.
struct GenericPixels {
    Canvas& canvas;
    RegionColour region;
    bool matches(int32_t x, int32_t y) const { return region(canvas.getPixelRaw(x, y)); }
    // The last column from x on (x matching) up to limit - 1 that still matches.
    int32_t extendRight(int32_t y, int32_t x, int32_t limit) const {
        while (x + 1 < limit && matches(x + 1, y)) ++x;
        return x;
    }
    int32_t extendLeft(int32_t y, int32_t x, int32_t limit) const {
        while (x - 1 >= limit && matches(x - 1, y)) --x;
        return x;
    }
};

// Canvas8: bytes compared straight, eight at a time along long runs.
struct BytePixels {
    const RasterInfo& raster;
    RegionColour region;
    uint64_t pattern;

    BytePixels(const RasterInfo& raster, RegionColour region)
        : raster(raster), region(region), pattern(0x0101010101010101ull * (region.key & 0xFF)) {}

    const uint8_t* row(int32_t y) const { return raster.pixels + static_cast<intptr_t>(y) * raster.pitch; }
    bool matches(int32_t x, int32_t y) const { return region(row(y)[x]); }
    bool allMatch(const uint8_t* p) const {
        uint64_t w;
        std::memcpy(&w, p, 8);
        w ^= pattern;
        if (!region.toBorder) return w == 0;
        // No byte equal to the border: no zero byte in w.
        return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) == 0;
    }
    int32_t extendRight(int32_t y, int32_t x, int32_t limit) const {
        const uint8_t* p = row(y);
        while (x + 9 <= limit && allMatch(p + x + 1)) x += 8;
        while (x + 1 < limit && region(p[x + 1])) ++x;
        return x;
    }
    int32_t extendLeft(int32_t y, int32_t x, int32_t limit) const {
        const uint8_t* p = row(y);
        while (x - 8 >= limit && allMatch(p + x - 8)) x -= 8;
        while (x - 1 >= limit && region(p[x - 1])) --x;
        return x;
    }
};

// Row y, columns left .. right of the row the seed came from (y - dy) were
// filled; look for region runs on row y that touch them.
struct Seed {
    int32_t y;
    int32_t left;
    int32_t right;
    int32_t dy;
};
static_assert(sizeof(Seed) * floodFillStackSeeds == floodFillStackBytes);

template <typename Pixels>
class Filler {
public:
    Filler(Canvas& canvas, const Pixels& pixels, const Rect& area, uint64_t* filled, Seed* stack, int32_t capacity)
        : canvas(canvas),
          pixels(pixels),
          area(area),
          filled(filled),
          words((area.width() + 63) / 64),
          stack(stack),
          capacity(capacity) {}

    void run(int32_t x, int32_t y) {
        push(Seed{y, x, x, 1});
        push(Seed{y - 1, x, x, -1});
        drain();
        // Seeds dropped on a full stack left unfilled region pixels next to
        // filled ones; sweep until a pass finds none.
        while (lost) {
            lost = false;
            for (int32_t row = area.top; row < area.bottom; ++row) sweepRow(row);
        }
    }

private:
    void push(const Seed& s) {
        if (s.y < area.top || s.y >= area.bottom) return;
        if (count == capacity) {
            lost = true;
            return;
        }
        stack[count++] = s;
    }

    void drain() {
        while (count > 0) {
            // A copy: scanning pushes new seeds into the slot it came from.
            const Seed seed = stack[--count];
            scan(seed);
        }
    }

    bool isFilled(int32_t x, int32_t y) const {
        const int32_t column = x - area.left;
        return (filled[static_cast<size_t>(y - area.top) * words + column / 64] >> (column % 64)) & 1;
    }

    void markFilled(int32_t y, int32_t left, int32_t right) {
        uint64_t* bits = filled + static_cast<size_t>(y - area.top) * words;
        for (int32_t c = left - area.left; c <= right - area.left;) {
            const int32_t word = c / 64;
            const int32_t from = c % 64;
            const int32_t to = std::min(63, right - area.left - word * 64);
            const uint64_t mask = (to == 63 ? ~0ull : ((1ull << (to + 1)) - 1)) & ~((1ull << from) - 1);
            bits[word] |= mask;
            c = word * 64 + to + 1;
        }
    }

    // Fills the whole run through (x, y) and seeds its neighbours; x matches.
    // Returns the run's last column.
    int32_t fillRun(int32_t y, int32_t x, bool extendLeft, const Seed& from) {
        const int32_t left = extendLeft ? pixels.extendLeft(y, x, area.left) : x;
        const int32_t right = pixels.extendRight(y, x, area.right);
        // A run of region colour is wholly filled or not at all, and paint
        // that still counts as region colour (up to a border of another
        // colour) must not be filled again.
        if (isFilled(left, y)) return right;
        canvas.hLine(y, left, right + 1);
        markFilled(y, left, right);
        push(Seed{y + from.dy, left, right, from.dy});
        if (left < from.left) push(Seed{y - from.dy, left, from.left - 1, -from.dy});
        if (right > from.right) push(Seed{y - from.dy, from.right + 1, right, -from.dy});
        return right;
    }

    void scan(const Seed& s) {
        int32_t x = std::max<int32_t>(s.left, area.left);
        const int32_t last = std::min<int32_t>(s.right, area.right - 1);
        bool first = true;
        while (x <= last) {
            if (!pixels.matches(x, s.y)) {
                ++x;
                first = false;
                continue;
            }
            // Only a run that starts at the seed's left end can reach further left.
            x = fillRun(s.y, x, first, s) + 2;
            first = false;
        }
    }

    void sweepRow(int32_t y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (!pixels.matches(x, y)) continue;
            const int32_t right = pixels.extendRight(y, x, area.right);
            if (!isFilled(x, y) && touchesFilled(y, x, right)) {
                fillRun(y, x, false, Seed{y, x, right, 1});
                push(Seed{y - 1, x, right, -1});
                drain();
            }
            x = right + 1;
        }
    }

    bool touchesFilled(int32_t y, int32_t left, int32_t right) const {
        for (int32_t x = left; x <= right; ++x) {
            if ((y > area.top && isFilled(x, y - 1)) || (y + 1 < area.bottom && isFilled(x, y + 1))) return true;
        }
        return false;
    }

    Canvas& canvas;
    const Pixels& pixels;
    Rect area;
    uint64_t* filled;
    int32_t words;
    Seed* stack;
    int32_t capacity;
    int32_t count = 0;
    bool lost = false;
};

template <typename Pixels>
void fill(Canvas& canvas, const Pixels& pixels, const Rect& area, uint64_t* filled, Seed* stack, int32_t capacity,
          int32_t x, int32_t y) {
    Filler<Pixels>(canvas, pixels, area, filled, stack, capacity).run(x, y);
}

Rect rasterArea(const Canvas& canvas) { return Rect{0, 0, canvas.raster.width, canvas.raster.height}; }

}  // namespace

ErrorCode floodFillArea(Canvas& canvas, const Rect& area, int32_t x, int32_t y, bool toBorder, uint32_t key,
                        int32_t stackSeeds) {
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return ErrorCode::Ok;
    const RegionColour region{key, toBorder};
    const uint32_t paint = canvas.getColorRaw();
    if (!region(canvas.getPixelRaw(x, y))) return ErrorCode::Ok;
    // Filling a colour with itself would change nothing.
    if (!toBorder && paint == key) return ErrorCode::Ok;

    // One block: the stack, then one bit per pixel of the area in whole words a row.
    const int32_t capacity = std::max(stackSeeds, 1);
    const size_t stackBytes = sizeof(Seed) * static_cast<size_t>(capacity);
    const size_t bitBytes = static_cast<size_t>(area.width() + 63) / 64 * 8 * static_cast<size_t>(area.height());
    void* block = ::operator new(stackBytes + bitBytes, std::nothrow);
    if (block == nullptr) return ErrorCode::OutOfMemory;
    auto* stack = static_cast<Seed*>(block);
    auto* filled = reinterpret_cast<uint64_t*>(static_cast<uint8_t*>(block) + stackBytes);
    std::memset(filled, 0, bitBytes);
    if (dynamic_cast<Canvas8*>(&canvas) != nullptr) {
        fill(canvas, BytePixels(canvas.raster, region), area, filled, stack, capacity, x, y);
    } else {
        fill(canvas, GenericPixels{canvas, region}, area, filled, stack, capacity, x, y);
    }
    ::operator delete(block);
    return ErrorCode::Ok;
}

ErrorCode floodFill(Canvas& canvas, int32_t x, int32_t y) {
    const Rect area = rasterArea(canvas);
    if (x < 0 || x >= area.right || y < 0 || y >= area.bottom) return ErrorCode::Ok;
    return floodFillArea(canvas, area, x, y, false, canvas.getPixelRaw(x, y), floodFillStackSeeds);
}

ErrorCode floodFillClipped(Canvas& canvas, int32_t x, int32_t y) {
    const Rect area = canvas.clip;
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return ErrorCode::Ok;
    return floodFillArea(canvas, area, x, y, false, canvas.getPixelRaw(x, y), floodFillStackSeeds);
}

ErrorCode floodFillToBorder(Canvas& canvas, int32_t x, int32_t y, uint32_t border) {
    return floodFillArea(canvas, rasterArea(canvas), x, y, true, border, floodFillStackSeeds);
}

ErrorCode floodFillToBorderClipped(Canvas& canvas, int32_t x, int32_t y, uint32_t border) {
    return floodFillArea(canvas, canvas.clip, x, y, true, border, floodFillStackSeeds);
}

}  // namespace graphics
