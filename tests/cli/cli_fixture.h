// Running palette8 inside the test process, and the pictures its tests write and read back.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "support/temp_dir.h"

namespace palette8_test {

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// The tool on the words, with captured streams; terminal makes it draw its
// progress bar at once.
RunResult runPalette8(const std::vector<std::string>& words, bool terminal = false);

// An 8-bit picture held by the test: indices, row by row, and 256 colours.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    graphics::ColourTriple colours[256] = {};
    bool hasPalette = false;

    bool operator==(const IndexedPicture& other) const;
};

// A picture using every index in a pattern no run-length coder finds dull.
IndexedPicture patternPicture(int width, int height, uint32_t seed);

// Saved with the library's writer of the name's extension; false on failure.
bool savePicture(const std::string& name, const IndexedPicture& picture);
// Loaded with the library; an empty picture (width 0) when loading fails or it is not 8-bit.
IndexedPicture loadIndexed(const std::string& name);

// Bgr24 pixels, width by height, of a smooth colour ramp with many colours.
bool saveTruecolourRamp(const std::string& name, int width, int height);

bool fileExists(const std::string& name);

std::ostream& operator<<(std::ostream& os, const IndexedPicture& picture);

}  // namespace palette8_test
