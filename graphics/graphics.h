// palette8: everything the library offers, one include away.
#pragma once

#include "graphics/3d/3d.h"
#include "graphics/anim/anim.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/flipped_draw.h"
#include "graphics/canvas/flood_fill.h"
#include "graphics/canvas/polygon.h"
#include "graphics/canvas/rotated_draw.h"
#include "graphics/canvas/shapes.h"
#include "graphics/colour/colour.h"
#include "graphics/core/core.h"
#include "graphics/display/display.h"
#include "graphics/imagefiles/imagefiles.h"
#include "graphics/scene/scene.h"
#include "graphics/sound/sound.h"
#include "graphics/text/text.h"
#include "graphics/version.h"
