// Small WAV files built in memory for the sound tests: a header whose every
// field a test can set, the chunks in any order, and the samples as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The fields of a "fmt " chunk; byteRate and blockAlign follow the others
// unless set.
struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int64_t byteRate = -1;
    int32_t blockAlign = -1;
    uint32_t size = 16;  // 40 for the extensible form
};

inline Bytes chunk(const char* id, const Bytes& body, int64_t claimedSize = -1) {
    Bytes b;
    putId(b, id);
    put32(b, claimedSize >= 0 ? static_cast<uint32_t>(claimedSize) : static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) b.push_back(0);
    return b;
}

inline Bytes formatChunk(const Format& f) {
    const uint32_t align = f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * (f.bits / 8u);
    Bytes body;
    put16(body, f.tag);
    put16(body, f.channels);
    put32(body, f.rate);
    put32(body, f.byteRate >= 0 ? static_cast<uint32_t>(f.byteRate) : f.rate * align);
    put16(body, align);
    put16(body, f.bits);
    if (f.size >= 40) {
        put16(body, 22);
        put16(body, f.bits);  // valid bits
        put32(body, 3);       // front left and right
        put16(body, 1);       // PCM
        for (uint8_t v : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
            body.push_back(v);
        }
    }
    body.resize(f.size, 0);
    return chunk("fmt ", body);
}

// RIFF, its size (the real one unless claimed) and WAVE around the chunks.
inline Bytes riff(const std::vector<Bytes>& chunks, int64_t claimedSize = -1) {
    Bytes inner;
    putId(inner, "WAVE");
    for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    Bytes b;
    putId(b, "RIFF");
    put32(b, claimedSize >= 0 ? static_cast<uint32_t>(claimedSize) : static_cast<uint32_t>(inner.size()));
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

inline Bytes samples16(const std::vector<int16_t>& values) {
    Bytes b;
    for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
    return b;
}

// A plain file: the format, then the data.
inline Bytes wavFile(const Format& f, const Bytes& data) { return riff({formatChunk(f), chunk("data", data)}); }

}  // namespace sound_test
