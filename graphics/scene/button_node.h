// ButtonNode: a node showing a released or pressed image of an image list with
// an optional text label, turning mouse clicks into key codes in the keyboard
// queue so that programs read button presses like key presses.
#pragma once

#include <cstdint>

#include "graphics/scene/node.h"

namespace graphics {

class BitmapFont;
class ImageList;

// text is not owned and is read at every redraw; none means no label. An
// offset of -1 centres the text on that axis; offsetY is otherwise the
// baseline's distance from the button's top.
struct ButtonLabel {
    const char* text = nullptr;
    int16_t offsetX = -1;
    int16_t offsetY = -1;
    const BitmapFont* font = nullptr;
};

// How a button answers the mouse.
enum class ButtonKind : uint32_t {
    Click = 0,   // sends the key when the mouse button goes down; the image does not change
    Toggle = 1,  // each press flips between the released and pressed image and sends the key
    Push = 2,    // pressed while the mouse button is held; sends the key on release over it
};

class ButtonNode : public Node {
public:
    // Image baseFrame of frames is the released look and baseFrame + 1 the
    // pressed one (needed by Toggle and Push buttons); the list and the label's
    // font and text must outlive the node. key 0 sends nothing.
    ButtonNode(Stage* stage, const NodePosition& position, const ImageList* frames, int16_t baseFrame,
               const ButtonLabel& label, ButtonKind buttonKind, int16_t key);

    // The released image's rectangle with its top-left at the position (the hot
    // spot is not used), and the label's place on it.
    void updateBounds() override;
    void draw(Canvas* canvas) override;
    bool handleEvent(const MouseEvent& event) override;

    // Shows the pressed (1) or released (0) image.
    void setPressed(int16_t value);
    // Replaces the label's text (not copied: it must outlive the button) and redraws.
    void setText(const char* text);
    // Replaces the whole label and redraws.
    void setLabel(const ButtonLabel& newLabel);

    const ImageList* frames;
    int16_t baseFrame;
    ButtonLabel label;
    ButtonKind buttonKind;
    int16_t key;
    int16_t pressed = 0;
    int16_t labelX = 0;  // from the top-left of bounds
    int16_t labelY = 0;  // the text's baseline
};

}  // namespace graphics
