// The core value types (result codes, pixel formats, rasters and their
// checked sizes, palettes, rectangles, fixed point)
// and the process-wide clock, random generator, input queues and pointer.
#pragma once

#include "graphics/core/cursor.h"
#include "graphics/core/error_code.h"
#include "graphics/core/fixed.h"
#include "graphics/core/frame_timer.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/little_endian.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/pixel_format.h"
#include "graphics/core/random.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"
