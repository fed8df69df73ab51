// Cells cut from framed sheets, and animation files (ASA read and written, FLIC read).
#pragma once

#include "graphics/anim/anim_codec.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/asa_codec.h"
#include "graphics/anim/cell_extractor.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/anim/run_packer.h"
