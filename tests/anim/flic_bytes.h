// FLIC files built byte by byte for the tests: the 128-byte header, frames of
// chunks, and the payloads of each chunk type, little-endian as stored.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "anim/asa_bytes.h"

namespace palette8_test {

struct FlicHeader {
    int magic = 0xAF11;
    int frames = 1;
    int width = 4;
    int height = 3;
    int depth = 8;
    int flags = 0;
    int64_t speed = 5;
    int64_t firstFrameOffset = 0;  // FLC only; 0 puts the frames right after the header
    int gap = 0;                   // bytes of padding between the header and the first frame
};

inline Bytes flicHeader(const FlicHeader& h) {
    Bytes out;
    put32(out, 0);  // file size: not read
    put16(out, h.magic);
    put16(out, h.frames);
    put16(out, h.width);
    put16(out, h.height);
    put16(out, h.depth);
    put16(out, h.flags);
    put32(out, h.speed);
    out.resize(80, 0);
    put32(out, h.firstFrameOffset != 0 ? h.firstFrameOffset : 128 + h.gap);
    out.resize(128 + static_cast<size_t>(h.gap), 0xEE);
    return out;
}

inline Bytes chunk(int type, const Bytes& payload) {
    Bytes out;
    put32(out, static_cast<int64_t>(payload.size()) + 6);
    put16(out, type);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

inline Bytes frame(const std::vector<Bytes>& chunks) {
    Bytes body;
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    put32(out, static_cast<int64_t>(body.size()) + 16);
    put16(out, 0xF1FA);
    put16(out, static_cast<int>(chunks.size()));
    out.resize(16, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes flicFile(const FlicHeader& h, const std::vector<Bytes>& frames) {
    Bytes out = flicHeader(h);
    for (const Bytes& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

// One colour packet: skip, count (0 for 256), then red, green, blue per colour.
struct ColourPacket {
    int skip;
    std::vector<std::array<uint8_t, 3>> rgb;
    int count = -1;  // the count byte when it differs from rgb.size()
};

inline Bytes colourPayload(const std::vector<ColourPacket>& packets) {
    Bytes out;
    put16(out, static_cast<int>(packets.size()));
    for (const ColourPacket& p : packets) {
        out.push_back(static_cast<uint8_t>(p.skip));
        out.push_back(static_cast<uint8_t>(p.count >= 0 ? p.count : static_cast<int>(p.rgb.size())));
        for (const auto& c : p.rgb) out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// 256 colours: colour i is (i, i, i), so index i is nearest to black after 0.
inline Bytes greyColours() {
    ColourPacket all{0, {}, 0};
    for (int i = 0; i < 256; ++i)
        all.rgb.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    return chunk(4, colourPayload({all}));
}

}  // namespace palette8_test
