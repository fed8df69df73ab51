// The FLIC chunk decoders: colour packets, and the picture codings decoded row
// by row from the top. Pixels a packet would put past the end of its row are
// read and dropped; data that end before the picture does are reported.
#include "graphics/anim/flic_chunks.h"

#include <algorithm>
#include <cstring>

namespace graphics::flic {
namespace {

// Reads from one chunk's bytes; every read says whether the chunk had them.
// Kept instead of ByteReader: over the chunk in memory, ByteReader's reads
// (two counters updated per byte, reloaded after every pixel stored) made
// bench_flic_codec's BM_LoadFlc 20-40% slower (best of 30: 205-216 us here,
// 246-297 us through ByteReader).
class ChunkReader {
public:
    explicit ChunkReader(ChunkBytes data) : next_(data.next), end_(data.end) {}

    bool u8(uint8_t& value) {
        if (next_ == end_) return false;
        value = *next_++;
        return true;
    }
    bool u16(uint16_t& value) {
        if (end_ - next_ < 2) return false;
        value = static_cast<uint16_t>(next_[0] | next_[1] << 8);
        next_ += 2;
        return true;
    }
    // Points bytes at the next n bytes and steps over them.
    bool take(int64_t n, const uint8_t*& bytes) {
        if (end_ - next_ < n) return false;
        bytes = next_;
        next_ += n;
        return true;
    }

private:
    const uint8_t* next_;
    const uint8_t* end_;
};

// One row being decoded. x may run past the row: whatever lands there is dropped.
class RowWriter {
public:
    RowWriter(uint8_t* row, int32_t width, uint8_t zeroSubstitute) : row_(row), width_(width), zero_(zeroSubstitute) {}

    int64_t x = 0;

    bool done() const { return x >= width_; }
    void skip(int64_t n) { x += n; }
    // n copies of a value from the file.
    void fill(int64_t n, uint8_t value) {
        if (x < width_) std::memset(row_ + x, substitute(value), static_cast<size_t>(std::min<int64_t>(n, width_ - x)));
        x += n;
    }
    // n values from the file.
    void copy(const uint8_t* values, int64_t n) {
        const int64_t shown = x < width_ ? std::min<int64_t>(n, width_ - x) : 0;
        for (int64_t k = 0; k < shown; ++k) row_[x + k] = substitute(values[k]);
        x += n;
    }
    // n copies of a two-pixel word from the file (x is left short of the
    // full count once the row is done: nothing more can land in it).
    void fillWords(int64_t n, const uint8_t* word) {
        for (int64_t k = 0; k < n && x < width_; ++k) copy(word, 2);
    }
    // The file's last-pixel byte goes in as it is, 0 included.
    void setLastPixel(uint8_t value) { row_[width_ - 1] = value; }

private:
    uint8_t substitute(uint8_t value) const { return value != 0 ? value : zero_; }

    uint8_t* row_;
    int32_t width_;
    uint8_t zero_;
};

uint8_t* rowOf(const FramePixels& frame, int32_t y) { return frame.pixels + static_cast<intptr_t>(y) * frame.pitch; }

RowWriter writerFor(const FramePixels& frame, int32_t y) {
    return RowWriter(rowOf(frame, y), frame.width, frame.zeroSubstitute);
}

// Each row starts with a packet count that is not used: a row ends when its
// width is done. Counts 0..127 repeat one value, 128..255 copy 256 - count values.
bool decodeByteRun(ChunkReader& in, const FramePixels& frame) {
    for (int32_t y = 0; y < frame.height; ++y) {
        RowWriter row = writerFor(frame, y);
        uint8_t unused;
        if (!in.u8(unused)) return false;
        while (!row.done()) {
            uint8_t count;
            if (!in.u8(count)) return false;
            if (count < 128) {
                uint8_t value;
                if (!in.u8(value)) return false;
                row.fill(count, value);
            } else {
                const uint8_t* values;
                if (!in.take(256 - count, values)) return false;
                row.copy(values, 256 - count);
            }
        }
    }
    return true;
}

bool decodeCopy(ChunkReader& in, const FramePixels& frame) {
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* values;
        if (!in.take(frame.width, values)) return false;
        writerFor(frame, y).copy(values, frame.width);
    }
    return true;
}

// Rows to skip and changed rows, then per changed row a packet count and
// packets of a skip and a count: 0..127 copy that many bytes, 128..255 repeat
// one byte 256 - count times.
bool decodeDeltaFli(ChunkReader& in, const FramePixels& frame) {
    uint16_t skipRows, changedRows;
    if (!in.u16(skipRows) || !in.u16(changedRows)) return false;
    for (int32_t y = skipRows; y < frame.height && changedRows > 0; ++y, --changedRows) {
        RowWriter row = writerFor(frame, y);
        uint8_t packets;
        if (!in.u8(packets)) return false;
        for (int p = 0; p < packets; ++p) {
            uint8_t skip, count;
            if (!in.u8(skip) || !in.u8(count)) return false;
            row.skip(skip);
            if (count < 128) {
                const uint8_t* values;
                if (!in.take(count, values)) return false;
                row.copy(values, count);
            } else {
                uint8_t value;
                if (!in.u8(value)) return false;
                row.fill(256 - count, value);
            }
        }
    }
    return true;
}

// A count of changed rows, then per changed row words: a negative one (top
// bits 11) skips rows, top bits 10 carry the row's last pixel before the
// packet count; packets copy (0..127) or repeat (128..255) two-pixel words.
bool decodeDeltaFlc(ChunkReader& in, const FramePixels& frame) {
    uint16_t changedRows;
    if (!in.u16(changedRows)) return false;
    int32_t skipRows = 0;
    for (int32_t y = 0; y < frame.height && changedRows > 0; ++y) {
        if (skipRows > 0) {
            --skipRows;
            continue;
        }
        uint16_t word;
        if (!in.u16(word)) return false;
        if ((word & 0xC000) == 0xC000) {
            // This row is the first of those skipped.
            skipRows = (0x10000 - word) - 1;
            continue;
        }
        bool hasLastPixel = false;
        const uint8_t lastPixel = static_cast<uint8_t>(word);
        if ((word & 0xC000) == 0x8000) {
            hasLastPixel = true;
            if (!in.u16(word)) return false;
        }
        RowWriter row = writerFor(frame, y);
        for (uint32_t p = 0; p < word; ++p) {
            uint8_t skip, count;
            if (!in.u8(skip) || !in.u8(count)) return false;
            row.skip(skip);
            const uint8_t* values;
            if (count < 128) {
                if (!in.take(2 * int64_t{count}, values)) return false;
                row.copy(values, 2 * int64_t{count});
            } else {
                if (!in.take(2, values)) return false;
                row.fillWords(256 - count, values);
            }
        }
        if (hasLastPixel) row.setLastPixel(lastPixel);
        --changedRows;
    }
    return true;
}

}  // namespace

bool decodeColourChunk(ChunkBytes data, int shift, ColourTriple colours[256]) {
    ChunkReader in(data);
    uint16_t packets;
    if (!in.u16(packets)) return false;
    int64_t index = 0;
    for (int p = 0; p < packets; ++p) {
        uint8_t skip, count;
        if (!in.u8(skip) || !in.u8(count)) return false;
        index += skip;
        const int n = count == 0 ? 256 : count;
        const uint8_t* rgb;
        if (!in.take(3 * int64_t{n}, rgb)) return false;
        for (int k = 0; k < n; ++k, ++index, rgb += 3) {
            // Colours past entry 255 are read and dropped.
            if (index < 256) {
                colours[index] =
                    ColourTriple{static_cast<uint8_t>(rgb[2] << shift), static_cast<uint8_t>(rgb[1] << shift),
                                 static_cast<uint8_t>(rgb[0] << shift)};
            }
        }
    }
    return true;
}

uint8_t nearestToColourZero(const ColourTriple colours[256]) {
    const ColourTriple zero = colours[0];
    int32_t best = 999999;
    uint8_t nearest = 0;
    for (int i = 1; i < 256; ++i) {
        const int32_t db = colours[i].blue - zero.blue;
        const int32_t dg = colours[i].green - zero.green;
        const int32_t dr = colours[i].red - zero.red;
        const int32_t distance = db * db + dg * dg + dr * dr;
        if (distance < best) {
            best = distance;
            nearest = static_cast<uint8_t>(i);
        }
    }
    return nearest;
}

bool isPictureChunk(uint16_t type) {
    return type == DeltaFlc || type == DeltaFli || type == Black || type == ByteRun || type == FliCopy;
}

bool decodePictureChunk(uint16_t type, ChunkBytes data, const FramePixels& frame) {
    for (int32_t y = 0; y < frame.height; ++y) std::memset(rowOf(frame, y), 0, static_cast<size_t>(frame.width));
    ChunkReader in(data);
    switch (type) {
        case ByteRun: return decodeByteRun(in, frame);
        case FliCopy: return decodeCopy(in, frame);
        case DeltaFli: return decodeDeltaFli(in, frame);
        case DeltaFlc: return decodeDeltaFlc(in, frame);
        default: return true;  // BLACK: the cleared frame
    }
}

}  // namespace graphics::flic
