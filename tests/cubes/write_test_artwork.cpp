// Writes blokspin's test artwork into a folder, for the real-window test and
// for screenshots.
//
// Usage: write_test_artwork FOLDER
#include <cstdio>

#include "test_artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_test_artwork FOLDER\n");
        return 2;
    }
    if (!blokspin_test::writeTextureSheet(argv[1], 6) || !blokspin_test::writeBackground(argv[1], 512, 384)) {
        std::fprintf(stderr, "write_test_artwork: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
