// GIF's LZW coding: strings are found by hashing (prefix code, next byte) into
// an open-addressed table; codes go out least significant bit first.
#include "graphics/imagefiles/lzw_encoder.h"

#include <cstring>
#include <memory>
#include <new>

namespace graphics {
namespace {

// Compresses palette indices by longest match and writes them as length-prefixed blocks.
// writeLzwImageData extends prefix while the table knows the longer string, then puts out the code
// of prefix, stores the longer string if there is room and starts again from the byte that did not
// fit. CodeWriter packs codes into bytes and bytes into blocks, so finish must come last or the
// pending bits and block are lost.
constexpr int largestCodeBits = 12;
constexpr uint32_t tableLimit = 1u << largestCodeBits;
constexpr uint32_t hashSize = 8192;  // twice the codes, so probes stay short
constexpr uint32_t emptySlot = 0xFFFFFFFF;

// Packs codes into sub-blocks of 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(ByteWriter& writer) : writer_(writer) {}

    void put(uint32_t code, int bits) {
        // Fewer than 8 bits are pending between calls, so a code of up to 12 bits fits easily.
        buffer_ |= uint64_t{code} << count_;
        count_ += bits;
        while (count_ >= 8) {
            putByte(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }

    // The last partial byte, the last block and the terminating empty block.
    void finish() {
        if (count_ > 0) putByte(static_cast<uint8_t>(buffer_));
        buffer_ = 0;
        count_ = 0;
        flushBlock();
        writer_.writeU8(0);
    }

private:
    void putByte(uint8_t value) {
        block_[used_++] = value;
        if (used_ == 255) flushBlock();
    }
    void flushBlock() {
        // A zero length byte would end the image data early, so nothing is written for an empty
        // block.
        if (used_ == 0) return;
        writer_.writeU8(static_cast<uint8_t>(used_));
        writer_.write(block_, used_);
        used_ = 0;
    }

    ByteWriter& writer_;
    uint64_t buffer_ = 0;
    int count_ = 0;
    uint8_t block_[255];
    size_t used_ = 0;
};

}  // namespace

bool writeLzwImageData(ByteWriter& writer, const uint8_t* indices, size_t count, int minimumCodeSize) {
    // key: prefix code << 8 | byte; value: the code of that string.
    struct Slot {
        uint32_t key;
        uint32_t code;
    };
    std::unique_ptr<Slot[]> table(new (std::nothrow) Slot[hashSize]);
    if (table == nullptr) return false;
    auto reset = [&table] {
        // Clearing the keys is enough, as code is read only from a slot whose key matched.
        for (uint32_t i = 0; i < hashSize; ++i) table[i].key = emptySlot;
    };
    reset();

    writer.writeU8(static_cast<uint8_t>(minimumCodeSize));
    CodeWriter codes(writer);
    const uint32_t clearCode = 1u << minimumCodeSize;
    const uint32_t endCode = clearCode + 1;
    int codeBits = minimumCodeSize + 1;
    codes.put(clearCode, codeBits);
    if (count == 0) {
        codes.put(endCode, codeBits);
        codes.finish();
        return true;
    }

    uint32_t nextCode = endCode + 1;
    uint32_t prefix = indices[0];
    for (size_t i = 1; i < count; ++i) {
        const uint8_t value = indices[i];
        const uint32_t key = (prefix << 8) | value;
        // The top 13 bits of the 32-bit product give a slot from 0 to 8191, so the shift must
        // change along with hashSize.
        uint32_t slot = (key * 2654435761u) >> (32 - 13);
        bool found = false;
        // Probing ends because fewer than 4096 strings are stored in 8192 slots. Keys stay below 1
        // << 20, so none equals emptySlot.
        while (table[slot].key != emptySlot) {
            if (table[slot].key == key) {
                found = true;
                break;
            }
            slot = (slot + 1) & (hashSize - 1);
        }
        if (found) {
            prefix = table[slot].code;
            continue;
        }
        codes.put(prefix, codeBits);
        if (nextCode < tableLimit) {
            table[slot] = Slot{key, nextCode};
            // Tested before the increment because a decoder's table runs one entry behind. With
            // minimum size 2, storing code 8 widens to 4 bits here, at the same point where the
            // decoder stores 7.
            if (nextCode == (1u << codeBits)) ++codeBits;
            ++nextCode;
        } else {
            // The clear code still goes out at the old width, and the string that found no room is
            // dropped.
            codes.put(clearCode, codeBits);
            reset();
            codeBits = minimumCodeSize + 1;
            nextCode = endCode + 1;
        }
        prefix = value;
    }
    // The loop leaves the last matched string unwritten; for a single index this is the only data
    // code.
    codes.put(prefix, codeBits);
    codes.put(endCode, codeBits);
    codes.finish();
    return true;
}

}  // namespace graphics
