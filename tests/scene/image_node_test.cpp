// ImageNode: where its picture lands, with and without perspective, and which
// drawing path each combination of table, blend set and focal distance takes.
#include "graphics/scene/image_node.h"

#include <vector>

#include <gtest/gtest.h>

#include "graphics/colour/colour_remap.h"
#include "scene_fixtures.h"

namespace scenetest {
namespace {

// A width by height picture whose pixel (x, y) is 1 + (x + y) % 7, hot spot given.
struct Picture : OwnedRaster {
    Picture(int16_t width, int16_t height, int16_t hotX, int16_t hotY, bool transparent = false)
        : OwnedRaster(width, height) {
        image.hotX = hotX;
        image.hotY = hotY;
        image.transparent = transparent ? 1 : 0;
        for (int y = 0; y < height; ++y) {
            // The pattern never yields 0, which leaves that value free for the tests to mark a
            // transparent pixel.
            for (int x = 0; x < width; ++x) set(x, y, static_cast<uint8_t>(1 + (x + y) % 7));
        }
    }
};

TEST(ImageNodeBounds, HotSpotLandsOnThePosition) {
    MemoryStage stage(200, 100, DirtyMode::MergeUnion);
    Picture picture(16, 12, 8, 8);
    auto* node = new ImageNode(&stage, at(100, 50, 1), &picture.image);
    // The hot spot is subtracted from the position: 100 - 8 = 92 and 50 - 8 = 42, then the
    // picture's 16 by 12 pixels give the right and bottom edges.
    EXPECT_EQ(node->bounds, (Rect{92, 42, 108, 54}));
    EXPECT_FALSE(node->nodeFlags & Node::Perspective);
    // Fractions of a pixel do not move the picture.
    node->moveBy(255, 255, 0);
    EXPECT_EQ(node->bounds, (Rect{92, 42, 108, 54}));
}

struct PerspectiveCase {
    // In raw fixed-point units, where 256 is a depth of one, so the cases can use depths between
    // whole numbers.
    Fixed depth;
    Rect bounds;
};

TEST(ImageNodeBounds, PerspectiveScalesByFocalOverDepth) {
    // focal 256: depth 256 is full size, 512 half, 128 double; at or behind the viewer nothing.
    const PerspectiveCase cases[] = {
        {256, Rect{92, 42, 108, 54}}, {512, Rect{96, 46, 104, 52}},   {128, Rect{84, 34, 116, 58}},
        {768, Rect{97, 47, 102, 51}},  // s = 85: sizes (16 * 85 + 128) >> 8 = 5, (12 * 85 + 128) >> 8 = 4
        {0, Rect{100, 50, 100, 50}},  {-256, Rect{100, 50, 100, 50}},
    };
    Picture picture(16, 12, 8, 8);
    for (const PerspectiveCase& c : cases) {
        MemoryStage stage(200, 100, DirtyMode::MergeUnion);
        auto* node = new ImageNode(&stage, NodePosition{toFixed(100), toFixed(50), c.depth}, &picture.image, 256);
        EXPECT_TRUE(node->nodeFlags & Node::Perspective);
        EXPECT_EQ(node->bounds, c.bounds)
            << "depth " << c.depth << ": got (" << node->bounds.left << ", " << node->bounds.top << ", "
            << node->bounds.right << ", " << node->bounds.bottom << ")";
    }
}

TEST(ImageNodeBounds, FocalAndImageChangesRefresh) {
    MemoryStage stage(200, 100, DirtyMode::MergeUnion);
    Picture big(16, 12, 8, 8);
    Picture small(4, 4, 0, 0);
    auto* node = new ImageNode(&stage, NodePosition{toFixed(100), toFixed(50), 512}, &big.image);
    stage.dirty.clear();
    node->setFocal(256);
    EXPECT_TRUE(node->nodeFlags & Node::Perspective);
    EXPECT_EQ(node->bounds, (Rect{96, 46, 104, 52}));
    // The old bounds and the new ones are both invalidated, but (96,46,104,52) lies inside
    // (92,42,108,54), so the union rule leaves one entry.
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{92, 42, 108, 54}}));
    node->setFocal(0);
    EXPECT_FALSE(node->nodeFlags & Node::Perspective);
    // Going back to focal 0 also marked the bounds, so the list is emptied to let the next check
    // see only what showImage adds.
    stage.dirty.clear();
    node->showImage(&small.image);
    // The small picture has its hot spot at its corner, so its left and top equal the position
    // itself.
    EXPECT_EQ(node->bounds, (Rect{100, 50, 104, 54}));
    // The redrawn area is that of the larger picture shown before. Marking only the new bounds
    // would leave the rest of the old picture on screen.
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{92, 42, 108, 54}}));
}

TEST(ImageNodeDraw, PlainPictureIsClippedToTheRedrawnArea) {
    MemoryStage stage(40, 30, DirtyMode::MergeUnion);
    Picture picture(10, 10, 0, 0, true);
    // Pixel (3,3) of the picture lands on (8,8) of the surface, where 99 is placed to show
    // through.
    picture.set(3, 3, 0);  // transparent pixel
    new ImageNode(&stage, at(5, 5, 1), &picture.image);
    stage.surface.set(8, 8, 99);
    // Creating the node marked its whole bounds. Without this the tick would draw all ten columns
    // and clipping would go untested.
    stage.dirty.clear();
    // Only columns below 10 are redrawn, so the picture's columns 0 to 4 appear and the surface
    // keeps 0 from x = 10 on.
    stage.invalidate(Rect{0, 0, 10, 30});
    stage.tick();
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x) {
            uint8_t expected = x < 10 ? picture.at(x - 5, y - 5) : 0;
            if (x == 8 && y == 8) expected = 99;
            EXPECT_EQ(stage.surface.at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(ImageNodeDraw, DepthZeroPerspectiveNodeIsNotDrawn) {
    MemoryStage stage(40, 30, DirtyMode::MergeUnion, 5);
    Picture picture(10, 10, 0, 0);
    new ImageNode(&stage, NodePosition{toFixed(5), toFixed(5), 0}, &picture.image, 256);
    stage.tick();
    for (int y = 0; y < 30; ++y) {
        // The position is well inside the stage, so a node drawn by mistake would leave pattern
        // values other than the background's 5.
        for (int x = 0; x < 40; ++x) ASSERT_EQ(stage.surface.at(x, y), 5) << "at (" << x << ", " << y << ")";
    }
}

// The six paths: each combination is compared with the canvas operation it must call.
enum class Path { Plain, Remapped, Blended };

struct DrawCase {
    Path path;
    // Zero selects the unscaled operations. Otherwise the scale is 256 * focal / depth, so at 256
    // a depth of 128 doubles the picture and 512 halves it.
    int32_t focal;
    Fixed depth;
};

TEST(ImageNodeDraw, EachCombinationTakesItsCanvasOperation) {
    Picture picture(12, 8, 2, 3, true);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(200 + i % 50);
    ColorRemapSet set;
    for (int source = 1; source < 8; ++source) {
        ASSERT_TRUE(set.ensureOwnTable(source));
        uint8_t* own = set.ownTable(source);
        for (int target = 0; target < 256; ++target) own[target] = static_cast<uint8_t>(source * 10 + target % 10);
    }
    const DrawCase cases[] = {
        {Path::Plain, 0, toFixed(1)}, {Path::Remapped, 0, toFixed(1)}, {Path::Blended, 0, toFixed(1)},
        {Path::Plain, 256, 128},      {Path::Remapped, 256, 128},      {Path::Blended, 256, 512},
    };
    for (const DrawCase& c : cases) {
        MemoryStage stage(60, 40, DirtyMode::MergeSplit, 3);
        auto* node = new ImageNode(&stage, NodePosition{toFixed(20), toFixed(15), c.depth}, &picture.image, c.focal);
        if (c.path == Path::Remapped) {
            node->remapTable = table;
            node->blendSet = &set;  // the table wins
        }
        if (c.path == Path::Blended) node->blendSet = &set;
        stage.tick();

        MemoryStage reference(60, 40, DirtyMode::FullRedraw, 3);
        Canvas& canvas = *reference.canvas;
        canvas.setColorRaw(3);
        canvas.fillRect(Rect{0, 0, 60, 40});
        const Rect b = node->bounds;
        if (c.focal == 0) {
            if (c.path == Path::Plain) canvas.drawImageClipped(picture.image, b.left, b.top);
            if (c.path == Path::Remapped) canvas.drawImageRemappedClipped(picture.image, b.left, b.top, table);
            if (c.path == Path::Blended) canvas.drawImageBlendedClipped(picture.image, b.left, b.top, set);
        } else {
            if (c.path == Path::Plain) canvas.drawImageScaled(picture.image, b);
            if (c.path == Path::Remapped) canvas.drawImageScaledRemapped(picture.image, b, table);
            if (c.path == Path::Blended) canvas.drawImageScaledBlended(picture.image, b, set);
        }
        int differences = 0;
        int drawn = 0;
        std::vector<uint8_t> colours;
        for (int i = 0; i < stage.surface.image.size; ++i) {
            const uint8_t pixel = stage.surface.image.pixels[i];
            differences += pixel != reference.surface.image.pixels[i];
            drawn += pixel != 3;
            if (pixel != 3) colours.push_back(pixel);
        }
        EXPECT_EQ(differences, 0) << "path " << static_cast<int>(c.path) << " focal " << c.focal;
        EXPECT_GT(drawn, 0) << "path " << static_cast<int>(c.path) << " focal " << c.focal << " drew nothing";
        // Each path leaves its own colours: the pattern (1..7), the table (200..249) or the blend (source * 10 + 3).
        for (uint8_t colour : colours) {
            const bool plain = colour >= 1 && colour <= 7;
            const bool remapped = colour >= 200 && colour < 250;
            const bool blended = colour % 10 == 3 && colour >= 13 && colour <= 73;
            const bool expected = c.path == Path::Plain ? plain : c.path == Path::Remapped ? remapped : blended;
            ASSERT_TRUE(expected) << "path " << static_cast<int>(c.path) << " focal " << c.focal << " left colour "
                                  << static_cast<int>(colour);
        }
    }
}

}  // namespace
}  // namespace scenetest
