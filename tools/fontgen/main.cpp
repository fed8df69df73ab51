// fontgen: draws the built-in fonts and writes their data as C++ source.
//
//   fontgen <output.cpp>
#include <cstdio>

#include "tools/fontgen/font_source.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fontgen <output.cpp>\n");
        return 2;
    }
    const std::string text = fontgen::fontSource();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "fontgen: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
