// 16-bit PNG samples reduce to the nearest 8-bit value (v / 257, rounded), not
// to their high byte: a picture built here byte by byte, with stored (not
// compressed) deflate blocks, so that no encoder stands between the test and
// the samples.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(Bytes& png, const char* kind, const Bytes& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    Bytes body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// A one-row 16-bit RGB picture of the samples given (three per pixel).
Bytes sixteenBitPng(const std::vector<uint16_t>& samples) {
    const uint32_t width = static_cast<uint32_t>(samples.size() / 3);
    Bytes raw{0};  // filter type of the one row: none
    for (uint16_t s : samples) {
        raw.push_back(static_cast<uint8_t>(s >> 8));
        raw.push_back(static_cast<uint8_t>(s));
    }
    Bytes z{0x78, 0x01, 0x01};  // zlib header, one final stored block
    const auto length = static_cast<uint16_t>(raw.size());
    z.insert(z.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(~length),
                       static_cast<uint8_t>(~length >> 8)});
    z.insert(z.end(), raw.begin(), raw.end());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, 1);
    header.insert(header.end(), {16, 2, 0, 0, 0});  // depth 16, RGB, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

TEST(PngRead, SixteenBitSamplesRoundToTheNearestEightBitValue) {
    struct Case {
        uint16_t sample;
        uint8_t expected;
    };
    const Case cases[] = {
        {0xFF00, 254}, {0x00FF, 1}, {0x8080, 128}, {0x7F80, 127}, {0x807F, 128}, {0xFFFF, 255},
        {0x0000, 0},   {0x0080, 0}, {0x0081, 1},   {0xFE7D, 253}, {0xFE7E, 254}, {0x7FFF, 127},
    };
    std::vector<uint16_t> samples;
    for (const Case& c : cases) samples.insert(samples.end(), {c.sample, c.sample, c.sample});
    const Bytes png = sixteenBitPng(samples);
    RasterInfo picture;
    ASSERT_EQ(loadImageMemory(png.data(), png.size(), extensionCode("PNG"), picture), ErrorCode::Ok);
    ASSERT_EQ(picture.format, PixelFormat::Bgr24);
    ASSERT_EQ(picture.width, static_cast<int16_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(picture.pixels[3 * i + channel], cases[i].expected)
                << "sample 0x" << std::hex << cases[i].sample << " channel " << channel;
        }
    }
    releasePicture(picture);
}

}  // namespace
}  // namespace graphics
