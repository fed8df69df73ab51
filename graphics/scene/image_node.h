// ImageNode: a node that shows one picture with its hot spot at the node's
// position, optionally recoloured, blended or scaled by depth.
#pragma once

#include <cstdint>

#include "graphics/scene/node.h"

namespace graphics {

struct RasterImage;

class ImageNode : public Node {
public:
    // image must not be null and must outlive the node (or the next showImage).
    // A focal distance other than 0 scales the picture by focal / depth.
    ImageNode(Stage* stage, const NodePosition& position, const RasterImage* image, int32_t focal = 0);

    void updateBounds() override;
    void draw(Canvas* canvas) override;

    // Animations change frames this way.
    void showImage(const RasterImage* newImage);
    void setFocal(int32_t newFocal);

    const RasterImage* image;
    int32_t focal;  // in depth units; 0 is no perspective
};

}  // namespace graphics
