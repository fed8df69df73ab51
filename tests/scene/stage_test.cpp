// Stage behaviour apart from the frame: viewport and scaling, recording areas,
// drawing one area, scrolling, and mouse routing with focus.
#include <vector>

#include <gtest/gtest.h>

#include "scene_fixtures.h"

namespace scenetest {
namespace {

// Drives a stage held in memory and checks what it records: scales, redraw mode, dirty areas,
// presented areas, surface pixels and the events its nodes saw. A test builds a MemoryStage, hangs
// BoxNodes on it by passing the stage to their constructors, then changes something and ticks,
// draws or dispatches. Scales are canvas size * 256 / viewport size, so 256 is one to one and 128
// is a window twice the canvas. Events go either to one stage through its dispatchEvent or through
// dispatchMouseEvent, which picks among the live stages and honours a focus shared by them, so
// stage creation order matters there.
MouseEvent mouse(int32_t kind, int16_t x, int16_t y) {
    MouseEvent event{};
    event.kind = static_cast<MouseEventKind>(kind);
    event.x = x;
    event.y = y;
    return event;
}

TEST(StageViewport, AnUnevenScaleRedrawsAllUntilTheChosenModeCanComeBack) {
    MemoryStage stage(320, 200, DirtyMode::MergeUnion);
    EXPECT_EQ(stage.scaleX, 256);
    EXPECT_EQ(stage.mode, DirtyMode::MergeUnion);

    // The width doubles (320 * 256 / 640 = 128), but 300 / 200 is 1.5. One axis without a whole
    // factor is enough to force FullRedraw.
    stage.setViewport(Rect{0, 0, 640, 300}, DirtyMode::KeepMode, false);
    EXPECT_EQ(stage.scaleX, 128);
    EXPECT_EQ(stage.scaleY, 170);  // 200 * 256 / 300, truncated
    EXPECT_EQ(stage.mode, DirtyMode::FullRedraw);

    // Back to the canvas size: one to one, recording as chosen, the whole canvas once.
    stage.setViewport(Rect{0, 0, 320, 200}, DirtyMode::KeepMode, false);
    EXPECT_EQ(stage.scaleX, 256);
    EXPECT_EQ(stage.scaleY, 256);
    EXPECT_EQ(stage.mode, DirtyMode::MergeUnion);
    // Nothing was recorded during FullRedraw, so the first recording frame has to start from the
    // whole canvas.
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{0, 0, 320, 200}}));

    // A whole scale (here 2 by 3, centred) keeps recording: areas scale on their own.
    stage.setViewport(Rect{10, 20, 650, 620}, DirtyMode::MergeSplit, false);
    // The viewport's size comes from its edges: 650 - 10 = 640 and 620 - 20 = 600. The factor 3 is
    // judged whole although scaleY is cut from 85.33 to 85.
    EXPECT_EQ(stage.mode, DirtyMode::MergeSplit);
    EXPECT_EQ(stage.scaleX, 128);
    EXPECT_EQ(stage.scaleY, 85);

    // A mode asked for with an uneven scale waits for a viewport that allows it.
    stage.setViewport(Rect{0, 0, 100, 100}, DirtyMode::MergeUnion, false);
    EXPECT_EQ(stage.mode, DirtyMode::FullRedraw);
    // KeepMode brings back the mode last asked for, MergeUnion, and not MergeSplit, which was the
    // last one actually running.
    stage.setViewport(Rect{0, 0, 320, 200}, DirtyMode::KeepMode, true);
    EXPECT_EQ(stage.mode, DirtyMode::MergeUnion);
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{0, 0, 320, 200}}));
}

TEST(StageViewport, MinimisedWindowGivesFiniteScales) {
    MemoryStage stage(320, 200, DirtyMode::MergeUnion);
    // A side of zero length cannot be divided by, so that axis falls back to 256. The axes are
    // handled apart: with height 100 the second viewport still gets 200 * 256 / 100 = 512.
    stage.setViewport(Rect{0, 0, 0, 0}, DirtyMode::KeepMode, false);
    EXPECT_EQ(stage.mode, DirtyMode::FullRedraw);
    EXPECT_EQ(stage.scaleX, 256);
    EXPECT_EQ(stage.scaleY, 256);
    stage.setViewport(Rect{0, 0, 0, 100}, DirtyMode::KeepMode, false);
    EXPECT_EQ(stage.scaleX, 256);
    EXPECT_EQ(stage.scaleY, 512);
    int16_t cx = 0;
    int16_t cy = 0;
    // The fallback scale leaves x as it is, 3 * 256 / 256 = 3, while y doubles: 3 * 512 / 256 = 6.
    stage.toCanvasPoint(3, 3, cx, cy);
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 6);
    stage.tick();  // draws and presents the whole canvas without trouble
    EXPECT_EQ(stage.presented, (std::vector<Rect>{Rect{0, 0, 320, 200}}));
}

// One conversion: the viewport, a point in window pixels and the canvas point expected for it on a
// 320 by 200 canvas.
struct PointCase {
    Rect viewport;
    int16_t x, y;
    int16_t canvasX, canvasY;
};

TEST(StageViewport, WindowPointToCanvasPoint) {
    // In the last row the scale 320 * 256 / 960 is cut from 85.33 to 85, and 959 * 85 / 256 =
    // 318.4 is cut again to 318, one less than the exact ratio would give. In the second line, -3
    // * 128 / 256 = -1.5 goes down to -2, not towards zero.
    const PointCase cases[] = {
        {{0, 0, 320, 200}, 10, 20, 10, 20},     {{0, 0, 640, 400}, 11, 21, 5, 10},  // halves, rounding down
        {{0, 0, 640, 400}, -1, -3, -1, -2},                                         // arithmetic shift of negatives
        {{0, 0, 160, 100}, 7, 9, 14, 18},                                           // doubles
        {{0, 0, 960, 600}, 959, 599, 318, 198},                                     // factor 85, truncated twice
    };
    for (const PointCase& c : cases) {
        MemoryStage stage(320, 200, DirtyMode::MergeUnion);
        stage.setViewport(c.viewport, DirtyMode::KeepMode, false);
        int16_t cx = 0;
        int16_t cy = 0;
        stage.toCanvasPoint(c.x, c.y, cx, cy);
        EXPECT_EQ(cx, c.canvasX) << "window point (" << c.x << ", " << c.y << ") in " << c.viewport.right;
        EXPECT_EQ(cy, c.canvasY) << "window point (" << c.x << ", " << c.y << ") in " << c.viewport.right;
    }
    MemoryStage offset(320, 200, DirtyMode::MergeUnion);
    // The viewport's corner is subtracted first: 110 - 100 = 10 and 49 - 50 = -1. A point above
    // the viewport is not clamped, so callers can get negative canvas coordinates.
    offset.setViewport(Rect{100, 50, 420, 250}, DirtyMode::KeepMode, false);
    int16_t cx = 0;
    int16_t cy = 0;
    offset.toCanvasPoint(110, 49, cx, cy);
    EXPECT_EQ(cx, 10);
    EXPECT_EQ(cy, -1);
}

TEST(StageRecording, AreasAreClippedToTheCanvasAndEmptyOnesDropped) {
    MemoryStage stage(100, 80, DirtyMode::MergeUnion);
    // Drops whatever is recorded so far, so that the list shows the effect of the calls below
    // alone.
    stage.dirty.clear();
    stage.invalidate(Rect{100, 0, 120, 10});  // wholly right of the canvas
    stage.invalidate(Rect{-20, -20, 0, 10});  // touches the left edge only
    stage.invalidate(Rect{5, 5, 5, 50});      // no width
    EXPECT_TRUE(stage.dirtyAreas().empty());
    stage.invalidate(Rect{90, -5, 130, 10});
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{90, 0, 100, 10}}));

    stage.tick();
    EXPECT_EQ(stage.presented, (std::vector<Rect>{Rect{90, 0, 100, 10}}));
    EXPECT_TRUE(stage.dirtyAreas().empty());
    // The presented list grows from tick to tick, so it must be emptied before it can show that
    // the next frame added nothing.
    stage.presented.clear();
    stage.tick();
    EXPECT_TRUE(stage.presented.empty()) << "a frame without changes presents nothing";

    // A viewport half the canvas size does not count as a whole scale either, so this switches the
    // stage to FullRedraw.
    stage.setViewport(Rect{0, 0, 50, 40}, DirtyMode::KeepMode, false);
    stage.invalidate(Rect{0, 0, 10, 10});
    EXPECT_TRUE(stage.dirtyAreas().empty()) << "FullRedraw records nothing";
}

TEST(StageDrawing, FarthestFirstSkippingHiddenAndUndrawableDepths) {
    MemoryStage stage(40, 40, DirtyMode::MergeUnion, 9);
    auto* far = new BoxNode(&stage, at(0, 0, 20), 20, 20, 1);
    auto* near = new BoxNode(&stage, at(10, 10, 10), 20, 20, 2);
    // This node and the next two cover the whole canvas, so drawing one of them would show in the
    // counts and could spoil the pixel checks. Depths of 0 and below are not drawn; the hidden
    // node has a drawable depth and is held back by its flag alone.
    auto* zero = new BoxNode(&stage, at(0, 0, 0), 40, 40, 3);
    auto* below = new BoxNode(&stage, at(0, 0, -5), 40, 40, 4);
    auto* hidden = new BoxNode(&stage, at(0, 0, 5), 40, 40, 5);
    hidden->nodeFlags |= Node::Hidden;
    auto* elsewhere = new BoxNode(&stage, at(30, 30, 1), 5, 5, 6);
    stage.drawArea(Rect{0, 0, 20, 20});
    EXPECT_EQ(stage.surface.at(5, 5), 1);
    EXPECT_EQ(stage.surface.at(15, 15), 2);
    // The near box spans 10 to 30 and so contains this pixel, but drawing is clipped to the area,
    // which ends at 20.
    EXPECT_EQ(stage.surface.at(25, 25), 0) << "outside the area";
    EXPECT_EQ(zero->drawCount + below->drawCount + hidden->drawCount, 0);
    EXPECT_EQ(elsewhere->drawCount, 0) << "nodes outside the area are skipped";
    EXPECT_EQ(far->drawCount, 1);
    EXPECT_EQ(near->drawCount, 1);
    // A node that only touches the area is not drawn.
    stage.drawArea(Rect{20, 0, 30, 10});
    // The far box ends at x 20, where the area begins, and the near box begins at y 10, where it
    // ends. Edges are half open, so neither overlaps it.
    EXPECT_EQ(far->drawCount, 1);
    EXPECT_EQ(stage.surface.at(25, 5), 9) << "background fill";
}

TEST(StageDrawing, EqualDepthsDrawTheLaterOnTop) {
    MemoryStage stage(20, 20, DirtyMode::MergeUnion);
    new BoxNode(&stage, at(0, 0, 5), 10, 10, 1);
    new BoxNode(&stage, at(5, 5, 5), 10, 10, 2);
    stage.tick();
    // The boxes overlap from 5 to 10 on both axes, so this pixel shows which was drawn last.
    EXPECT_EQ(stage.surface.at(7, 7), 2);
}

TEST(StageScroll, MovesAllButScreenFixedNodesAndRedrawsEverything) {
    MemoryStage stage(100, 100, DirtyMode::MergeSplit);
    auto* world = new BoxNode(&stage, at(50, 50, 1), 4, 4, 1);
    auto* panel = new BoxNode(&stage, at(10, 10, 1), 4, 4, 2);
    panel->nodeFlags |= Node::ScreenFixed;
    stage.dirty.clear();
    stage.scroll(toFixed(5), toFixed(-3));
    EXPECT_EQ(stage.originX, toFixed(5));
    EXPECT_EQ(stage.originY, toFixed(-3));
    // The origin is subtracted from the position: 50 - 5 = 45 and 50 - (-3) = 53.
    EXPECT_EQ(world->bounds, (Rect{45, 53, 49, 57}));
    EXPECT_EQ(panel->bounds, (Rect{10, 10, 14, 14}));
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{0, 0, 100, 100}}));
    // A node placed after the scroll is placed relative to the new origin.
    auto* later = new BoxNode(&stage, at(50, 50, 1), 4, 4, 3);
    EXPECT_EQ(later->bounds, world->bounds);
}

TEST(StageEvents, NearestTakerWinsAndRefusalsFallThrough) {
    MemoryStage stage(100, 100, DirtyMode::MergeUnion);
    stage.setViewport(Rect{0, 0, 200, 200}, DirtyMode::KeepMode, false);  // window twice the canvas
    auto* back = new BoxNode(&stage, at(0, 0, 30), 50, 50, 1, true);
    // Nearest of all, so it is offered the event first. It notes the event and then declines,
    // which passes it on to the nodes at depth 20.
    auto* refuses = new BoxNode(&stage, at(0, 0, 10), 50, 50, 1, false);
    auto* earlier = new BoxNode(&stage, at(0, 0, 20), 50, 50, 1, true);
    auto* later = new BoxNode(&stage, at(0, 0, 20), 50, 50, 1, true);
    auto* undrawn = new BoxNode(&stage, at(60, 60, 0), 10, 10, 1, true);

    EXPECT_TRUE(stage.dispatchEvent(mouse(2, 20, 30)));
    ASSERT_EQ(refuses->events.size(), 1u);
    EXPECT_EQ(refuses->events[0].x, 10) << "nodes see canvas coordinates";
    EXPECT_EQ(refuses->events[0].y, 15);
    EXPECT_EQ(later->events.size(), 1u) << "of equal depths the later is offered first";
    EXPECT_TRUE(earlier->events.empty());
    EXPECT_TRUE(back->events.empty());

    // Bounds are half open: canvas x 50 is outside the 50-wide nodes.
    EXPECT_FALSE(stage.dispatchEvent(mouse(1, 100, 10)));
    // Window 125 is canvas 62 (62.5 cut down), inside the node's 60 to 70.
    EXPECT_TRUE(stage.dispatchEvent(mouse(1, 125, 125))) << "depth 0 nodes still take events";
    EXPECT_EQ(undrawn->events.size(), 1u);
}

TEST(StageEvents, FocusCapturesEventsOutsideTheNodeAndSkipsOtherStages) {
    MemoryStage other(100, 100, DirtyMode::MergeUnion);
    auto* otherNode = new BoxNode(&other, at(0, 0, 1), 100, 100, 1, true);
    MemoryStage stage(100, 100, DirtyMode::MergeUnion);
    auto* button = new BoxNode(&stage, at(10, 10, 1), 5, 5, 1, false);
    auto* cover = new BoxNode(&stage, at(0, 0, 5), 100, 100, 1, true);

    setFocusNode(button);
    EXPECT_EQ(focusStage(), &stage);
    // The point lies outside the button and on a node that would accept, yet the refusal is final:
    // with a focus set, no other node is tried.
    EXPECT_FALSE(dispatchMouseEvent(mouse(3, 80, 80))) << "the focus node's answer is the result";
    ASSERT_EQ(button->events.size(), 1u);
    EXPECT_EQ(button->events[0].x, 80);
    EXPECT_TRUE(cover->events.empty());
    EXPECT_TRUE(otherNode->events.empty());
    button->takesEvents = true;
    EXPECT_TRUE(dispatchMouseEvent(mouse(3, 80, 80)));

    delete button;
    // Deleting the focused node must clear the focus, or the next event would go to a dead node.
    EXPECT_EQ(focusNode(), nullptr);
    EXPECT_EQ(focusStage(), nullptr);
    // Without focus the newest accepting stage takes it.
    EXPECT_TRUE(dispatchMouseEvent(mouse(2, 50, 50)));
    EXPECT_EQ(cover->events.size(), 1u);
    EXPECT_TRUE(otherNode->events.empty());
}

TEST(StageEvents, AcceptingStageEndsTheSearchEvenWithoutATaker) {
    MemoryStage back(100, 100, DirtyMode::MergeUnion);
    auto* backNode = new BoxNode(&back, at(0, 0, 1), 300, 300, 1, true);
    MemoryStage front(100, 100, DirtyMode::MergeUnion);
    // The front stage was made last and covers the point, so it is asked first. It has no nodes,
    // and its false ends the search although the node behind would take the event.
    EXPECT_FALSE(dispatchMouseEvent(mouse(2, 50, 50)));
    EXPECT_TRUE(backNode->events.empty());
    // Outside the front stage's viewport the back stage is asked.
    front.setViewport(Rect{200, 200, 300, 300}, DirtyMode::KeepMode, false);
    EXPECT_TRUE(dispatchMouseEvent(mouse(2, 50, 50)));
    EXPECT_EQ(backNode->events.size(), 1u);
    EXPECT_TRUE(front.acceptsEvent(mouse(2, 200, 200)));
    EXPECT_FALSE(front.acceptsEvent(mouse(2, 300, 250))) << "right edge is outside";
}

}  // namespace
}  // namespace scenetest
