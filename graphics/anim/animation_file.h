// Opening, loading and saving animation files; the codec is chosen by the file
// name's extension (ASA read and written; FLC, FLI and CEL read only).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/anim/anim_codec.h"
#include "graphics/anim/animation_limit.h"
#include "graphics/core/error_code.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/file_extension.h"

namespace graphics {

// A new codec standing at its first frame, or null with the reason in result;
// the caller destroys it. Reading opens the file before looking at the name,
// so a missing file is CannotOpenFile whatever its extension. Writing checks
// the name first and opens nothing for an unknown extension (BadFileName) or
// a read-only format (WriteError). Writing goes to a temporary file in the
// same folder, which replaces the named file only when the codec finishes it
// completely (finishWriting, or destroying the codec); until then, and after
// any failure, an existing file is exactly as it was.
AnimCodec* openAnimation(const char* name, bool reading, ErrorCode& result);

// Every frame of the file in a new list the caller owns, or null with the
// reason in result and nothing left allocated. Frames keep the format they are
// stored in (ASA frames may be RunPacked8); their palette pointers are null.
ImageList* loadAnimation(const char* name, ErrorCode& result);
// As above, and on success hands over the animation's colours: a new Palette
// the caller deletes, or null when the file has none. Null after a failure.
ImageList* loadAnimation(const char* name, ErrorCode& result, Palette*& colours);

// Animations held in memory: data[0, size) is read as the file of that format
// would be, the format being the codec of extensionCode as a file name's
// extension chooses it (extensionCode("ASA"), or fileExtensionCode(name)); a
// code no codec reads is BadFileName. Results and ownership as loadAnimation;
// the frames own their pixels, so the bytes need not outlive the call.
//
//     ImageList* frames = loadAnimationMemory(bytes, byteCount, extensionCode("FLC"), result);
ImageList* loadAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result);
ImageList* loadAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result,
                               Palette*& colours);
// A reading codec over bytes in memory, as openAnimation for reading gives for
// a file; the bytes must outlive the codec.
AnimCodec* openAnimationMemory(const void* data, size_t size, uint32_t extensionCode, ErrorCode& result);

// Writes the list's images, from slot 0 up to the first empty slot, as an ASA
// file, 8-bit frames packed where that is shorter. frameTime is seconds per
// frame with 8 fraction bits. A list without an image in slot 0 is
// LimitExceeded and opens nothing. The file's colour table stays zero.
ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime);
// As above, storing the colours with the frames when the first one is 8-bit.
ErrorCode saveAnimation(const char* name, const ImageList& list, int32_t frameTime, const Palette& colours);

// From the first frame, every frame of the codec into slots 0, 1, ... of the
// list, which takes over their pixels. Stops at the first failure. The frames
// together take at most largestAnimation() bytes of pixel memory (and at most
// the codec's own frameMemoryLeft): the frame that would pass it is
// LimitExceeded, checked before it is allocated. The loads above read this way.
ErrorCode readAllFrames(AnimCodec& codec, ImageList& list);
// From the first frame on, the list's images up to the first empty slot, with
// compression asked for. Stops at the first failure.
ErrorCode writeAllFrames(AnimCodec& codec, const ImageList& list);

}  // namespace graphics
