// Screenshots as PNG files through the Windows Imaging Component.
#include <vector>

#include "platform/headless/headless_state.h"
#include "platform/win32/imaging/wic.h"

namespace platform::headless {

// Packs the whole picture into one block, three bytes a pixel with no padding between rows, and
// answers what win32::writePng answers.
bool writeScreenshotPng(std::FILE* file, const uint32_t* screen, int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // Blue goes first: 0x123456 is stored as 56 34 12, low byte to high.
        rows[i * 3] = static_cast<uint8_t>(screen[i]);
        rows[i * 3 + 1] = static_cast<uint8_t>(screen[i] >> 8);
        rows[i * 3 + 2] = static_cast<uint8_t>(screen[i] >> 16);
    }
    return win32::writePng(rows.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                           static_cast<uint32_t>(width) * 3, nullptr, file);
}

}  // namespace platform::headless
