// Colour choice by variance-minimising box splits of a colour histogram, and
// Floyd-Steinberg error diffusion onto a palette with an exact nearest search.
#include "graphics/colour/quantiser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "graphics/core/progress_hook.h"

namespace graphics {

namespace {

template <typename T>
std::unique_ptr<T[]> allocate(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

struct Rgb {
    int red;
    int green;
    int blue;
};

bool isTruecolour(PixelFormat format) { return format == PixelFormat::Bgr24 || format == PixelFormat::Rgb555; }

bool describesPixels(const RasterInfo& raster) {
    if (raster.width < 0 || raster.height < 0) return false;
    if (raster.width == 0 || raster.height == 0) return true;
    return raster.pixels != nullptr && std::abs(raster.pitch) >= bytesPerPixel(raster.format) * raster.width;
}

bool entriesFit(int firstEntry, int colourCount) {
    return firstEntry >= 0 && colourCount >= 1 && firstEntry + colourCount <= 256;
}

const uint8_t* rowOf(const RasterInfo& raster, int y) { return raster.pixels + y * raster.pitch; }

// Row y of a Bgr24 or Rgb555 picture as 8-bit components.
void readRow(const RasterInfo& picture, int y, Rgb* out) {
    const uint8_t* p = rowOf(picture, y);
    if (picture.format == PixelFormat::Bgr24) {
        for (int x = 0; x < picture.width; ++x, p += 3) out[x] = Rgb{p[2], p[1], p[0]};
    } else {
        for (int x = 0; x < picture.width; ++x, p += 2) {
            const ColourTriple c = fromRgb555(static_cast<uint16_t>(p[0] | (p[1] << 8)));
            out[x] = Rgb{c.red, c.green, c.blue};
        }
    }
}

uint32_t packed(const Rgb& c) {
    return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | static_cast<uint32_t>(c.blue);
}

// --- Exact colours -----------------------------------------------------------

// Collects the distinct colours while there are at most limit of them (first
// seen first); answers -1 when there are more, the count otherwise.
int collectDistinctColours(const RasterInfo& picture, Rgb* rowBuffer, int limit, ColourTriple* found) {
    // Open addressing at a load of a quarter or less; a slot holds colour + 1.
    constexpr int slotBits = 10;
    constexpr uint32_t slotMask = (1u << slotBits) - 1;
    uint32_t slots[1u << slotBits] = {};
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        readRow(picture, y, rowBuffer);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t key = packed(rowBuffer[x]) + 1;
            uint32_t slot = (key * 2654435761u) >> (32 - slotBits);
            while (slots[slot] != 0 && slots[slot] != key) slot = (slot + 1) & slotMask;
            if (slots[slot] == key) continue;
            if (count == limit) return -1;
            slots[slot] = key;
            const Rgb& c = rowBuffer[x];
            found[count++] =
                ColourTriple{static_cast<uint8_t>(c.blue), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.red)};
        }
    }
    return count;
}

// --- Colour choice ------------------------------------------------------------
// A histogram of 32 levels per component, turned into running sums so that the
// count, component sums and sum of squares of any box of cells cost eight reads.

constexpr int side = 33;  // index 0 is the empty border the running sums need
constexpr int cellCount = side * side * side;

constexpr int cellIndex(int r, int g, int b) { return (r * side + g) * side + b; }

struct Moments {
    // Sums of squares stay exact in 64 bits up to 2^45 pixels.
    std::unique_ptr<int64_t[]> weight, red, green, blue, squares;

    bool allocateAll() {
        weight = allocate<int64_t>(cellCount);
        red = allocate<int64_t>(cellCount);
        green = allocate<int64_t>(cellCount);
        blue = allocate<int64_t>(cellCount);
        squares = allocate<int64_t>(cellCount);
        return weight && red && green && blue && squares;
    }
};

// Cells r0 < r <= r1, g0 < g <= g1, b0 < b <= b1.
struct Box {
    int low[3];
    int high[3];
    double variance;
};

struct BoxSums {
    int64_t weight, red, green, blue;
};

template <typename T>
T boxSum(const T* m, const Box& box) {
    const int r0 = box.low[0], r1 = box.high[0], g0 = box.low[1], g1 = box.high[1];
    const int b0 = box.low[2], b1 = box.high[2];
    return m[cellIndex(r1, g1, b1)] - m[cellIndex(r1, g1, b0)] - m[cellIndex(r1, g0, b1)] + m[cellIndex(r1, g0, b0)] -
           m[cellIndex(r0, g1, b1)] + m[cellIndex(r0, g1, b0)] + m[cellIndex(r0, g0, b1)] - m[cellIndex(r0, g0, b0)];
}

BoxSums sumsOf(const Moments& m, const Box& box) {
    return BoxSums{boxSum(m.weight.get(), box), boxSum(m.red.get(), box), boxSum(m.green.get(), box),
                   boxSum(m.blue.get(), box)};
}

double squaredLengthOverWeight(int64_t weight, int64_t red, int64_t green, int64_t blue) {
    const double r = static_cast<double>(red), g = static_cast<double>(green), b = static_cast<double>(blue);
    return (r * r + g * g + b * b) / static_cast<double>(weight);
}

// Sum of squared distances of the box's pixels from their mean; 0 for a box that
// cannot be split further.
double varianceOf(const Moments& m, const Box& box) {
    const BoxSums s = sumsOf(m, box);
    if (s.weight == 0) return 0.0;
    if (box.high[0] - box.low[0] == 1 && box.high[1] - box.low[1] == 1 && box.high[2] - box.low[2] == 1) return 0.0;
    return static_cast<double>(boxSum(m.squares.get(), box)) -
           squaredLengthOverWeight(s.weight, s.red, s.green, s.blue);
}

void buildHistogram(const RasterInfo& picture, Rgb* rowBuffer, Moments& m) {
    for (int y = 0; y < picture.height; ++y) {
        readRow(picture, y, rowBuffer);
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& c = rowBuffer[x];
            const int cell = cellIndex((c.red >> 3) + 1, (c.green >> 3) + 1, (c.blue >> 3) + 1);
            m.weight[cell] += 1;
            m.red[cell] += c.red;
            m.green[cell] += c.green;
            m.blue[cell] += c.blue;
            m.squares[cell] += c.red * c.red + c.green * c.green + c.blue * c.blue;
        }
    }
    // Running sums along each axis in turn make every cell the sum of the box
    // from the origin to it.
    const int strides[3] = {side * side, side, 1};
    for (const int stride : strides) {
        for (int cell = 0; cell < cellCount; ++cell) {
            if ((cell / stride) % side == 0) continue;
            m.weight[cell] += m.weight[cell - stride];
            m.red[cell] += m.red[cell - stride];
            m.green[cell] += m.green[cell - stride];
            m.blue[cell] += m.blue[cell - stride];
            m.squares[cell] += m.squares[cell - stride];
        }
    }
}

// Splits box where the two halves lose the most variance; false when no cut
// leaves pixels on both sides.
bool splitBox(const Moments& m, Box& box, Box& upper) {
    const BoxSums whole = sumsOf(m, box);
    double bestScore = -1.0;
    int bestAxis = -1;
    int bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int cut = box.low[axis] + 1; cut < box.high[axis]; ++cut) {
            Box lower = box;
            lower.high[axis] = cut;
            const BoxSums half = sumsOf(m, lower);
            if (half.weight == 0 || half.weight == whole.weight) continue;
            const double score = squaredLengthOverWeight(half.weight, half.red, half.green, half.blue) +
                                 squaredLengthOverWeight(whole.weight - half.weight, whole.red - half.red,
                                                         whole.green - half.green, whole.blue - half.blue);
            if (score > bestScore) {
                bestScore = score;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis < 0) return false;
    upper = box;
    upper.low[bestAxis] = bestCut;
    box.high[bestAxis] = bestCut;
    box.variance = varianceOf(m, box);
    upper.variance = varianceOf(m, upper);
    return true;
}

// Writes up to limit colours (the means of the boxes) and answers their number,
// or -1 when memory runs out.
int chooseColours(const RasterInfo& picture, Rgb* rowBuffer, int limit, ColourTriple* chosen) {
    Moments m;
    if (!m.allocateAll()) return -1;
    buildHistogram(picture, rowBuffer, m);
    auto boxes = allocate<Box>(static_cast<size_t>(limit));
    if (!boxes) return -1;
    boxes[0] = Box{{0, 0, 0}, {side - 1, side - 1, side - 1}, 0.0};
    boxes[0].variance = varianceOf(m, boxes[0]);
    int count = 1;
    while (count < limit) {
        int widest = 0;
        for (int i = 1; i < count; ++i) {
            if (boxes[i].variance > boxes[widest].variance) widest = i;
        }
        if (boxes[widest].variance <= 0.0) break;
        if (splitBox(m, boxes[widest], boxes[count])) {
            ++count;
        } else {
            boxes[widest].variance = 0.0;
        }
    }
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const BoxSums s = sumsOf(m, boxes[i]);
        if (s.weight == 0) continue;
        const int64_t half = s.weight / 2;
        chosen[written++] = ColourTriple{static_cast<uint8_t>((s.blue + half) / s.weight),
                                         static_cast<uint8_t>((s.green + half) / s.weight),
                                         static_cast<uint8_t>((s.red + half) / s.weight)};
    }
    return written;
}

// --- Nearest colour ------------------------------------------------------------
// The colour cube is cut into 16x16x16 cells. A cell's list holds only the
// candidates that can be nearest to some point of the cell: those no farther
// from the cell than the least worst-case distance of any candidate. Lists are
// built when a cell is first asked for and sorted by distance from the cell, so
// a search stops at the first candidate whose distance from the cell exceeds the
// best found. The answer is exact, ties going to the lower palette index.

struct Candidate {
    int red;
    int green;
    int blue;
    uint8_t index;
};

constexpr int cellShift = 4;
constexpr int cellsPerAxis = 256 >> cellShift;
constexpr int searchCells = cellsPerAxis * cellsPerAxis * cellsPerAxis;

class NearestSearch {
public:
    NearestSearch(const Palette& palette, int firstEntry, int colourCount) : count_(colourCount) {
        for (int i = 0; i < colourCount; ++i) {
            const ColourTriple& c = palette.colours[firstEntry + i];
            candidates_[i] = Candidate{c.red, c.green, c.blue, static_cast<uint8_t>(firstEntry + i)};
            reds_[i] = c.red;
            greens_[i] = c.green;
            blues_[i] = c.blue;
        }
        std::fill(listStart_, listStart_ + searchCells, -1);
        // Room for the worst case, every cell listing every candidate; left
        // uninitialised so that only the pages of cells in use are ever touched.
        lists_.reset(new (std::nothrow) uint32_t[static_cast<size_t>(searchCells) * colourCount]);
    }

    bool ready() const { return lists_ != nullptr; }

    const Candidate& nearest(const Rgb& c) {
        const int cell =
            ((c.red >> cellShift) * cellsPerAxis + (c.green >> cellShift)) * cellsPerAxis + (c.blue >> cellShift);
        if (listStart_[cell] < 0) buildList(cell);
        const uint32_t* entry = &lists_[listStart_[cell]];
        const uint32_t* end = entry + listLength_[cell];
        int best = 1 << 30;
        int answer = 0;
        for (; entry != end; ++entry) {
            if (static_cast<int>(*entry >> 8) > best) break;
            const int which = static_cast<int>(*entry & 0xFF);
            const Candidate& k = candidates_[which];
            const int dr = c.red - k.red, dg = c.green - k.green, db = c.blue - k.blue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < best || (d == best && which < answer)) {
                best = d;
                answer = which;
            }
        }
        return candidates_[answer];
    }

private:
    // Entries pack the squared distance from the cell above the candidate's position.
    void buildList(int cell) {
        constexpr int span = (1 << cellShift) - 1;
        const int lowRed = cell / (cellsPerAxis * cellsPerAxis) << cellShift;
        const int lowGreen = cell / cellsPerAxis % cellsPerAxis << cellShift;
        const int lowBlue = cell % cellsPerAxis << cellShift;
        // Branch-free over plain arrays so the compiler can run several candidates at once.
        auto axis = [](int v, int lo, int& closest, int& farthest) {
            const int below = lo - v, above = v - lo - span;
            const int inside = std::max(below, 0) + std::max(above, 0);
            const int outside = std::max(v - lo, lo + span - v);
            closest += inside * inside;
            farthest += outside * outside;
        };
        int nearestWorst = 1 << 30;
        for (int i = 0; i < count_; ++i) {
            int closest = 0, farthest = 0;
            axis(reds_[i], lowRed, closest, farthest);
            axis(greens_[i], lowGreen, closest, farthest);
            axis(blues_[i], lowBlue, closest, farthest);
            closest_[i] = closest;
            nearestWorst = std::min(nearestWorst, farthest);
        }
        uint32_t* list = &lists_[used_];
        int kept = 0;
        for (int i = 0; i < count_; ++i) {
            if (closest_[i] <= nearestWorst) list[kept++] = static_cast<uint32_t>(closest_[i]) << 8 | i;
        }
        std::sort(list, list + kept);
        listStart_[cell] = used_;
        listLength_[cell] = static_cast<uint16_t>(kept);
        used_ += kept;
    }

    int reds_[256], greens_[256], blues_[256], closest_[256];
    Candidate candidates_[256];
    int count_;
    int32_t listStart_[searchCells];
    uint16_t listLength_[searchCells] = {};
    std::unique_ptr<uint32_t[]> lists_;
    int32_t used_ = 0;
};

// --- Error diffusion --------------------------------------------------------------

int clampComponent(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Errors are kept in sixteenths, the unit of the diffusion weights, so every
// share reaches its neighbour unrounded.
void diffuse(const RasterInfo& picture, NearestSearch& search, Rgb* rowBuffer, Rgb* errorHere, Rgb* errorBelow,
             RasterInfo& target) {
    const int width = picture.width;
    for (int y = 0; y < picture.height; ++y) {
        reportProgress(y, picture.height);
        readRow(picture, y, rowBuffer);
        std::fill(errorBelow, errorBelow + width + 2, Rgb{0, 0, 0});
        uint8_t* out = target.pixels + y * target.pitch;
        // Alternate directions so the error does not drift to one side.
        const bool leftToRight = (y & 1) == 0;
        const int step = leftToRight ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const int e = x + 1;  // error rows have one guard cell at each end
            const Rgb wanted{clampComponent(rowBuffer[x].red + ((errorHere[e].red + 8) >> 4)),
                             clampComponent(rowBuffer[x].green + ((errorHere[e].green + 8) >> 4)),
                             clampComponent(rowBuffer[x].blue + ((errorHere[e].blue + 8) >> 4))};
            const Candidate& pick = search.nearest(wanted);
            out[x] = pick.index;
            const int er = wanted.red - pick.red, eg = wanted.green - pick.green, eb = wanted.blue - pick.blue;
            auto share = [](Rgb& cell, int weight, int r, int g, int b) {
                cell.red += weight * r;
                cell.green += weight * g;
                cell.blue += weight * b;
            };
            share(errorHere[e + step], 7, er, eg, eb);
            share(errorBelow[e - step], 3, er, eg, eb);
            share(errorBelow[e], 5, er, eg, eb);
            share(errorBelow[e + step], 1, er, eg, eb);
        }
        std::swap(errorHere, errorBelow);
    }
}

ErrorCode checkSource(const RasterInfo& truecolour, int firstEntry, int colourCount) {
    if (!isTruecolour(truecolour.format) || !describesPixels(truecolour)) return ErrorCode::BadFormat;
    if (!entriesFit(firstEntry, colourCount)) return ErrorCode::LimitExceeded;
    return ErrorCode::Ok;
}

ErrorCode ditherChecked(const RasterInfo& truecolour, const Palette& palette, int firstEntry, int colourCount,
                        Rgb* rowBuffer, RasterInfo& target) {
    const size_t errorCells = static_cast<size_t>(truecolour.width) + 2;
    auto errors = allocate<Rgb>(2 * errorCells);
    auto search = std::unique_ptr<NearestSearch>(new (std::nothrow) NearestSearch(palette, firstEntry, colourCount));
    if (!errors || !search || !search->ready()) return ErrorCode::OutOfMemory;
    diffuse(truecolour, *search, rowBuffer, errors.get(), errors.get() + errorCells, target);
    return ErrorCode::Ok;
}

}  // namespace

ErrorCode ditherToPalette(const RasterInfo& truecolour, const Palette& palette, int firstEntry, int colourCount,
                          RasterInfo& target) {
    if (const ErrorCode check = checkSource(truecolour, firstEntry, colourCount); check != ErrorCode::Ok) return check;
    if (target.format != PixelFormat::Indexed8 || !describesPixels(target) || target.width != truecolour.width ||
        target.height != truecolour.height)
        return ErrorCode::BadFormat;
    auto rowBuffer = allocate<Rgb>(static_cast<size_t>(truecolour.width) + 1);
    if (!rowBuffer) return ErrorCode::OutOfMemory;
    return ditherChecked(truecolour, palette, firstEntry, colourCount, rowBuffer.get(), target);
}

ErrorCode quantiseToIndexed8(const RasterInfo& truecolour, RasterInfo& out, int firstEntry, int colourCount) {
    if (const ErrorCode check = checkSource(truecolour, firstEntry, colourCount); check != ErrorCode::Ok) return check;
    auto rowBuffer = allocate<Rgb>(static_cast<size_t>(truecolour.width) + 1);
    // Default colours are black, which is what the entries outside the range show.
    auto palette = std::unique_ptr<Palette>(new (std::nothrow) Palette);
    if (!rowBuffer || !palette) return ErrorCode::OutOfMemory;

    ColourTriple chosen[256];
    int chosenCount = collectDistinctColours(truecolour, rowBuffer.get(), colourCount, chosen);
    if (chosenCount < 0) chosenCount = chooseColours(truecolour, rowBuffer.get(), colourCount, chosen);
    if (chosenCount < 0) return ErrorCode::OutOfMemory;
    palette->setColours(chosen, firstEntry, chosenCount);

    RasterInfo picture(PixelFormat::Indexed8, truecolour.width, truecolour.height);
    picture.pixels = RasterInfo::allocPixels(picture.size);
    if (picture.pixels == nullptr) return ErrorCode::OutOfMemory;
    picture.palette = palette.get();
    // An empty picture has no colours; the search still needs one candidate.
    const ErrorCode result =
        ditherChecked(truecolour, *palette, firstEntry, std::max(chosenCount, 1), rowBuffer.get(), picture);
    if (result != ErrorCode::Ok) {
        RasterInfo::freePixels(picture.pixels);
        return result;
    }
    palette.release();
    out = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
