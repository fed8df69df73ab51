// The byte layout of ASA files: header, colour table and frame records, all
// little-endian, and the check that packed frame data is well formed.
#pragma once

#include <cstdint>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/raster_info.h"

namespace graphics::asa {

// "SA", then the 16-byte animation header.
inline constexpr uint8_t magic0 = 0x53;
inline constexpr uint8_t magic1 = 0x41;
inline constexpr int32_t headerSize = 18;
inline constexpr int32_t animHeaderSize = 16;
inline constexpr int32_t colourTableSize = 768;  // 256 triples blue, green, red; 8-bit files only
inline constexpr int32_t recordSize = 24;

// Where the first frame's record starts.
constexpr int32_t framesOffset(int16_t bitDepth) { return bitDepth == 8 ? headerSize + colourTableSize : headerSize; }

// The header fields of codec, width first, as stored after the magic.
void encodeAnimHeader(const AnimCodec& codec, uint8_t (&out)[animHeaderSize]);
void decodeAnimHeader(const uint8_t (&in)[animHeaderSize], AnimCodec& codec);

// A frame record: the RasterImage fields in their order, with the pixels and
// palette pointers stored as 0.
void encodeRecord(const RasterImage& frame, uint8_t (&out)[recordSize]);
// The record's fields; pixels and palette come back null.
RasterImage decodeRecord(const uint8_t (&in)[recordSize]);

// True when size bytes at data are exactly height rows of exactly width pixels
// of packets with counts 1 to 127, followed by the 0 end byte: data the packed
// draws can walk without checks of their own.
bool isWellFormedPacked(const uint8_t* data, int32_t size, int16_t width, int16_t height);

}  // namespace graphics::asa
