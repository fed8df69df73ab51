// Loading and saving still pictures; the codec is chosen by the file name's extension alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/file_extension.h"

namespace graphics {

// Loads the picture into out, which needs no preparation. On success out owns
// new pixels (free with RasterInfo::freePixels) and, for an Indexed8 picture
// with a colour table, a new Palette (delete it). After any failure other than
// CannotOpenFile, out.pixels and out.palette are null.
ErrorCode loadImageFile(const char* name, RasterInfo& out);

// Loads a picture held in memory, such as one kept in an archive or linked into
// a program: data[0, size) is read as the file of that format would be. The
// format is the codec of extensionCode, as a file name's extension chooses it:
// extensionCode("PCX"), or fileExtensionCode(name) for the name the bytes came
// under. The bytes are only read, and need not outlive the call. Results and
// ownership as loadImageFile: BadFileName for a code no codec reads; after any
// failure out.pixels and out.palette are null.
//
//     RasterInfo picture;
//     if (loadImageMemory(bytes, byteCount, extensionCode("BMP"), picture) == ErrorCode::Ok) ...
ErrorCode loadImageMemory(const void* data, size_t size, uint32_t extensionCode, RasterInfo& out);

// Saves the raster as PCX, BMP or PNG by the name's extension (PCX, BMP, DIB,
// RLE, PNG). The picture is written to a temporary file in the same folder,
// which replaces the named file only once all of it is written and on the
// disk: after any failure an existing file is exactly as it was and no
// temporary file is left. A folder that cannot be written is CannotOpenFile.
ErrorCode saveImageFile(const char* name, const RasterInfo& raster);

}  // namespace graphics
