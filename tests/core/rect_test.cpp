// Rectangle set operations, and the pieces subtract gives in their fixed order.
#include "graphics/core/rect.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {

// Checks rectangle arithmetic against a fixed 10 by 10 square, first for pairs and then for the
// pieces left by a subtraction. Right and bottom edges lie outside a rectangle, so neighbours that
// share an edge do not overlap. GoogleTest finds this printer through the namespace of Rect, which
// is why it stands outside the unnamed namespace; failures then show coordinates instead of raw
// bytes.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

constexpr Rect a{10, 10, 20, 20};

TEST(Rect, PairOperations) {
    struct Case {
        const char* what;
        Rect b;
        Rect intersection;
        Rect union_;
        bool overlap;
        bool aContainsB;
    };
    // The intersection takes the larger left and top and the smaller right and bottom, and is not
    // tidied when nothing is shared. For "apart" that gives left 10 and right 0, an inverted
    // rectangle that isEmpty still recognises.
    const Case cases[] = {
        {"same", a, a, a, true, true},
        {"inside", {12, 13, 15, 18}, {12, 13, 15, 18}, a, true, true},
        {"covering", {0, 0, 30, 30}, a, {0, 0, 30, 30}, true, false},
        {"crossing the corner", {15, 15, 25, 25}, {15, 15, 20, 20}, {10, 10, 25, 25}, true, false},
        {"sharing the right edge", {20, 10, 30, 20}, {20, 10, 20, 20}, {10, 10, 30, 20}, false, false},
        {"sharing the bottom edge", {10, 20, 20, 30}, {10, 20, 20, 20}, {10, 10, 20, 30}, false, false},
        {"apart", {-5, -5, 0, 0}, {10, 10, 0, 0}, {-5, -5, 20, 20}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersect(a, c.b), c.intersection) << c.what;
        EXPECT_EQ(unite(a, c.b), c.union_) << c.what;
        EXPECT_EQ(overlaps(a, c.b), c.overlap) << c.what;
        EXPECT_EQ(overlaps(c.b, a), c.overlap) << c.what;
        EXPECT_EQ(!isEmpty(intersect(a, c.b)), c.overlap) << c.what;
        EXPECT_EQ(contains(a, c.b), c.aContainsB) << c.what;
    }
}

TEST(Rect, IsEmpty) {
    EXPECT_FALSE(isEmpty({0, 0, 1, 1}));
    EXPECT_TRUE(isEmpty({0, 0, 0, 5}));
    EXPECT_TRUE(isEmpty({0, 0, 5, 0}));
    // The height is 4, but right 2 lies before left 5, and an inverted side counts as empty.
    EXPECT_TRUE(isEmpty({5, 5, 2, 9}));
}

TEST(Rect, SubtractPiecesInOrderTopLeftRightBottom) {
    struct Case {
        const char* what;
        Rect b;
        std::vector<Rect> pieces;
    };
    // Top and bottom pieces span the full width of a. Left and right pieces cover just the rows
    // between them, so corners are not counted twice.
    const Case cases[] = {
        {"covering", {0, 0, 30, 30}, {}},
        {"strictly inside", {12, 13, 15, 18}, {{10, 10, 20, 13}, {10, 13, 12, 18}, {15, 13, 20, 18}, {10, 18, 20, 20}}},
        {"left half reaching past top and bottom", {0, 0, 15, 30}, {{15, 10, 20, 20}}},
        {"right half", {15, 5, 25, 25}, {{10, 10, 15, 20}}},
        {"top strip", {5, 5, 25, 12}, {{10, 12, 20, 20}}},
        {"bottom-right corner", {15, 15, 25, 25}, {{10, 10, 20, 15}, {10, 15, 15, 20}}},
        {"top-left corner", {5, 5, 12, 12}, {{12, 10, 20, 12}, {10, 12, 20, 20}}},
        {"vertical band through the middle", {12, 0, 14, 30}, {{10, 10, 12, 20}, {14, 10, 20, 20}}},
    };
    for (const Case& c : cases) {
        // Four is the most a subtraction can give, one piece for each side.
        Rect out[4];
        const int n = subtract(a, c.b, out);
        EXPECT_EQ(std::vector<Rect>(out, out + n), c.pieces) << c.what;
        // Pieces and the intersection cover a exactly once.
        int area = intersect(a, c.b).width() * intersect(a, c.b).height();
        // For "strictly inside" the sum is 15 for the intersection plus 30, 10, 25 and 20, which
        // makes the 100 of a. A gap or an overlap would change it.
        for (int i = 0; i < n; ++i) area += out[i].width() * out[i].height();
        EXPECT_EQ(area, a.width() * a.height()) << c.what;
    }
}

TEST(Rect, SubtractLeavesItsOperandsAlone) {
    Rect left = a;
    const Rect right{12, 13, 15, 18};
    Rect out[4];
    subtract(left, right, out);
    EXPECT_EQ(left, a);
}

}  // namespace
}  // namespace graphics
