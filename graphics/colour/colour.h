// Palette and colour: the system palette of a window and the colours of the first window.
#pragma once

#include "graphics/colour/identity_palette.h"
#include "graphics/colour/system_palette.h"
#include "graphics/colour/window_colours.h"
