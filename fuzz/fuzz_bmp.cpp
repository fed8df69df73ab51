// Fuzz target for the bitmap reader (BMP, DIB and RLE files), from memory (see
// picture_target.h). Every header is read: the readers' largest-picture limit
// (its default here) bounds what a run-length picture can take, as it does in
// the programs.
#include "picture_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::fuzzPicture(data, size, graphics::extensionCode("BMP"));
}
