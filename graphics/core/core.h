// The core value types: result codes, pixel formats, rasters, palettes, rectangles, fixed point.
#pragma once

#include "graphics/core/error_code.h"
#include "graphics/core/fixed.h"
#include "graphics/core/palette.h"
#include "graphics/core/pixel_format.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"
