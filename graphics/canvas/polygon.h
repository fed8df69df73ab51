// Convex polygons for the flat and texture-mapped fills of Canvas.
#pragma once

#include <cstdint>

#include "graphics/canvas/spans.h"
#include "graphics/core/fixed.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// A point on the canvas in Fixed: pixels times 256.
struct ScreenPoint {
    Fixed x = 0;
    Fixed y = 0;
    friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

constexpr int polygonMaxCorners = 8;

// A convex polygon built by its user; the canvas only reads it. The corners
// must run anticlockwise on the canvas (forwards from the top corner goes down
// the left side); the other order draws nothing, which serves as back-face
// removal.
struct Polygon {
    uint32_t color = 0;  // fillPolygon: the raw colour (the pixel in the canvas's own form)
    // fillTexturedPolygon: an Indexed8 texture; a pointer does not fit beside a
    // 32-bit colour in one field on every machine, so it has its own.
    const RasterInfo* texture = nullptr;
    int16_t kind = 0;                       // not read by the canvas: the user's choice of fill (0 flat, else textured)
    int16_t cornerCount = 0;                // 1 to polygonMaxCorners; anything else draws nothing
    const ScreenPoint* vertices = nullptr;  // shared point table
    uint8_t corners[polygonMaxCorners] = {};  // each corner's index in vertices, in order around the polygon
    // Textured fills: one (u, v) per corner position, as fractions of the
    // texture's width and height with 256 the whole.
    const TexCoord* texCoords = nullptr;
};

}  // namespace graphics
