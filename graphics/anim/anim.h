// Sets of images: growable image lists and cells cut from framed sheets.
#pragma once

#include "graphics/anim/cell_extractor.h"
#include "graphics/anim/image_list.h"
