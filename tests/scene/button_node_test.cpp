// ButtonNode: bounds and the centred label, drawing released and pressed, and
// the mouse rules of Click, Toggle and Push buttons with the focus.
#include "graphics/scene/button_node.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/image_list.h"
#include "graphics/core/service_reset.h"
#include "graphics/text/bitmap_font.h"
#include "scene_fixtures.h"
#include "support/font_sheet.h"

namespace scenetest {
namespace {

using testing_support::FontSheet;

constexpr uint8_t releasedFill = 1;
constexpr uint8_t pressedFill = 2;
constexpr int16_t keyR = 82;

MouseEvent mouse(int32_t kind, int16_t x, int16_t y) {
    MouseEvent event{};
    event.kind = static_cast<MouseEventKind>(kind);
    event.x = x;
    event.y = y;
    return event;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputQueuesForTests();
        setFocusNode(nullptr);
        // The released and the pressed look, 100 by 20, with a hot spot that
        // buttons do not use.
        for (int k = 0; k < 2; ++k) {
            OwnedRaster picture(100, 20, k == 0 ? releasedFill : pressedFill);
            picture.image.hotX = 9;
            picture.image.hotY = 4;
            ASSERT_EQ(frames.setImage(picture.image, true, k), ErrorCode::Ok);
        }
    }
    void TearDown() override {
        setFocusNode(nullptr);
        resetInputQueuesForTests();
    }

    ButtonNode* makeButton(ButtonKind kind, int16_t key, const char* text = "1234") {
        const ButtonLabel label{text, -1, -1, &font};
        return new ButtonNode(&stage, at(50, 30, 1), &frames, 0, label, kind, key);
    }

    // Whether the picture at (left, top) is the label "1234" over the fill.
    bool labelDrawnAt(int left, int top, uint8_t fill) const {
        for (int k = 1; k <= 4; ++k) {
            for (int j = 0; j < 10; ++j) {
                for (int i = 0; i < 10; ++i) {
                    const uint8_t glyph = testing_support::glyphPixel(k, i, j);
                    if (stage.surface.at(left + 10 * (k - 1) + i, top + j) != (glyph ? glyph : fill)) return false;
                }
            }
        }
        return true;
    }

    // Ten digits of 10 by 10 with the baseline 8 rows down.
    FontSheet sheet{std::vector<testing_support::GlyphSize>(10, {10, 10}), 8, 5};
    BitmapFont font{sheet.sheet(), testing_support::fontFrameColour, 48};
    ImageList frames{2};
    MemoryStage stage{200, 100, DirtyMode::MergeUnion, 99};
};

TEST_F(ButtonTest, BoundsFromTheReleasedImageAndTheLabelCentredOnIt) {
    stage.dirty.clear();
    ButtonNode* button = makeButton(ButtonKind::Click, 0);
    EXPECT_EQ(button->bounds, (Rect{50, 30, 150, 50}));
    // Text 40 wide and 10 high: (100 - 40) / 2 across, (20 - 10) / 2 + 8 down to the baseline.
    EXPECT_EQ(button->labelX, 30);
    EXPECT_EQ(button->labelY, 13);
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{50, 30, 150, 50}}));
}

TEST_F(ButtonTest, LabelOffsetsOtherThanMinusOneAreTakenAsTheyAre) {
    struct Case {
        int16_t offsetX;
        int16_t offsetY;
        const char* text;
        int16_t labelX;
        int16_t labelY;
    };
    const Case cases[] = {
        {5, 12, "1234", 5, 12},        {-1, 12, "1234", 30, 12},          {5, -1, "1234", 5, 13},
        {-1, -1, "12\n3", 40, 8},                                          // two lines: 20 wide, 20 high
        {-1, -1, "1234567890", 0, 13}, {-1, -1, "123456789012", -10, 13},  // wider than the button: centred all the
                                                                           // same
    };
    for (const Case& c : cases) {
        auto* button = new ButtonNode(&stage, at(10, 10, 1), &frames, 0,
                                      ButtonLabel{c.text, c.offsetX, c.offsetY, &font}, ButtonKind::Click, 0);
        EXPECT_EQ(button->labelX, c.labelX) << c.text << " offsets " << c.offsetX << ", " << c.offsetY;
        EXPECT_EQ(button->labelY, c.labelY) << c.text << " offsets " << c.offsetX << ", " << c.offsetY;
        delete button;
    }
}

TEST_F(ButtonTest, DrawsTheImageOfItsStateAndTheLabel) {
    ButtonNode* button = makeButton(ButtonKind::Toggle, 0);
    stage.tick();
    EXPECT_EQ(stage.surface.at(50, 30), releasedFill);
    EXPECT_EQ(stage.surface.at(149, 49), releasedFill);
    EXPECT_EQ(stage.surface.at(150, 50), 99);
    // Glyph tops lie baseline rows above the label's baseline: 30 + 13 - 8.
    EXPECT_TRUE(labelDrawnAt(80, 35, releasedFill));

    button->setPressed(1);
    stage.tick();
    EXPECT_EQ(stage.surface.at(50, 30), pressedFill);
    EXPECT_TRUE(labelDrawnAt(80, 35, pressedFill));  // a toggle's label does not move
}

TEST_F(ButtonTest, HeldPushButtonShowsItsLabelOnePixelFurther) {
    makeButton(ButtonKind::Push, 0);
    stage.dispatchEvent(mouse(2, 60, 40));
    stage.tick();
    EXPECT_EQ(stage.surface.at(50, 30), pressedFill);
    EXPECT_TRUE(labelDrawnAt(81, 36, pressedFill));
    stage.dispatchEvent(mouse(3, 60, 40));
    stage.tick();
    EXPECT_EQ(stage.surface.at(50, 30), releasedFill);
    EXPECT_TRUE(labelDrawnAt(80, 35, releasedFill));
}

TEST_F(ButtonTest, DrawsThroughItsRemapTable) {
    ButtonNode* button = makeButton(ButtonKind::Click, 0, nullptr);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 40);
    button->remapTable = table;
    stage.tick();
    EXPECT_EQ(stage.surface.at(50, 30), releasedFill + 40);
    EXPECT_EQ(stage.surface.at(80, 35), releasedFill + 40);  // no label
}

TEST_F(ButtonTest, ClickSendsItsKeyOnTheWayDownOnly) {
    ButtonNode* button = makeButton(ButtonKind::Click, keyR);
    stage.dirty.clear();
    EXPECT_TRUE(stage.dispatchEvent(mouse(2, 60, 40)));
    EXPECT_EQ(popKey(), keyR);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(focusNode(), nullptr);
    EXPECT_TRUE(stage.dirtyAreas().empty());  // the image does not change
    EXPECT_TRUE(stage.dispatchEvent(mouse(3, 60, 40)));
    EXPECT_EQ(popKey(), 0);
}

TEST_F(ButtonTest, ToggleFlipsOnEachPressAndSendsItsKey) {
    ButtonNode* button = makeButton(ButtonKind::Toggle, keyR);
    const int16_t states[] = {1, 0, 1};
    for (const int16_t state : states) {
        stage.dirty.clear();
        EXPECT_TRUE(stage.dispatchEvent(mouse(2, 60, 40)));
        EXPECT_EQ(button->pressed, state);
        EXPECT_EQ(popKey(), keyR);
        EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{button->bounds}));
        // Releasing keeps the state and sends nothing.
        EXPECT_TRUE(stage.dispatchEvent(mouse(3, 60, 40)));
        EXPECT_EQ(button->pressed, state);
        EXPECT_EQ(popKey(), 0);
        EXPECT_EQ(focusNode(), nullptr);
    }
}

TEST_F(ButtonTest, PushSendsItsKeyOnReleaseOverTheButton) {
    ButtonNode* button = makeButton(ButtonKind::Push, keyR);
    EXPECT_TRUE(stage.dispatchEvent(mouse(2, 60, 40)));
    EXPECT_EQ(button->pressed, 1);
    EXPECT_EQ(focusNode(), button);
    EXPECT_EQ(popKey(), 0);
    // While it holds the focus, a release anywhere comes to it; the last
    // pixel inside the button still counts as over it.
    EXPECT_TRUE(stage.dispatchEvent(mouse(3, 149, 49)));
    EXPECT_EQ(popKey(), keyR);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(focusNode(), nullptr);
}

TEST_F(ButtonTest, PushReleasedOutsideSendsNothingButLetsGo) {
    struct Release {
        int16_t x;
        int16_t y;
    };
    const Release outside[] = {{150, 40}, {60, 50}, {49, 40}, {60, 29}, {0, 0}};
    ButtonNode* button = makeButton(ButtonKind::Push, keyR);
    for (const Release& r : outside) {
        EXPECT_TRUE(stage.dispatchEvent(mouse(2, 60, 40)));
        EXPECT_TRUE(stage.dispatchEvent(mouse(3, r.x, r.y)));
        EXPECT_EQ(popKey(), 0) << "released at " << r.x << ", " << r.y;
        EXPECT_EQ(button->pressed, 0);
        EXPECT_EQ(focusNode(), nullptr);
    }
    // A release without a press before it does nothing but is still taken.
    EXPECT_TRUE(button->handleEvent(mouse(3, 60, 40)));
    EXPECT_EQ(popKey(), 0);
}

TEST_F(ButtonTest, OtherEventsFallThrough) {
    ButtonNode* button = makeButton(ButtonKind::Push, keyR);
    for (const int32_t kind : {1, 4, 5, 6, 7}) {
        EXPECT_FALSE(button->handleEvent(mouse(kind, 60, 40))) << "kind " << kind;
    }
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(popKey(), 0);
    EXPECT_EQ(focusNode(), nullptr);
}

TEST_F(ButtonTest, NewTextIsCentredAgainAndRedrawn) {
    ButtonNode* button = makeButton(ButtonKind::Click, 0);
    stage.dirty.clear();
    button->setText("12");
    EXPECT_EQ(button->labelX, 40);
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{50, 30, 150, 50}}));
    stage.dirty.clear();
    button->setLabel(ButtonLabel{"1", 2, 9, &font});
    EXPECT_EQ(button->labelX, 2);
    EXPECT_EQ(button->labelY, 9);
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{50, 30, 150, 50}}));

    // A hidden button changes without recording anything.
    stage.dirty.clear();
    button->nodeFlags |= Node::Hidden;
    button->setText("1234");
    button->setPressed(1);
    EXPECT_TRUE(stage.dirtyAreas().empty());
    // Setting the state it already has records nothing either.
    button->nodeFlags &= static_cast<uint16_t>(~Node::Hidden);
    button->setPressed(1);
    EXPECT_TRUE(stage.dirtyAreas().empty());
}

}  // namespace
}  // namespace scenetest
