// Text: bitmap fonts cut from sheet pictures.
#pragma once

#include "graphics/text/bitmap_font.h"
