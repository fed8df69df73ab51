// What the desktop skyblaze shows first, for the web page's test: the game run
// on the headless backend in the artwork's folder until its first frame is on
// the screen, whose pixels are written as a PPM; then Escape.
//
// Usage: skyblaze_first_frame ARTWORK_FOLDER OUT.ppm
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "programs/game/skyblaze.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyblaze_first_frame ARTWORK_FOLDER OUT.ppm\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    namespace headless = platform::headless;
    bool written = false;
    bool ended = false;
    headless::setIdleHandler([&] {
        const auto open = headless::windows();
        if (open.size() != 1 || ended || headless::copies().empty()) return;
        headless::WindowInfo info;
        headless::windowInfo(open[0], info);
        std::vector<unsigned char> rgb;
        for (int y = 0; y < info.clientHeight; ++y) {
            for (int x = 0; x < info.clientWidth; ++x) {
                const uint32_t p = headless::screenPixel(open[0], x, y);
                rgb.insert(rgb.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                       static_cast<unsigned char>(p)});
            }
        }
        if (std::FILE* file = std::fopen(argv[2], "wb")) {
            std::fprintf(file, "P6\n%d %d\n255\n", info.clientWidth, info.clientHeight);
            written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
            written = std::fclose(file) == 0 && written;
        }
        ended = true;
        headless::pressKey(open[0], platform::Key::Escape, 27);
    });
    const int code = skyblaze::runSkyblaze();
    return written && code == 0 ? 0 : 1;
}
