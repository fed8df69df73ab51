// The flood fill with its area and stack size as parameters: the public fills
// call it, and tests give it tiny stacks to drive the sweeping path.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/error_code.h"
#include "graphics/core/rect.h"

namespace graphics {

// toBorder false: the region is the pixels of key's raw colour (key is taken
// from the start pixel by the public calls); true: those not of key.
// stackSeeds >= 1.
ErrorCode floodFillArea(Canvas& canvas, const Rect& area, int32_t x, int32_t y, bool toBorder, uint32_t key,
                        int32_t stackSeeds);

}  // namespace graphics
