// Flood fills on mazes, spirals and noise against a breadth-first search of
// the same picture, on every surface, with full and tiny seed stacks (which
// drive the sweeping path), and the one block of memory a fill may ask for.
#include "graphics/canvas/flood_fill.h"

#include <deque>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "any_surface.h"
#include "graphics/canvas/flood_fill_core.h"

namespace {

// The non-throwing allocations of this test program, watched and failed on request.
bool recording = false;
// Consulted only while recording is set, and not cleared by the allocation it refuses: each
// non-throwing request fails until the test resets it.
bool failNext = false;
size_t largestRequest = 0;
int requests = 0;

}  // namespace

// Replaces the library's non-throwing form for the whole program, so every new (std::nothrow) that
// relies on it passes through here. A request is counted and measured before it can be refused, so
// a failed one shows in the totals as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (recording) {
        ++requests;
        largestRequest = std::max(largestRequest, size);
        if (failNext) return nullptr;
    }
    // The memory comes from the ordinary throwing form, so the usual operator delete can release
    // it. The function is noexcept, so an exception that got out would end the program; it becomes
    // a null result instead.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using graphics::Rect;

// Pictures hold palette indices. The passages are 0, so wall and paint must differ from 0 and from
// each other, or a filled pixel could not be told from an untouched one.
constexpr uint8_t wall = 3;
constexpr uint8_t paint = 9;

using Picture = std::vector<std::vector<uint8_t>>;

// Passages of 0 between walls, carved by a depth-first walk over odd cells.
Picture maze(int w, int h, uint32_t seed) {
    // Everything begins as wall, and a cell that is still wall counts as unvisited. Cells lie on
    // odd coordinates from (1, 1), so odd sizes give a rim one pixel thick: at width 61 the last
    // cell column is 59 and column 60 stays wall.
    Picture p(static_cast<size_t>(h), std::vector<uint8_t>(static_cast<size_t>(w), wall));
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    p[1][1] = 0;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx > 0 && ny > 0 && nx < w - 1 && ny < h - 1 && p[size_t(ny)][size_t(nx)] == wall)
                next.push_back({nx, ny});
        }
        // A cell stays on the stack until it has no unvisited neighbour, so the walk backs out of
        // dead ends and still reaches every cell. Each cell is opened once from one other cell,
        // which makes all passages a single connected tree.
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nx, ny] = next[rng() % next.size()];
        // Neighbours are two pixels apart, so the pixel halfway is the wall between them: going
        // from (1, 1) to (3, 1) opens (2, 1).
        p[size_t((y + ny) / 2)][size_t((x + nx) / 2)] = 0;
        p[size_t(ny)][size_t(nx)] = 0;
        stack.push_back({nx, ny});
    }
    return p;
}

// A square spiral wall, one-pixel passages winding to the centre.
Picture spiral(int n) {
    Picture p(static_cast<size_t>(n), std::vector<uint8_t>(static_cast<size_t>(n), 0));
    int left = 0, top = 0, right = n - 1, bottom = n - 1;
    int x = 0, y = 0;
    p[0][0] = wall;
    // Each side pulls in the limit of a side still to come, which leaves a passage one pixel wide.
    // With n = 41 the top side runs along row 0 and sets top to 2, so the left side, coming up
    // from row 40, stops at row 2 and row 1 stays open.
    for (int side = 0; left <= right && top <= bottom; ++side) {
        switch (side % 4) {
            case 0:
                for (; x < right; ++x) p[size_t(y)][size_t(x)] = wall;
                top += 2;
                break;
            case 1:
                for (; y < bottom; ++y) p[size_t(y)][size_t(x)] = wall;
                right -= 2;
                break;
            case 2:
                for (; x > left; --x) p[size_t(y)][size_t(x)] = wall;
                bottom -= 2;
                break;
            default:
                for (; y > top; --y) p[size_t(y)][size_t(x)] = wall;
                left += 2;
                break;
        }
        // The loops stop one pixel short of the corner they head for. Drawing it here also
        // finishes the last side, which has no following side to start from that pixel.
        p[size_t(y)][size_t(x)] = wall;
    }
    return p;
}

// share is the percentage of walls. About a quarter of the other pixels already hold the paint
// index, so with 45 roughly 14 in 100 do; a fill up to the walls has to pass through these instead
// of taking them for finished work.
Picture noise(int w, int h, uint32_t seed, int share) {
    Picture p(static_cast<size_t>(h), std::vector<uint8_t>(static_cast<size_t>(w)));
    std::mt19937 rng(seed);
    for (auto& row : p) {
        for (auto& v : row)
            v = static_cast<uint8_t>(static_cast<int>(rng() % 100) < share ? wall : (rng() % 4 == 0 ? paint : 0));
    }
    return p;
}

// What the fill should leave: the 4-connected region from (x, y) inside area,
// by breadth-first search.
Picture reference(Picture p, int x, int y, Rect area, bool toBorder, uint8_t key) {
    // Membership is judged on the untouched copy, since p is painted during the search and a
    // painted pixel would no longer equal the key.
    auto inRegion = [&](int px, int py, const Picture& q) {
        const uint8_t v = q[size_t(py)][size_t(px)];
        return toBorder ? v != key : v == key;
    };
    const Picture original = p;
    std::vector<std::vector<bool>> seen(p.size(), std::vector<bool>(p[0].size()));
    std::deque<std::pair<int, int>> todo;
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom && inRegion(x, y, original)) {
        todo.push_back({x, y});
        seen[size_t(y)][size_t(x)] = true;
    }
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop_front();
        p[size_t(cy)][size_t(cx)] = paint;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < area.left || nx >= area.right || ny < area.top || ny >= area.bottom) continue;
            if (seen[size_t(ny)][size_t(nx)] || !inRegion(nx, ny, original)) continue;
            // Marked when queued, not when taken out, so a pixel with several filled neighbours
            // enters the queue only once.
            seen[size_t(ny)][size_t(nx)] = true;
            todo.push_back({nx, ny});
        }
    }
    return p;
}

// Indices are turned into the surface's own raw values, so one picture serves all surface kinds.
// It must be at least as large as the surface.
void load(AnySurface& s, const Picture& p) {
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) s.setRaw(x, y, s.rawOfIndex(p[size_t(y)][size_t(x)]));
    }
}

// Returns an empty string on a match, so a failing EXPECT_EQ prints the place of the mismatch.
// Padding is examined only once all pixels agree.
std::string difference(AnySurface& s, const Picture& want) {
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (s.raw(x, y) != s.rawOfIndex(want[size_t(y)][size_t(x)])) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return s.paddingIntact() ? "" : "padding changed";
}

struct FillCase {
    const char* name;
    Picture picture;
    int x, y;
    bool toBorder;
    Rect clip;
};

// The clipped maze matters because its clip cuts passages: parts joined only by a way outside the
// clip must stay unpainted. A start on a wall fills the connected walls, as the key is the start
// pixel's colour, while a start on the border colour must change nothing.
std::vector<FillCase> fillCases() {
    const Picture m = maze(61, 47, 7);
    const Picture sp = spiral(41);
    const Picture nz = noise(53, 39, 11, 45);
    return {
        {"maze", m, 1, 1, false, Rect{0, 0, 61, 47}},
        {"maze clipped", m, 21, 15, false, Rect{10, 5, 50, 40}},
        {"maze up to the walls", m, 1, 1, true, Rect{0, 0, 61, 47}},
        {"spiral", sp, 1, 1, false, Rect{0, 0, 41, 41}},
        {"spiral from its centre", sp, 20, 20, false, Rect{0, 0, 41, 41}},
        {"spiral up to the walls", sp, 1, 1, true, Rect{0, 0, 41, 41}},
        {"noise", nz, 0, 0, false, Rect{0, 0, 53, 39}},
        {"noise up to the walls, paint inside", nz, 30, 20, true, Rect{0, 0, 53, 39}},
        {"start on a wall", m, 0, 0, false, Rect{0, 0, 61, 47}},
        {"start on the border colour", m, 0, 0, true, Rect{0, 0, 61, 47}},
        {"start outside the clip", m, 1, 1, false, Rect{5, 5, 20, 20}},
    };
}

TEST(FloodFill, MatchesBreadthFirstSearchOnEverySurfaceWithAnyStack) {
    for (SurfaceKind kind : allSurfaces) {
        for (const FillCase& c : fillCases()) {
            const int w = static_cast<int>(c.picture[0].size()), h = static_cast<int>(c.picture.size());
            const uint8_t key = c.toBorder ? wall : c.picture[size_t(c.y)][size_t(c.x)];
            const Picture want = reference(c.picture, c.x, c.y, c.clip, c.toBorder, key);
            for (int seeds : {graphics::floodFillStackSeeds, 7, 1}) {
                AnySurface s(kind, w, h);
                load(s, c.picture);
                s.canvas->clip = c.clip;
                s.canvas->setColorIndex(paint);
                ErrorCode result;
                // The full stack size goes through the public calls, which get their area from the
                // canvas clip. The sizes 7 and 1 call floodFillArea directly with the same clip as
                // an argument, and all three must leave the same picture.
                if (seeds == graphics::floodFillStackSeeds) {
                    result = c.toBorder ? graphics::floodFillToBorderClipped(*s.canvas, c.x, c.y, s.rawOfIndex(wall))
                                        : graphics::floodFillClipped(*s.canvas, c.x, c.y);
                } else {
                    result = graphics::floodFillArea(*s.canvas, c.clip, c.x, c.y, c.toBorder,
                                                     c.toBorder ? s.rawOfIndex(wall) : s.raw(c.x, c.y), seeds);
                }
                EXPECT_EQ(result, ErrorCode::Ok);
                EXPECT_EQ(difference(s, want), "")
                    << c.name << " on " << nameOf(kind) << " with a stack of " << seeds << "\n"
                    << s.picture();
            }
        }
    }
}

TEST(FloodFill, PlainFormsFillWithinTheRaster) {
    const Picture sp = spiral(41);
    AnySurface s(SurfaceKind::Direct8, 41, 41);
    load(s, sp);
    // The clip covers only nine pixels while the expected picture is filled over the whole raster,
    // so the test fails if the plain form obeys the clip.
    s.canvas->clip = Rect{0, 0, 3, 3};
    s.canvas->setColorIndex(paint);
    EXPECT_EQ(graphics::floodFill(*s.canvas, 1, 1), ErrorCode::Ok);
    EXPECT_EQ(difference(s, reference(sp, 1, 1, Rect{0, 0, 41, 41}, false, 0)), "");
    // Filling a region with its own colour changes nothing; starts outside do nothing.
    load(s, sp);
    s.canvas->setColorIndex(0);
    EXPECT_EQ(graphics::floodFill(*s.canvas, 1, 1), ErrorCode::Ok);
    EXPECT_EQ(graphics::floodFill(*s.canvas, -1, 5), ErrorCode::Ok);
    EXPECT_EQ(graphics::floodFillToBorder(*s.canvas, 5, 99, wall), ErrorCode::Ok);
    EXPECT_EQ(difference(s, sp), "");
}

// A fill up to a border in the paint's own colour stops at its paint too.
TEST(FloodFill, ToABorderOfThePaintColour) {
    const Picture m = maze(31, 21, 3);
    AnySurface s(SurfaceKind::Direct8, 31, 21);
    load(s, m);
    s.canvas->setColorIndex(wall);
    EXPECT_EQ(graphics::floodFillToBorder(*s.canvas, 1, 1, wall), ErrorCode::Ok);
    // The maze's passages are all connected, so a fill from (1, 1) reaches every one and the whole
    // picture ends up as wall.
    Picture want = m;
    for (auto& row : want) {
        for (auto& v : row) v = wall;
    }
    EXPECT_EQ(difference(s, want), "");
}

TEST(FloodFill, AsksForOneBoundedBlockAndReportsWhenItCannotHaveIt) {
    const Picture m = maze(161, 121, 5);
    AnySurface s(SurfaceKind::Direct8, 161, 121);
    load(s, m);
    s.canvas->clip = Rect{10, 10, 150, 100};
    s.canvas->setColorIndex(paint);
    // Watching is on only around the fill, so allocations made by the loading and by the checks do
    // not count.
    recording = true;
    requests = 0;
    largestRequest = 0;
    EXPECT_EQ(graphics::floodFillClipped(*s.canvas, 11, 11), ErrorCode::Ok);
    recording = false;
    EXPECT_EQ(requests, 1);
    // One bit per pixel of the clip, rows rounded up to 64 pixels, and the stack.
    EXPECT_LE(largestRequest, size_t{graphics::floodFillStackBytes} + (140 + 63) / 64 * 8 * 90);

    // The picture is restored first, so the last comparison can show that the refused fill left
    // every pixel as it was.
    load(s, m);
    recording = failNext = true;
    EXPECT_EQ(graphics::floodFillClipped(*s.canvas, 11, 11), ErrorCode::OutOfMemory);
    recording = failNext = false;
    EXPECT_EQ(difference(s, m), "") << "a failed fill draws nothing";
}

}  // namespace
}  // namespace palette8_test
