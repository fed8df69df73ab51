// Palette and colour: remap tables, the window's colours, and reducing pictures to 256 colours.
#pragma once

#include "graphics/colour/colour_remap.h"
#include "graphics/colour/quantiser.h"
#include "graphics/colour/window_colours.h"
