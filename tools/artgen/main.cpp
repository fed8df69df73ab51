// artgen OUTDIR: paints the programs' artwork and writes its nine files into OUTDIR.
#include <cstdio>
#include <string>

#include "graphics/core/error_code.h"
#include "tools/artgen/art_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTDIR\n");
        return 2;
    }
    std::string failed;
    const graphics::ErrorCode result = artgen::writeArtwork(argv[1], failed);
    if (result != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "artgen: %s/%s: %s\n", argv[1], failed.c_str(), graphics::errorMessage(result));
        return 1;
    }
    return 0;
}
