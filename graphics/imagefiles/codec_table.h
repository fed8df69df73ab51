// The tables that choose a still-picture codec by extension code, one for
// reading and one for writing, and the one place that makes the codecs.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/byte_source.h"

namespace graphics {

// The picture codecs the table can make.
enum class CodecKind { Pcx, Bmp, Png, Gif, Tga, Lbm };

// One row of the table: the codec of one file name extension (code: fileExtensionCode).
struct CodecEntry {
    uint32_t code;
    CodecKind kind;
};

struct CodecTable {
    const char* openMode;
    CodecEntry entries[9];
};

extern const CodecTable readingTable;
extern const CodecTable writingTable;

// The first entry whose code equals the given one, or null.
const CodecEntry* findCodec(const CodecTable& table, uint32_t code);

// Makes the codec on the stack with the open file, which it owns and closes
// when it is destroyed before this returns; the outcome of its job is returned.
ErrorCode runCodec(CodecKind kind, const ByteSource& source, RasterInfo& raster, bool reading);

}  // namespace graphics
