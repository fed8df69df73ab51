// The animation codecs, one row each: ASA is read and written; the FLIC family
// is read only. A new format is a new row here and its codec files.
#include "graphics/anim/anim_codec_table.h"

#include <new>

#include "graphics/anim/asa_codec.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/imagefiles/file_extension.h"

namespace graphics {
namespace {

// The codec made on the heap; OutOfMemory when it cannot be.
AnimCodec* made(AnimCodec* codec, ErrorCode& result) {
    if (codec == nullptr) result = ErrorCode::OutOfMemory;
    return codec;
}

template <bool reading>
AnimCodec* openAsa(const char* name, const ByteSource& source, ErrorCode& result) {
    return made(new (std::nothrow) AsaCodec(name, source, reading, result), result);
}

AnimCodec* readFlic(const char*, const ByteSource& source, ErrorCode& result) {
    return made(new (std::nothrow) FlicCodec(source, true, result), result);
}

// Searched from the top; the first row that lists an extension decides.
constexpr AnimCodecRow animCodecs[] = {
    {"ASA", "ASA", openAsa<true>, openAsa<false>},
    {"FLIC", "FLC FLI CEL", readFlic, nullptr},
};

}  // namespace

const AnimCodecRow* findAnimCodec(uint32_t code) {
    for (const AnimCodecRow& row : animCodecs) {
        if (listsExtension(row.extensions, code)) return &row;
    }
    return nullptr;
}

}  // namespace graphics
