// The animation codec table: ASA and GIF are read and written; the FLIC family is read only.
#include "graphics/anim/anim_codec_table.h"

#include <new>

#include "graphics/anim/asa_codec.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/anim/gif_anim_codec.h"
#include "graphics/imagefiles/file_extension.h"

namespace graphics {

const AnimCodecTable animCodecTable = {"rb",
                                       "wb",
                                       {{extensionCode("ASA"), AnimCodecKind::Asa, true},
                                        {extensionCode("FLC"), AnimCodecKind::Flic, false},
                                        {extensionCode("FLI"), AnimCodecKind::Flic, false},
                                        {extensionCode("CEL"), AnimCodecKind::Flic, false},
                                        {extensionCode("GIF"), AnimCodecKind::Gif, true}}};

const AnimCodecEntry* findAnimCodec(uint32_t code) {
    for (const AnimCodecEntry& entry : animCodecTable.entries) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

AnimCodec* makeAnimCodec(AnimCodecKind kind, const char* name, const ByteSource& source, bool reading, ErrorCode& result) {
    switch (kind) {
        case AnimCodecKind::Asa: {
            AnimCodec* codec = new (std::nothrow) AsaCodec(name, source, reading, result);
            if (codec == nullptr) result = ErrorCode::OutOfMemory;
            return codec;
        }
        case AnimCodecKind::Flic: {
            AnimCodec* codec = new (std::nothrow) FlicCodec(source, reading, result);
            if (codec == nullptr) result = ErrorCode::OutOfMemory;
            return codec;
        }
        case AnimCodecKind::Gif: {
            AnimCodec* codec = new (std::nothrow) GifAnimCodec(source, reading, result);
            if (codec == nullptr) result = ErrorCode::OutOfMemory;
            return codec;
        }
    }
    result = ErrorCode::BadFileName;
    return nullptr;
}

}  // namespace graphics
