// Encoding and decoding ASA headers and frame records, and the packed-data check.
#include "graphics/anim/asa_layout.h"

#include "graphics/core/little_endian.h"

namespace graphics::asa {
namespace {

// Goes through the unsigned type and stores the low byte first, so the bytes are the same on any
// host: -2 is written as FE FF.
void put16(uint8_t* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
}

void put32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// The file's fields are signed.
int16_t get16(const uint8_t* p) { return static_cast<int16_t>(loadU16le(p)); }
int32_t get32(const uint8_t* p) { return static_cast<int32_t>(loadU32le(p)); }

constexpr uint8_t literalFlag = 0x80;
constexpr uint8_t countMask = 0x7F;

}  // namespace

void encodeAnimHeader(const AnimCodec& codec, uint8_t (&out)[animHeaderSize]) {
    put16(out + 0, codec.width);
    put16(out + 2, codec.height);
    put16(out + 4, codec.bitDepth);
    put16(out + 6, codec.frameCount);
    put32(out + 8, codec.frameTime);
    put32(out + 12, codec.maxFrameSize);
}

// Copies the fields unchecked, negative values included; readHeader tests them afterwards. The
// offsets must stay in step with encodeAnimHeader.
void decodeAnimHeader(const uint8_t (&in)[animHeaderSize], AnimCodec& codec) {
    codec.width = get16(in + 0);
    codec.height = get16(in + 2);
    codec.bitDepth = get16(in + 4);
    codec.frameCount = get16(in + 6);
    codec.frameTime = get32(in + 8);
    codec.maxFrameSize = get32(in + 12);
}

void encodeRecord(const RasterImage& frame, uint8_t (&out)[recordSize]) {
    put32(out + 0, 0);
    out[4] = static_cast<uint8_t>(frame.format);
    out[5] = frame.transparent;
    put16(out + 6, frame.width);
    put16(out + 8, frame.height);
    put16(out + 10, frame.pitch);
    put32(out + 12, frame.size);
    put32(out + 16, 0);
    put16(out + 20, frame.hotX);
    put16(out + 22, frame.hotY);
}

RasterImage decodeRecord(const uint8_t (&in)[recordSize]) {
    RasterImage frame;
    // Any byte value passes through here, so the format must be checked before it is relied on, as
    // checkRecord does.
    frame.format = static_cast<PixelFormat>(in[4]);
    frame.transparent = in[5];
    frame.width = get16(in + 6);
    frame.height = get16(in + 8);
    frame.pitch = get16(in + 10);
    frame.size = get32(in + 12);
    frame.hotX = get16(in + 20);
    frame.hotY = get16(in + 22);
    return frame;
}

// Walks the packet headers without unpacking. For width 5 and height 1, the bytes 83 a b c 02 d 00
// give end = 6: the literal moves at to 4 and leaves 2 pixels, the run moves at to 6 and leaves 0,
// so the data passes.
bool isWellFormedPacked(const uint8_t* data, int32_t size, int16_t width, int16_t height) {
    if (width <= 0 || height <= 0 || size < 1) return false;
    // The end byte is the last one, so every packet must end before it.
    const int32_t end = size - 1;
    if (data[end] != 0) return false;
    int32_t at = 0;
    for (int32_t row = 0; row < height; ++row) {
        // Restarts for each row, so a packet that would run on into the next row is refused.
        int32_t remaining = width;
        while (remaining > 0) {
            if (at >= end) return false;
            const uint8_t header = data[at];
            const int32_t count = header & countMask;
            // A literal carries one byte per pixel, a run a single byte to repeat.
            const int32_t payload = (header & literalFlag) ? count : 1;
            // Count 0 would be the end byte in mid-row, or an empty literal; a
            // decoder fed either would never finish the row. The tests share one
            // branch, which well-formed data never takes.
            if (static_cast<uint32_t>(count - 1) >= static_cast<uint32_t>(remaining) || payload >= end - at) {
                return false;
            }
            at += 1 + payload;
            remaining -= count;
        }
    }
    // Bytes left over between the last row and the end byte make the data malformed.
    return at == end;
}

}  // namespace graphics::asa
