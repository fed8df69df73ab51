// Builds small PCX files in memory and loads them, for the PCX reader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace testing_support {

struct PcxHeaderFields {
    int width = 1;  // wide enough to describe sizes the reader must refuse
    int height = 1;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 0;  // 0: the width
    uint8_t encoding = 1;
    uint8_t version = 5;
    uint8_t bitsPerPixel = 8;
    uint8_t manufacturer = 10;
    int16_t xMin = 0;
    int16_t yMin = 0;
};

// The 128-byte header; xMax and yMax follow from the width and height.
std::vector<uint8_t> pcxHeader(const PcxHeaderFields& fields);

// The 769-byte colour table: marker, then entry i as red i, green 255 - i, blue i / 2.
std::vector<uint8_t> pcxColourTable(uint8_t marker = 0x0C);

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b);

// Loads bytes saved under name (whose extension picks the codec) and frees the
// picture when it goes away.
class LoadedPicture {
public:
    explicit LoadedPicture(const std::vector<uint8_t>& bytes, const std::string& name = "picture.pcx");
    ~LoadedPicture();
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::RasterInfo raster;

    // The picture's bytes row by row, without padding.
    std::vector<uint8_t> rows() const;
};

}  // namespace testing_support
