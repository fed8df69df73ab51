// Animation files by name: the codec table picks the codec, and whole
// animations move between files and image lists.
#include "graphics/anim/animation_file.h"

#include <cstdio>
#include <new>

#include "graphics/anim/anim_codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/replacing_file.h"
#include "platform/platform.h"

namespace graphics {
namespace {

// A writing codec over a temporary file beside the named one, which the file
// replaces once the codec has finished it completely.
AnimCodec* openForSaving(const AnimCodecEntry& entry, const char* name, ErrorCode& result) {
    ReplacingFile* target = new (std::nothrow) ReplacingFile(name);
    if (target == nullptr) {
        result = ErrorCode::OutOfMemory;
        return nullptr;
    }
    std::FILE* file = target->release();
    if (file == nullptr) {
        delete target;
        result = ErrorCode::CannotOpenFile;
        return nullptr;
    }
    // The codec reopens the file by this name to complete its header.
    AnimCodec* codec = makeAnimCodec(entry.kind, target->writtenName(), file, false, result);
    if (codec == nullptr) {
        std::fclose(file);
        delete target;
        return nullptr;
    }
    codec->replaceWhenFinished(target);
    if (result != ErrorCode::Ok) {
        delete codec;
        return nullptr;
    }
    return codec;
}

}  // namespace

AnimCodec* openAnimation(const char* name, bool reading, ErrorCode& result) {
    if (name == nullptr) {
        result = ErrorCode::BadFileName;
        return nullptr;
    }
    if (!reading) {
        const AnimCodecEntry* entry = findAnimCodec(fileExtensionCode(name));
        if (entry == nullptr || !entry->writable) {
            result = entry == nullptr ? ErrorCode::BadFileName : ErrorCode::WriteError;
            return nullptr;
        }
        return openForSaving(*entry, name, result);
    }
    std::FILE* file = platform::openFile(name, animCodecTable.readMode);
    if (file == nullptr) {
        result = ErrorCode::CannotOpenFile;
        return nullptr;
    }
    const AnimCodecEntry* entry = findAnimCodec(fileExtensionCode(name));
    if (entry == nullptr) {
        std::fclose(file);
        result = ErrorCode::BadFileName;
        return nullptr;
    }
    AnimCodec* codec = makeAnimCodec(entry->kind, name, file, true, result);
    if (codec == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    if (result != ErrorCode::Ok) {
        delete codec;
        return nullptr;
    }
    return codec;
}

AnimCodec* openAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result) {
    const AnimCodecEntry* entry = findAnimCodec(extensionCode);
    if (entry == nullptr) {
        result = ErrorCode::BadFileName;
        return nullptr;
    }
    // Reading codecs keep a name only for writing; this one is never used.
    // The codec reads the buffer in place.
    AnimCodec* codec = makeAnimCodec(entry->kind, "memory", ByteSource::memory(data, size), true, result);
    if (codec == nullptr) return nullptr;
    if (result != ErrorCode::Ok) {
        delete codec;
        return nullptr;
    }
    return codec;
}

ErrorCode readAllFrames(AnimCodec& codec, ImageList& list) {
    codec.rewindFrames();
    for (int i = 0; i < codec.frameCount; ++i) {
        RasterImage frame;
        const ErrorCode read = codec.readFrameImage(frame, nullptr);
        if (read != ErrorCode::Ok) return read;
        const ErrorCode placed = list.setImage(frame, false, i);
        if (placed != ErrorCode::Ok) {
            // The list did not take the pixels over.
            RasterInfo::freePixels(frame.pixels);
            return placed;
        }
    }
    return ErrorCode::Ok;
}

ErrorCode writeAllFrames(AnimCodec& codec, const ImageList& list) {
    codec.rewindFrames();
    for (int i = 0; i < list.capacity; ++i) {
        const RasterImage* frame = list.imageAt(i);
        if (frame == nullptr) break;
        const ErrorCode written = codec.writeFrameImage(*frame, true);
        if (written != ErrorCode::Ok) return written;
    }
    return ErrorCode::Ok;
}

namespace {

// Reads every frame of the codec, which it destroys.
ImageList* loadFrames(AnimCodec* codec, ErrorCode& result, Palette** colours) {
    if (codec == nullptr) return nullptr;
    ImageList* list = new (std::nothrow) ImageList(codec->frameCount);
    if (list == nullptr) {
        delete codec;
        result = ErrorCode::OutOfMemory;
        return nullptr;
    }
    result = readAllFrames(*codec, *list);
    // The frames point at the codec's palette, which goes away with it.
    for (int i = 0; i < list->capacity; ++i) {
        if (RasterImage* frame = list->imageAt(i)) frame->palette = nullptr;
    }
    if (colours != nullptr && result == ErrorCode::Ok) {
        *colours = codec->palette;
        codec->palette = nullptr;
    }
    delete codec;
    if (result != ErrorCode::Ok) {
        delete list;
        return nullptr;
    }
    return list;
}

}  // namespace

ImageList* loadAnimation(const char* name, ErrorCode& result) {
    return loadFrames(openAnimation(name, true, result), result, nullptr);
}

ImageList* loadAnimation(const char* name, ErrorCode& result, Palette*& colours) {
    colours = nullptr;
    return loadFrames(openAnimation(name, true, result), result, &colours);
}

ImageList* loadAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result) {
    return loadFrames(openAnimationMemory(data, size, extensionCode, result), result, nullptr);
}

ImageList* loadAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result,
                               Palette*& colours) {
    colours = nullptr;
    return loadFrames(openAnimationMemory(data, size, extensionCode, result), result, &colours);
}

namespace {

ErrorCode saveFrames(const char* name, const ImageList& list, int32_t frameTime, const Palette* colours) {
    if (list.capacity < 1 || list.imageAt(0) == nullptr) return ErrorCode::LimitExceeded;
    ErrorCode result = ErrorCode::Ok;
    AnimCodec* codec = openAnimation(name, false, result);
    if (codec == nullptr) return result;
    codec->frameTime = frameTime;
    if (colours != nullptr) {
        codec->setPalette(colours->colours);
        if (codec->palette == nullptr) result = ErrorCode::OutOfMemory;
    }
    if (result == ErrorCode::Ok) result = writeAllFrames(*codec, list);
    // A save that failed part way must not finish a shorter file in the old one's place.
    if (result != ErrorCode::Ok) codec->abandonWriting();
    const ErrorCode finished = codec->finishWriting();
    delete codec;
    return result != ErrorCode::Ok ? result : finished;
}

}  // namespace

ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime) {
    return saveFrames(name, list, frameTime, nullptr);
}

ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime, const Palette& colours) {
    return saveFrames(name, list, frameTime, &colours);
}

}  // namespace graphics
