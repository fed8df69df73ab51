// The table of animation codecs: one row per format names its extensions and
// how its files are opened for reading and for writing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"

namespace graphics {

// A new codec over the open stream, which it then owns; its constructor's
// outcome goes to result. Null when no codec could be made (result says why);
// the stream is then still the caller's. name is the file's, which a writer
// may reopen to complete its header.
using OpenAnimCodec = AnimCodec* (*)(const char* name, const ByteSource& source, ErrorCode& result);

// One row of the table: a format, the file name extensions that choose it
// (three letters each, upper case, separated by spaces), and how a codec is
// made to read it and to write it; write is null for a read-only format.
struct AnimCodecRow {
    const char* name;
    const char* extensions;
    OpenAnimCodec read;
    OpenAnimCodec write;
};

// The mode animation files are opened with for reading.
inline constexpr const char* animReadMode = "rb";

// The first row whose extensions hold the code, or null.
const AnimCodecRow* findAnimCodec(uint32_t code);

}  // namespace graphics
