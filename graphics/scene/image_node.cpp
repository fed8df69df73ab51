// ImageNode: bounds with and without perspective, and the six ways to draw.
#include "graphics/scene/image_node.h"

#include "graphics/canvas/canvas.h"
#include "graphics/core/raster_info.h"
#include "graphics/scene/stage.h"

namespace graphics {

// Node's constructor has already made x and y relative to the stage origin and linked the node
// into the stage's list, so only the shape is left to set up here.
ImageNode::ImageNode(Stage* stage, const NodePosition& position, const RasterImage* image, int32_t focal)
    : Node(stage, position), image(image), focal(focal) {
    // Must agree with focal: moveBy reads this bit to refresh on a depth change even when the
    // whole-pixel position stays the same.
    if (focal != 0) nodeFlags |= Perspective;
    updateBounds();
    this->stage->boundsChanged();
    if (!(nodeFlags & Hidden)) this->stage->invalidate(bounds);
}

void ImageNode::updateBounds() {
    const int32_t w = image->width;
    const int32_t h = image->height;
    const int32_t hx = image->hotX;
    const int32_t hy = image->hotY;
    if (focal == 0) {
        const int32_t left = (x >> 8) - hx;
        const int32_t top = (y >> 8) - hy;
        bounds = Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + w),
                      static_cast<int16_t>(top + h)};
        return;
    }
    // The scale has 8 fraction bits: 256 when the depth equals the focal distance.
    // Wide arithmetic keeps large focal distances and positions from overflowing.
    const int64_t s = depth > 0 ? static_cast<int64_t>(focal) * 256 / depth : 0;
    // Both terms carry 8 fraction bits. With focal 200 and depth 400, s is 128; x = 25600 (pixel
    // 100) and hx = 10 give (25600 - 1280) >> 8 = 95. A depth of 0 or less makes s 0 and the
    // rectangle empty.
    const int64_t left = (static_cast<int64_t>(x) - hx * s) >> 8;
    const int64_t top = (static_cast<int64_t>(y) - hy * s) >> 8;
    // The size is rounded apart from the position, so moving by part of a pixel never changes it:
    // w = 50 at s = 128 gives 25.
    const int64_t right = left + ((w * s + 128) >> 8);
    const int64_t bottom = top + ((h * s + 128) >> 8);
    bounds = Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                  static_cast<int16_t>(bottom)};
}

void ImageNode::draw(Canvas* canvas) {
    // Scaled drawing fills the whole of bounds; unscaled drawing needs only its top left corner.
    if (focal != 0) {
        if (remapTable)
            canvas->drawImageScaledRemapped(*image, bounds, remapTable);
        else if (blendSet)
            canvas->drawImageScaledBlended(*image, bounds, *blendSet);
        else
            canvas->drawImageScaled(*image, bounds);
        return;
    }
    if (remapTable)
        canvas->drawImageRemappedClipped(*image, bounds.left, bounds.top, remapTable);
    else if (blendSet)
        canvas->drawImageBlendedClipped(*image, bounds.left, bounds.top, *blendSet);
    else
        canvas->drawImageClipped(*image, bounds.left, bounds.top);
}

void ImageNode::showImage(const RasterImage* newImage) {
    image = newImage;
    // bounds still describes the previous picture here, so refresh can invalidate that area before
    // recomputing.
    refresh();
}

void ImageNode::setFocal(int32_t newFocal) {
    focal = newFocal;
    if (focal != 0)
        nodeFlags |= Perspective;
    else
        nodeFlags &= static_cast<uint16_t>(~Perspective);
    refresh();
}

}  // namespace graphics
