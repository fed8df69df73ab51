// The core value types (result codes, pixel formats, rasters and their
// checked sizes, palettes, rectangles, fixed point, image lists), the byte
// readers and writers every file format uses, and the random generator and
// input queues.
#pragma once

#include "graphics/core/byte_reader.h"
#include "graphics/core/byte_writer.h"
#include "graphics/core/error_code.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/fixed.h"
#include "graphics/core/image_list.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/little_endian.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/pixel_format.h"
#include "graphics/core/random.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"
