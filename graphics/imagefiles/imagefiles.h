// Still picture files: extension codes, loading and saving, the PCX, bitmap and PNG codecs.
#pragma once

#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/png_codec.h"
