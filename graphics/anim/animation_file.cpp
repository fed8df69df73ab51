// Animation files by name: the codec table picks the codec, and whole
// animations move between files and image lists.
#include "graphics/anim/animation_file.h"

#include <cstdio>
#include <new>

#include "graphics/anim/anim_codec_table.h"
#include "graphics/anim/animation_limit.h"
#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/codec_reason.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/replacing_file.h"
#include "platform/files.h"

namespace graphics {
namespace {

// A writing codec over a temporary file beside the named one, which the file
// replaces once the codec has finished it completely.
AnimCodec* openForSaving(const AnimCodecRow& row, const char* name, ErrorCode& result) {
    ReplacingFile* target = new (std::nothrow) ReplacingFile(name);
    if (target == nullptr) {
        result = ErrorCode::OutOfMemory;
        return nullptr;
    }
    // The stream passes from target to this function, which must close it until a codec has taken
    // it over.
    std::FILE* file = target->release();
    if (file == nullptr) {
        delete target;
        result = failWith(ErrorCode::CannotOpenFile, "cannot create a file beside this name");
        return nullptr;
    }
    // The codec reopens the file by this name to complete its header.
    AnimCodec* codec = row.write(target->writtenName(), file, result);
    // No codec means no new owner: the stream and the temporary file both still have to be cleaned
    // up here.
    if (codec == nullptr) {
        std::fclose(file);
        delete target;
        return nullptr;
    }
    // Handed over before result is looked at, so that deleting a codec whose constructor failed
    // closes the stream and removes the temporary file together.
    codec->replaceWhenFinished(target);
    if (result != ErrorCode::Ok) {
        delete codec;
        return nullptr;
    }
    return codec;
}

}  // namespace

// Writing goes through openForSaving and a temporary file; reading opens the named file directly.
// Either way the caller owns the codec returned, and null comes with the cause in result.
AnimCodec* openAnimation(const char* name, bool reading, ErrorCode& result) {
    clearFailureReason();
    if (name == nullptr) {
        result = failWith(ErrorCode::BadFileName, "no file name");
        return nullptr;
    }
    if (!reading) {
        // The extension is checked before anything is created, so a name that no codec can write
        // leaves no temporary file. An unknown extension gives BadFileName, a read-only format
        // such as FLC gives WriteError.
        const AnimCodecRow* row = findAnimCodec(fileExtensionCode(name));
        if (row == nullptr || row->write == nullptr) {
            result = row == nullptr
                         ? failWith(ErrorCode::BadFileName, "no animation format writes this extension (ASA, GIF do)")
                         : failWith(ErrorCode::WriteError, "%s animations can be read but not written", row->name);
            return nullptr;
        }
        AnimCodec* codec = openForSaving(*row, name, result);
        if (result != ErrorCode::Ok) explainFailure(result, row->name, "writing");
        return codec;
    }
    std::FILE* file = platform::openFile(name, animReadMode);
    if (file == nullptr) {
        result = failWith(ErrorCode::CannotOpenFile, "no such file, or it cannot be read");
        return nullptr;
    }
    // Looked up after the file is opened, so a missing file is reported as CannotOpenFile even
    // when its extension is unknown as well.
    const AnimCodecRow* row = findAnimCodec(fileExtensionCode(name));
    if (row == nullptr) {
        std::fclose(file);
        result = failWith(ErrorCode::BadFileName,
                          "not an animation: no animation format reads this extension (ASA, FLC, FLI, CEL, GIF do)");
        return nullptr;
    }
    AnimCodec* codec = row->read(name, file, result);
    // Without a codec the stream still belongs to this function; in the next case the codec owns
    // it and its destructor closes it, so closing it there too would be a double close.
    if (codec == nullptr) {
        std::fclose(file);
        explainFailure(result, row->name, "reading");
        return nullptr;
    }
    if (result != ErrorCode::Ok) {
        explainFailure(result, row->name, "reading");
        delete codec;
        return nullptr;
    }
    clearFailureReason();
    return codec;
}

// Does the same as opening by name for reading, with the extension code given by the caller and no
// stream to close on failure. The bytes must stay in place until the codec is deleted, because it
// reads them where they are.
AnimCodec* openAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result) {
    clearFailureReason();
    const AnimCodecRow* row = findAnimCodec(extensionCode);
    if (row == nullptr) {
        result = failWith(ErrorCode::BadFileName,
                          "not an animation: no animation format reads this extension (ASA, FLC, FLI, CEL, GIF do)");
        return nullptr;
    }
    // Reading codecs keep a name only for writing; this one is never used.
    // The codec reads the buffer in place.
    AnimCodec* codec = row->read("memory", ByteSource::memory(data, size), result);
    if (codec == nullptr) {
        explainFailure(result, row->name, "reading");
        return nullptr;
    }
    if (result != ErrorCode::Ok) {
        explainFailure(result, row->name, "reading");
        delete codec;
        return nullptr;
    }
    clearFailureReason();
    return codec;
}

namespace {

// Stops at the first failure and leaves the frames already placed in the list; loadFrames then
// discards that list. The null buffer makes the codec allocate pixels for each frame, which belong
// to this loop until setImage accepts them.
ErrorCode readEveryFrame(AnimCodec& codec, ImageList& list) {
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

}  // namespace

// Can be called at any point of a reading pass, since it starts again from the first frame;
// afterwards the codec stands behind the last frame read.
ErrorCode readAllFrames(AnimCodec& codec, ImageList& list) {
    codec.rewindFrames();
    // The frames are held all at once, so together they answer to the animation limit.
    const int64_t ownBound = codec.frameMemoryLeft;
    const int64_t limit = largestAnimation();
    // The tighter of the two bounds applies: with a limit of 300, an own bound of 500 or of -1
    // (none) becomes 300, while 100 stays 100. A limit of 0 or less adds no bound.
    if (limit > 0 && (ownBound < 0 || limit < ownBound)) codec.frameMemoryLeft = limit;
    const ErrorCode result = readEveryFrame(codec, list);
    // Restored on failure as well, so the frames read here are not charged to the codec's own
    // bound.
    codec.frameMemoryLeft = ownBound;
    return result;
}

ErrorCode writeAllFrames(AnimCodec& codec, const ImageList& list) {
    codec.rewindFrames();
    for (int i = 0; i < list.capacity; ++i) {
        const RasterImage* frame = list.imageAt(i);
        // The first empty slot ends the animation: with frames in slots 0, 1 and 3, only 0 and 1
        // are written.
        if (frame == nullptr) break;
        const ErrorCode written = codec.writeFrameImage(*frame, true);
        if (written != ErrorCode::Ok) return written;
    }
    return ErrorCode::Ok;
}

namespace {

// Reads every frame of the codec, which it destroys.
ImageList* loadFrames(AnimCodec* codec, ErrorCode& result, Palette** colours) {
    // The open has already put its failure into result, so it passes through unchanged.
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
        // Done after a failed read too, and before the codec is deleted, so that no frame in the
        // list ever points at a destroyed palette.
        if (RasterImage* frame = list->imageAt(i)) frame->palette = nullptr;
    }
    if (colours != nullptr && result == ErrorCode::Ok) {
        *colours = codec->palette;
        // The palette now belongs to the caller; without this the codec's destructor would delete
        // it as well. The caller gets null when the animation has no colours, and the frames
        // themselves stay without a palette.
        codec->palette = nullptr;
    }
    delete codec;
    if (result != ErrorCode::Ok) {
        explainFailure(result, "animation", "reading");
        // The caller gets all the frames or none, never a list cut short by an error.
        delete list;
        return nullptr;
    }
    clearFailureReason();
    return list;
}

}  // namespace

ImageList* loadAnimation(const char* name, ErrorCode& result) {
    return loadFrames(openAnimation(name, true, result), result, nullptr);
}

// The caller must delete colours, which is null after any failure.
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

// Opens a codec on a temporary file, sets time and colours, writes the frames and finishes. The
// named file is replaced only when every step succeeded.
ErrorCode saveFrames(const char* name, const ImageList& list, int32_t frameTime, const Palette* colours) {
    // Checked before opening, so an empty list creates no file. Slot 0 must be filled because
    // writing stops at the first empty slot.
    if (list.capacity < 1 || list.imageAt(0) == nullptr) {
        clearFailureReason();
        return failWith(ErrorCode::LimitExceeded, "an animation needs at least one frame");
    }
    ErrorCode result = ErrorCode::Ok;
    AnimCodec* codec = openAnimation(name, false, result);
    if (codec == nullptr) return result;
    codec->frameTime = frameTime;
    if (colours != nullptr) {
        codec->setPalette(colours->colours);
        // setPalette reports nothing, so a palette still null afterwards is the only sign that
        // memory ran out.
        if (codec->palette == nullptr) result = ErrorCode::OutOfMemory;
    }
    if (result == ErrorCode::Ok) result = writeAllFrames(*codec, list);
    // A save that failed part way must not finish a shorter file in the old one's place.
    if (result != ErrorCode::Ok) codec->abandonWriting();
    // Must come before the codec is deleted: the destructor would finish the file as well, but
    // could not report a failure.
    const ErrorCode finished = codec->finishWriting();
    delete codec;
    // The first failure wins: after abandonWriting, finishing can only say WriteError, which would
    // hide a cause such as OutOfMemory.
    const ErrorCode saved = result != ErrorCode::Ok ? result : finished;
    if (saved != ErrorCode::Ok) return explainFailure(saved, "animation", "writing");
    clearFailureReason();
    return ErrorCode::Ok;
}

}  // namespace

ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime) {
    return saveFrames(name, list, frameTime, nullptr);
}

ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime, const Palette& colours) {
    return saveFrames(name, list, frameTime, &colours);
}

}  // namespace graphics
