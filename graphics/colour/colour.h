// Colour: the colours of the first window, remap tables, packing a picture's
// colours into part of a palette, and reducing pictures to 256 colours.
#pragma once

#include "graphics/colour/colour_packing.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/colour/quantiser.h"
#include "graphics/colour/rgb555_widening.h"
#include "graphics/colour/window_colours.h"
