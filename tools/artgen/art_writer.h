// Paints the artwork of the cubes demo and of the game and writes the nine files.
#pragma once

#include <string>

#include "graphics/core/error_code.h"

namespace artgen {

// Writes "tmaps.pcx", "texback.pcx", "skyback.pcx", "skysprt.asa", "skygun.asa",
// "skycopt.asa", "skyexp1.asa", "skyexp2.asa" and "skyfont.pcx" into folder (which
// must exist). Stops at the first failure and names the file in failedFile. The
// same bytes come out on every run.
graphics::ErrorCode writeArtwork(const std::string& folder, std::string& failedFile);

}  // namespace artgen
