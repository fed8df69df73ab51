// Fuzz target for the PCX reader, from memory (see picture_target.h).
#include "picture_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::fuzzPicture(data, size, graphics::extensionCode("PCX"));
}
