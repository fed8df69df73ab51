// ButtonNode: bounds with the centred label, drawing with the push offset, and
// the mouse rules of the three kinds.
#include "graphics/scene/button_node.h"

#include "graphics/canvas/canvas.h"
#include "graphics/core/image_list.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/raster_info.h"
#include "graphics/scene/stage.h"
#include "graphics/text/bitmap_font.h"

namespace graphics {

namespace {

// Matches the default offsets of ButtonLabel. Because -1 is taken, a label cannot be placed at
// exactly that offset.
constexpr int32_t centred = -1;
constexpr int32_t maxLabelChars = 32767;

// The right and bottom edges are outside: with left 10 and right 30, x 29 is a hit and 30 is not.
bool inside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

ButtonNode::ButtonNode(Stage* stage, const NodePosition& position, const ImageList* frames, int16_t baseFrame,
                       const ButtonLabel& label, ButtonKind buttonKind, int16_t key)
    : Node(stage, position), frames(frames), baseFrame(baseFrame), label(label), buttonKind(buttonKind), key(key) {
    // The bounds must be known before they can be invalidated. In a constructor this virtual call
    // runs ButtonNode's own version.
    updateBounds();
    if (!(nodeFlags & Hidden)) this->stage->invalidate(bounds);
}

void ButtonNode::updateBounds() {
    // A missing image is a caller's mistake; it gives an empty button, not a crash.
    const RasterImage* img = frames->imageAt(baseFrame);
    const int32_t imageWidth = img ? img->width : 0;
    const int32_t imageHeight = img ? img->height : 0;
    // Positions carry eight fraction bits, which are dropped: 2688, or 10.5 pixels, gives 10.
    const int32_t left = x >> 8;
    const int32_t top = y >> 8;
    bounds = Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + imageWidth),
                  static_cast<int16_t>(top + imageHeight)};
    if (!label.text) return;
    labelX = label.offsetX;
    labelY = label.offsetY;
    if (label.offsetX != centred && label.offsetY != centred) return;
    int16_t w = 0;
    int16_t h = 0;
    if (label.font) label.font->measureText(label.text, w, h, maxLabelChars);
    // An 80-pixel image with 50-pixel text gives 15; text wider than the image gives a negative
    // offset and sticks out on both sides.
    if (label.offsetX == centred) labelX = static_cast<int16_t>((imageWidth - w) / 2);
    if (label.offsetY == centred) {
        const int32_t baseline = label.font ? label.font->baseline : 0;
        // The text is drawn from its baseline, so that distance is added to the centred top:
        // height 24, text height 10 and baseline 8 give 7 + 8 = 15.
        labelY = static_cast<int16_t>((imageHeight - h) / 2 + baseline);
    }
}

void ButtonNode::draw(Canvas* canvas) {
    // pressed is added to the frame number, so it must stay 0 or 1. Without an image the label is
    // still drawn, and a remap table wins over a blend set.
    if (const RasterImage* img = frames->imageAt(baseFrame + pressed)) {
        if (remapTable)
            canvas->drawImageRemappedClipped(*img, bounds.left, bounds.top, remapTable);
        else if (blendSet)
            canvas->drawImageBlendedClipped(*img, bounds.left, bounds.top, *blendSet);
        else
            canvas->drawImageClipped(*img, bounds.left, bounds.top);
    }
    if (!label.text || !label.font) return;
    // A held push button looks pushed in: its label moves one pixel right and down.
    const int32_t push = (buttonKind == ButtonKind::Push && pressed) ? 1 : 0;
    canvas->drawTextClipped(label.text, *label.font, bounds.left + labelX + push, bounds.top + labelY + push);
}

bool ButtonNode::handleEvent(const MouseEvent& event) {
    if (event.kind == MouseEventKind::LeftDown) {
        if (buttonKind == ButtonKind::Toggle || buttonKind == ButtonKind::Push) setPressed(pressed ? 0 : 1);
        // Focus marks this button as the one being held, which the release below checks for.
        if (buttonKind == ButtonKind::Push) setFocusNode(this);
        if (key != 0 && buttonKind != ButtonKind::Push) pushKey(static_cast<uint16_t>(key));
        return true;
    }
    if (event.kind == MouseEventKind::LeftUp) {
        // Click and Toggle buttons take no focus on the press, so a release normally leaves a
        // toggle's image as it is. A push button released outside its bounds sends no key but
        // still springs back and gives up the focus.
        if (focusNode() == this) {
            if (inside(bounds, event.x, event.y) && key != 0) pushKey(static_cast<uint16_t>(key));
            setPressed(0);
            setFocusNode(nullptr);
        }
        return true;
    }
    return false;
}

void ButtonNode::setPressed(int16_t value) {
    // An unchanged state costs no redraw. The bounds come from the released image alone, so a
    // change needs no new layout.
    if (pressed == value) return;
    pressed = value;
    if (!(nodeFlags & Hidden)) stage->invalidate(bounds);
}

void ButtonNode::setText(const char* text) {
    label.text = text;
    // Centring depends on the text's size, so the label is placed anew. The -1 stays in label
    // while the result goes to labelX and labelY, which keeps later texts centred too.
    updateBounds();
    if (!(nodeFlags & Hidden)) stage->invalidate(bounds);
}

void ButtonNode::setLabel(const ButtonLabel& newLabel) {
    label = newLabel;
    updateBounds();
    if (!(nodeFlags & Hidden)) stage->invalidate(bounds);
}

}  // namespace graphics
