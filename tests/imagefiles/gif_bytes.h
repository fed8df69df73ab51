// GIF files built in tests: a screen, images with their graphic controls,
// the image data coded by our LZW coder (checked on its own by the LZW tests
// and by Pillow reading what we write).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/core/byte_writer.h"
#include "graphics/imagefiles/lzw_encoder.h"

namespace testing_support {

struct GifImageSpec {
    uint16_t left = 0, top = 0, width = 1, height = 1;
    std::vector<uint8_t> indices = {};       // width * height, rows in file order
    std::vector<uint8_t> localColours = {};  // red, green, blue; 2^n entries or empty
    bool interlaced = false;
    int disposal = -1;  // -1: no graphic control
    int transparentIndex = -1;
    uint16_t delay = 0;
};

inline void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Table sizes are powers of two from 2 to 256 entries.
inline uint8_t tableBits(size_t bytes) {
    uint8_t bits = 0;
    while ((size_t{2} << bits) * 3 < bytes) ++bits;
    return bits;
}

// Written through a temporary file, which every system has (memory streams
// are POSIX's).
inline std::vector<uint8_t> lzwBlocks(const std::vector<uint8_t>& indices) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return {};
    graphics::ByteWriter writer(stream);
    graphics::writeLzwImageData(writer, indices.data(), indices.size(), 8);
    writer.finish();
    std::vector<uint8_t> bytes;
    if (std::fflush(stream) == 0 && std::fseek(stream, 0, SEEK_END) == 0) {
        bytes.resize(static_cast<size_t>(std::ftell(stream)));
        std::rewind(stream);
        if (std::fread(bytes.data(), 1, bytes.size(), stream) != bytes.size()) bytes.clear();
    }
    std::fclose(stream);
    return bytes;
}

inline std::vector<uint8_t> gifFile(uint16_t width, uint16_t height, const std::vector<uint8_t>& globalColours,
                                    const std::vector<GifImageSpec>& images, uint8_t background = 0) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width);
    put16(out, height);
    out.push_back(globalColours.empty() ? 0 : static_cast<uint8_t>(0xF0 | tableBits(globalColours.size())));
    out.push_back(background);
    out.push_back(0);
    out.insert(out.end(), globalColours.begin(), globalColours.end());
    for (const GifImageSpec& image : images) {
        if (image.disposal >= 0) {
            const uint8_t flags = static_cast<uint8_t>((image.disposal << 2) | (image.transparentIndex >= 0 ? 1 : 0));
            const std::vector<uint8_t> control = {
                0x21,
                0xF9,
                4,
                flags,
                static_cast<uint8_t>(image.delay & 0xFF),
                static_cast<uint8_t>(image.delay >> 8),
                static_cast<uint8_t>(image.transparentIndex < 0 ? 0 : image.transparentIndex),
                0};
            out.insert(out.end(), control.begin(), control.end());
        }
        out.push_back(0x2C);
        put16(out, image.left);
        put16(out, image.top);
        put16(out, image.width);
        put16(out, image.height);
        uint8_t flags = image.interlaced ? 0x40 : 0;
        if (!image.localColours.empty()) flags |= static_cast<uint8_t>(0x80 | tableBits(image.localColours.size()));
        out.push_back(flags);
        out.insert(out.end(), image.localColours.begin(), image.localColours.end());
        const std::vector<uint8_t> data = lzwBlocks(image.indices);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace testing_support
