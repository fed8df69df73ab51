// ASA files built byte by byte for the tests: header, colour table, frame
// records and pixel data, little-endian as the format stores them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/core/error_code.h"

namespace graphics {
// Failure messages show the code and its text.
inline void PrintTo(ErrorCode code, std::ostream* os) {
    *os << static_cast<int>(code) << " (" << errorMessage(code) << ")";
}
}  // namespace graphics

namespace palette8_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(Bytes& out, int64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline int get16(const Bytes& in, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(in.at(at) | (in.at(at + 1) << 8)));
}

inline int32_t get32(const Bytes& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in.at(at + static_cast<size_t>(i))) << (8 * i);
    return static_cast<int32_t>(v);
}

struct AsaHeader {
    int width = 0, height = 0, bitDepth = 8, frameCount = 0;
    int32_t frameTime = 0, maxFrameSize = 0;
};

// Magic, header and, for 8 bits, a colour table whose entry i is (i, 255 - i, i ^ 0x55).
inline Bytes asaHead(const AsaHeader& h) {
    Bytes out = {0x53, 0x41};
    put16(out, h.width);
    put16(out, h.height);
    put16(out, h.bitDepth);
    put16(out, h.frameCount);
    put32(out, h.frameTime);
    put32(out, h.maxFrameSize);
    if (h.bitDepth == 8) {
        for (int i = 0; i < 256; ++i) {
            out.push_back(static_cast<uint8_t>(i));
            out.push_back(static_cast<uint8_t>(255 - i));
            out.push_back(static_cast<uint8_t>(i ^ 0x55));
        }
    }
    return out;
}

struct AsaRecord {
    int format = 0, transparent = 0, width = 0, height = 0, pitch = 0;
    int64_t size = 0;
    int hotX = 0, hotY = 0;
};

inline void appendFrame(Bytes& out, const AsaRecord& r, const Bytes& data) {
    put32(out, 0);
    out.push_back(static_cast<uint8_t>(r.format));
    out.push_back(static_cast<uint8_t>(r.transparent));
    put16(out, r.width);
    put16(out, r.height);
    put16(out, r.pitch);
    put32(out, r.size);
    put32(out, 0);
    put16(out, r.hotX);
    put16(out, r.hotY);
    out.insert(out.end(), data.begin(), data.end());
}

inline std::string hexBytes(const Bytes& bytes, size_t from, size_t count) {
    std::string s;
    char buf[4];
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", bytes[i]);
        s += buf;
    }
    return s;
}

}  // namespace palette8_test
