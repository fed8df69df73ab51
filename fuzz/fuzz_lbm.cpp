// Fuzz target for the LBM reader, from memory: LBM is read only, so what loads
// is drawn and written back as PNG, which must read back the same.
#include "picture_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::RasterInfo picture;
    if (graphics::loadImageMemory(data, size, graphics::extensionCode("LBM"), picture) == graphics::ErrorCode::Ok) {
        fuzzing::drawEverywhere(picture);
        if (picture.size <= fuzzing::largestRoundTrip) {
            fuzzing::roundTrip(picture, graphics::extensionCode("PNG"));
        }
        fuzzing::release(picture);
    } else if (picture.pixels != nullptr || picture.palette != nullptr) {
        std::abort();  // a failed load must leave nothing behind
    }
    return 0;
}
