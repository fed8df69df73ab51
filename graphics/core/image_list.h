// A growable array of owned images: the frames of an animation, the glyphs of a font.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Slot i holds the image with index i, or null. The list owns every image in its
// slots and the pixel memory each one points to; palettes stay with whoever made
// them. The number of images is not kept: walk the slots up to capacity, or up
// to the first empty one.
class ImageList {
public:
    RasterImage** entries = nullptr;  // capacity slots
    int16_t capacity = 0;

    // initialCapacity empty slots; when they cannot be had, entries is null and
    // capacity 0, and the first setImage grows the list from there.
    explicit ImageList(int16_t initialCapacity = 0);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    // The image in slot index; null when the slot is empty or does not exist.
    RasterImage* imageAt(int index) const;

    // Puts a copy of image into slot index, growing the list when needed and
    // freeing what the slot held. deepCopy: the slot gets pixel memory of its own
    // (tight pitch, hot spot kept); on OutOfMemory it holds an image whose pixels
    // are null. Otherwise the slot takes image's very fields and the list takes
    // over its pixel memory: the caller must no longer free it.
    ErrorCode setImage(const RasterImage& image, bool deepCopy, int index);

    // Frees the image in slot index and its pixels; the slot becomes empty.
    void releaseImage(int index);

    // Makes sure slot index exists, growing 16 slots at a time. OutOfMemory leaves
    // the list as it was; a negative index, or one that would need more than
    // INT16_MAX slots, gives LimitExceeded.
    ErrorCode growTo(int index);
};

}  // namespace graphics
