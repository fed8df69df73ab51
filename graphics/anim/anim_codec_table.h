// The table that chooses an animation codec by extension code, and the one
// place that makes the codecs. A new format is one entry and one case.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/error_code.h"
#include "graphics/imagefiles/byte_source.h"

namespace graphics {

// The animation codecs the table can make.
enum class AnimCodecKind : uint8_t { Asa, Flic, Gif };

// One row of the table: the codec of one file name extension.
struct AnimCodecEntry {
    uint32_t code;  // fileExtensionCode of the names it handles
    AnimCodecKind kind;
    bool writable;  // false: the format is read only
};

struct AnimCodecTable {
    const char* readMode;
    const char* writeMode;
    AnimCodecEntry entries[5];
};

extern const AnimCodecTable animCodecTable;

// The entry for an extension code, or null.
const AnimCodecEntry* findAnimCodec(uint32_t code);

// A new codec of the kind over the open stream, which it then owns; its
// constructor's outcome goes to result. Null when no codec could be made
// (result says why); the stream is then still the caller's.
AnimCodec* makeAnimCodec(AnimCodecKind kind, const char* name, const ByteSource& source, bool reading, ErrorCode& result);

}  // namespace graphics
