// Slot growth and image ownership of ImageList.
#include "graphics/core/image_list.h"

#include <cstdlib>
#include <new>

namespace graphics {

namespace {

// Keeps images in a heap array of pointers in which null marks a free slot. setImage makes room
// through growTo, builds the new entry and only then drops the old one, while releaseImage and the
// destructor give entries back through freeEntry. Lookups are bounded by capacity, so it has to
// change together with entries.
constexpr int growthStep = 16;

RasterImage** allocSlots(int count) {
    // calloc leaves every slot null.
    return static_cast<RasterImage**>(std::calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(RasterImage*)));
}

// The pixels go first, because their address is read from the entry that the delete destroys.
void freeEntry(RasterImage* entry) {
    RasterInfo::freePixels(entry->pixels);
    delete entry;
}

}  // namespace

ImageList::ImageList(int16_t initialCapacity) {
    const int count = initialCapacity > 0 ? initialCapacity : 0;
    entries = allocSlots(count);
    if (entries != nullptr) {
        // Set only once the slots exist, so a failed allocation leaves no index that passes the
        // range checks.
        capacity = static_cast<int16_t>(count);
    }
}

ImageList::~ImageList() {
    for (int i = 0; i < capacity; ++i) {
        releaseImage(i);
    }
    std::free(entries);
}

RasterImage* ImageList::imageAt(int index) const {
    if (index < 0 || index >= capacity || entries == nullptr) {
        return nullptr;
    }
    return entries[index];
}

ErrorCode ImageList::growTo(int index) {
    if (index < 0) {
        return ErrorCode::LimitExceeded;
    }
    int newCapacity = capacity;
    // Steps on from the present capacity: with 20 slots, index 40 gives 36, then 52. An index
    // already in range leaves the number unchanged.
    while (newCapacity <= index) {
        newCapacity += growthStep;
    }
    if (newCapacity == capacity) {
        return ErrorCode::Ok;
    }
    if (newCapacity > INT16_MAX) {
        return ErrorCode::LimitExceeded;
    }
    RasterImage** grown = allocSlots(newCapacity);
    if (grown == nullptr) {
        return ErrorCode::OutOfMemory;
    }
    // Only the pointers move, so a RasterImage obtained from imageAt stays valid across growth,
    // but a saved value of entries does not.
    for (int i = 0; i < capacity; ++i) {
        grown[i] = entries[i];
    }
    std::free(entries);
    entries = grown;
    capacity = static_cast<int16_t>(newCapacity);
    return ErrorCode::Ok;
}

ErrorCode ImageList::setImage(const RasterImage& image, bool deepCopy, int index) {
    if (index < 0 || index >= capacity) {
        const ErrorCode grown = growTo(index);
        if (grown != ErrorCode::Ok) {
            return grown;
        }
    }
    RasterImage* entry = new (std::nothrow) RasterImage;
    if (entry == nullptr) {
        releaseImage(index);
        return ErrorCode::OutOfMemory;
    }
    ErrorCode result = ErrorCode::Ok;
    if (deepCopy) {
        result = entry->copyFrom(image);
    } else {
        *entry = image;
    }
    // The old entry goes only after the new one is made, so that image may be the
    // slot's own entry (or share its pixels) without being read after it is freed.
    RasterImage* old = entries[index];
    entries[index] = entry;
    if (old != nullptr) {
        // Equal pointers mean the new entry has taken over the old one's pixel memory, so only the
        // old descriptor goes.
        if (old->pixels == entry->pixels) {
            delete old;
        } else {
            freeEntry(old);
        }
    }
    return result;
}

void ImageList::releaseImage(int index) {
    RasterImage* entry = imageAt(index);
    if (entry != nullptr) {
        freeEntry(entry);
        // The null keeps a later release, or the destructor, from freeing the entry twice.
        entries[index] = nullptr;
    }
}

}  // namespace graphics
