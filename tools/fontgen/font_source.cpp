// Writes every cell of both sizes as rows of bytes, one glyph a line.
#include "tools/fontgen/font_source.h"

#include <cstdio>

#include "tools/fontgen/glyph_raster.h"

namespace fontgen {

namespace {

void appendSize(std::string& out, const FontSize& size) {
    char line[160];
    std::snprintf(line, sizeof line, "const uint8_t %sRows[224 * %d] = {\n", size.name, size.cellHeight);
    out += line;
    for (int code = 32; code <= 255; ++code) {
        std::vector<uint8_t> rows = drawGlyph(size, static_cast<uint8_t>(code));
        rows.resize(static_cast<size_t>(size.cellHeight), 0);
        out += "   ";
        for (uint8_t r : rows) {
            std::snprintf(line, sizeof line, " 0x%02x,", r);
            out += line;
        }
        std::snprintf(line, sizeof line, "  // %d\n", code);
        out += line;
    }
    out += "};\n\n";
    std::snprintf(line, sizeof line, "const BuiltinFontData %s{%d, %d, %sRows};\n\n", size.name, size.cellHeight,
                  size.baseline, size.name);
    out += line;
}

}  // namespace

std::string fontSource() {
    std::string out =
        "// The built-in fonts' cells, drawn by tools/fontgen from its stroke designs:\n"
        "// generated, do not edit (fontgen graphics/text/builtin_font_data.cpp).\n"
        "#include \"graphics/text/builtin_font_data.h\"\n\n"
        "namespace graphics {\n\n"
        "namespace {\n\n";
    // The row arrays are file-local; only the descriptors are seen outside.
    std::string descriptors;
    for (const FontSize* size : {&size8x8(), &size8x16()}) {
        std::string part;
        appendSize(part, *size);
        const size_t split = part.find("const BuiltinFontData");
        out += part.substr(0, split);
        descriptors += part.substr(split);
    }
    out += "}  // namespace\n\n";
    out += descriptors;
    out += "}  // namespace graphics\n";
    return out;
}

}  // namespace fontgen
