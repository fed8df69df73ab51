// The table of still-picture codecs: one row per format names its extensions
// and how the format is read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

// A codec's whole job on one source (reading fills raster) or one open stream
// (writing stores raster); the stream is closed before this returns.
using ReadPicture = ErrorCode (*)(const ByteSource& source, RasterInfo& raster);
using WritePicture = ErrorCode (*)(std::FILE* file, const RasterInfo& raster);
// The stored form from the header, by the codec's own header parser; the
// source stays open (its owner closes it).
using DescribePicture = ErrorCode (*)(const ByteSource& source, StoredForm& form);

// One row of the table: a format, the file name extensions that choose it
// (three letters each, upper case, separated by spaces) and its reader and
// writer, either of which may be null, and how it describes its stored form.
struct PictureCodec {
    const char* name;
    const char* extensions;
    ReadPicture read;
    WritePicture write;
    DescribePicture describe;
};

// The mode the readers open their files with.
inline constexpr const char* pictureReadMode = "rb";

// The first row whose extensions hold the code and that has a reader (or a
// writer), or null.
const PictureCodec* findPictureReader(uint32_t code);
const PictureCodec* findPictureWriter(uint32_t code);

// The extensions of every row with a reader (or a writer), as "PCX, BMP, ...",
// cut to size bytes with its terminator.
void listPictureExtensions(bool writers, char* out, size_t size);

}  // namespace graphics
