// Decoders of the chunks inside a FLIC frame, working on the chunk's bytes in
// memory: colour chunks into a table of 256 colours, picture chunks into a frame
// of palette indices. Every count is checked against what remains of the chunk
// and of the row, so nothing is read outside the chunk or written outside the frame.
#pragma once

#include <cstdint>

#include "graphics/core/palette.h"

namespace graphics::flic {

// Chunk type codes of the frame chunks the reader understands.
enum ChunkType : uint16_t {
    Colour256 = 4,
    DeltaFlc = 7,
    Colour64 = 11,
    DeltaFli = 12,
    Black = 13,
    ByteRun = 15,
    FliCopy = 16,
};

// The bytes of one chunk after its 6-byte header.
struct ChunkBytes {
    const uint8_t* next;
    const uint8_t* end;
};

// The frame a picture chunk decodes into: width bytes per row, rows pitch
// apart. zeroSubstitute stands in for every pixel value 0 taken from the file
// (except the last-pixel byte of DELTA_FLC rows), so 0 always means unset.
struct FramePixels {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;
    uint8_t zeroSubstitute;
};

// Reads the colour packets of a COLOR_256 (shift 0) or COLOR_64 (shift 2) chunk
// into colours, which starts as 256 black entries. False when the packets run
// past the chunk.
bool decodeColourChunk(ChunkBytes data, int shift, ColourTriple colours[256]);

// The palette index from 1 to 255 nearest to colour 0 by the sum of squared
// differences; the lowest index wins a tie.
uint8_t nearestToColourZero(const ColourTriple colours[256]);

// True for the chunk types that hold a picture.
bool isPictureChunk(uint16_t type);

// Decodes a picture chunk of that type into the whole frame: every pixel the
// chunk does not set becomes 0. False when the chunk's data end before the
// picture does; the frame's contents are then unspecified (but inside it).
bool decodePictureChunk(uint16_t type, ChunkBytes data, const FramePixels& frame);

}  // namespace graphics::flic
