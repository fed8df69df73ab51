// sndgen OUTDIR: synthesises the programs' sounds and writes their eight WAV files into OUTDIR.
#include <cstdio>
#include <string>

#include "graphics/core/error_code.h"
#include "tools/sndgen/game_sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sndgen OUTDIR\n");
        return 2;
    }
    std::string failed;
    const graphics::ErrorCode result = sndgen::writeSounds(argv[1], failed);
    if (result != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "sndgen: %s/%s: %s\n", argv[1], failed.c_str(), graphics::errorMessage(result));
        return 1;
    }
    return 0;
}
