// Writing a list of images as an ASA animation, packed where shorter or plain.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "graphics/core/error_code.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"

namespace palette8_cli {

// Seconds per frame with 8 fraction bits, from milliseconds, rounded.
int32_t frameTimeFromMs(long ms);
// "OUT: 80 ms per frame stored as the nearest ASA speed, 20/256 s ..." on out
// when ASA cannot hold the milliseconds asked for exactly; nothing otherwise.
void stateStoredSpeed(std::ostream& out, const std::string& name, long ms);

// Every image of the list from slot 0 to the first empty one, with colours
// stored when given. The file is complete, or an old one stays as it was.
graphics::ErrorCode writeAsa(const std::string& name, const graphics::ImageList& list, int32_t frameTime,
                             const graphics::Palette* colours, bool packed);

}  // namespace palette8_cli
