// Text: bitmap fonts cut from sheet pictures or built in, and text in any colour.
#pragma once

#include "graphics/text/bitmap_font.h"
#include "graphics/text/coloured_text.h"
