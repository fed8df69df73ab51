// The side-by-side benchmark of palette8 against Allegro 4 and SDL2: the shared
// inputs, the workloads, and the rows each implementation adds to the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peers {

constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int spriteSize = 64;
constexpr int textureSize = 64;
constexpr int scaledSize = 150;

// Where the draws go: the sprite well inside, half past the left edge, and the
// top-left corner of its 150x150 scaled copy.
constexpr int spriteX = 300;
constexpr int spriteY = 200;
constexpr int edgeX = -spriteSize / 2;
constexpr int scaledX = 250;
constexpr int scaledY = 160;
constexpr int rectLeft = 270;
constexpr int rectTop = 190;
constexpr int rectSize = 100;
constexpr uint8_t drawColour = 9;
constexpr uint8_t lineColour = 15;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

struct LineSegment {
    int x1, y1, x2, y2;
};

// A quad corner in canvas pixels, with its texel in the 64x64 texture.
struct QuadCorner {
    int x, y, u, v;
};

// Everything every implementation draws or decodes, made once from a fixed seed.
struct Inputs {
    std::vector<Rgb> palette;           // 256 distinct colours
    std::vector<uint8_t> background;    // the canvas before each draw
    std::vector<uint8_t> sprite;        // 64x64, about 40 % zeros in blobs
    std::vector<uint8_t> packedSprite;  // the sprite as RunPacked8 rows, zeros always in fill runs
    std::vector<uint8_t> texture;       // 64x64, no zeros
    std::vector<uint8_t> remapTable;    // 256 entries
    std::vector<uint8_t> blendTable;    // [source * 256 + target]
    std::vector<LineSegment> lines;     // 1000, inside the canvas
    QuadCorner quad[4] = {};            // anticlockwise on the canvas from the top corner
    std::vector<uint8_t> picture8;      // 640x480 indexed, like drawn artwork
    std::vector<uint8_t> picture24;     // 640x480 blue, green, red
    std::vector<uint8_t> pcxFile;       // picture8 as an 8-bit PCX
    std::vector<uint8_t> bmp8File;      // picture8 as a plain 8-bit BMP
    std::vector<uint8_t> bmp24File;     // picture24 as a 24-bit BMP
    std::vector<uint8_t> rle8File;      // picture8 as an RLE8 BMP
    std::vector<uint8_t> bmp32File;     // picture24 as a 32-bit BMP with a version 5 header and opaque alpha
    std::vector<uint8_t> gifFile;       // picture8 as a GIF
    int64_t linePixels = 0;             // pixels the 1000 lines cover, endpoints included
    int64_t quadPixels = 0;             // area of the quad
};

Inputs makeInputs();

enum class Workload {
    Clear,
    Rects,
    Opaque,
    Transparent,
    Packed,
    Edge,
    Scaled,
    Blend,
    Remap,
    TexturedQuad,
    FlatQuad,
    Lines,
    DecodePcx,
    DecodeBmp8,
    DecodeBmp24,
    DecodeRle8,
    DecodeBmp32,
    DecodeGif,
    EncodePcx,
    CircleFill,
    FloodFill,
    RotatedSprite,
    ColouredText,
};

// The coloured text workload: lines of printable characters in an 8 x 8 font.
constexpr int textLineCount = 10;
constexpr int textLineLength = 60;

enum class Role { Palette8, Peer, Limit };

// One line of the table: an operation timed in batches, and a checksum of the
// output one operation leaves (drawn from the background, or decoded), taken
// over palette indices or over red, green, blue so that formats compare.
struct Row {
    Workload workload;
    std::string name;
    Role role;
    std::function<void()> run;
    std::function<uint64_t()> checksum;  // empty for limits
};

void addPalette8Rows(const Inputs& in, std::vector<Row>& rows);
void addAllegroRows(const Inputs& in, std::vector<Row>& rows);
void addSdlRows(const Inputs& in, std::vector<Row>& rows);
void addGiflibRows(const Inputs& in, std::vector<Row>& rows);
void addLimitRows(const Inputs& in, std::vector<Row>& rows);
// Shapes, flood fill, the turned sprite and coloured text, after addAllegroRows.
void addDrawingRows(const Inputs& in, std::vector<Row>& rows);

// FNV-1a over bytes, continuing from h.
inline uint64_t hashBytes(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace peers
