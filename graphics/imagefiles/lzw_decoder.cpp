// GIF's LZW decoding. Every string an entry stands for was written out once
// before, so an entry is where that happened and how long it is.
#include "graphics/imagefiles/lzw_decoder.h"

#include <cstring>

#include "graphics/core/failure_reason.h"

namespace graphics {
namespace {

// Turns a stream of variable-width codes into palette indices in one pass. CodeReader hands out
// one code at a time, and decode appends the string it names to the output, then records a table
// entry that extends the string before it. The output doubles as the dictionary, so bytes already
// decoded must stay unchanged during the call. A clear code resets the code width and the next
// free entry and forgets the previous string.
constexpr int largestCodeBits = 12;

// Codes least significant bit first; reading past the data gives no code.
class CodeReader {
public:
    CodeReader(const uint8_t* data, size_t size) : next_(data), end_(data + size) {}

    bool read(int bits, uint32_t& code) {
        if (count_ < bits) {
            refill();
            if (count_ < bits) return false;
        }
        code = static_cast<uint32_t>(buffer_) & ((1u << bits) - 1);
        buffer_ >>= bits;
        count_ -= bits;
        return true;
    }

private:
    void refill() {
        // Seven bytes go in at once when at most 8 bits are held, since 56 + 8 just fills the
        // 64-bit buffer. Otherwise the loop below adds single bytes, each of which fits while
        // count_ is at most 56.
        if (end_ - next_ >= 8 && count_ <= 8) {
            uint64_t word = 0;
            for (int i = 0; i < 7; ++i) word |= uint64_t{next_[i]} << (8 * i);
            buffer_ |= word << count_;
            next_ += 7;
            count_ += 56;
            return;
        }
        while (count_ <= 56 && next_ < end_) {
            buffer_ |= uint64_t{*next_++} << count_;
            count_ += 8;
        }
    }

    const uint8_t* next_;
    const uint8_t* end_;
    uint64_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace

ErrorCode LzwDecoder::decode(const uint8_t* data, size_t size, int minimumCodeSize, uint8_t* out, size_t outSize,
                             size_t& written) {
    written = 0;
    if (minimumCodeSize < 1 || minimumCodeSize > 8) {
        return failWith(ErrorCode::BadFormat, "LZW code size %d is not one of 1 to 8", minimumCodeSize);
    }
    const uint32_t clearCode = 1u << minimumCodeSize;
    const uint32_t endCode = clearCode + 1;

    CodeReader reader(data, size);
    int codeBits = minimumCodeSize + 1;
    uint32_t nextCode = endCode + 1;
    bool havePrevious = false;
    uint32_t previousStart = 0;
    uint32_t previousLength = 0;
    size_t position = 0;

    uint32_t code = 0;
    while (position < outSize && reader.read(codeBits, code)) {
        if (code == clearCode) {
            codeBits = minimumCodeSize + 1;
            nextCode = endCode + 1;
            havePrevious = false;
            continue;
        }
        if (code == endCode) break;
        const auto here = static_cast<uint32_t>(position);
        uint32_t length = 0;
        if (code < clearCode) {
            out[position] = static_cast<uint8_t>(code);
            length = 1;
        } else if (!havePrevious || code > nextCode) {
            // The first code after a clear must be a literal, and later ones may reach nextCode at
            // most, so no unset entry is read. The bytes decoded so far are still reported.
            written = position;
            return failWith(ErrorCode::BadFormat, "LZW code %u comes before its table entry exists",
                            static_cast<unsigned>(code));
        } else if (code < nextCode) {
            length = length_[code];
            const uint32_t from = start_[code];
            const size_t room = outSize - position;
            // Short strings take a fixed 8-byte copy; the tests keep it inside out and keep source
            // and destination apart.
            if (length <= 8 && room >= 8 && here - from >= 8) {
                std::memcpy(out + position, out + from, 8);
            } else {
                std::memcpy(out + position, out + from, length <= room ? length : room);
            }
        } else {
            // The entry being made: the previous string and its own first byte.
            length = previousLength + 1;
            // With minimum size 2, codes 4, 1, 6 lead here: 6 equals nextCode, the previous string
            // is 1, so 1 1 is added and the output is 1 1 1.
            const size_t room = outSize - position;
            std::memmove(out + position, out + previousStart, previousLength <= room ? previousLength : room);
            if (previousLength < room) out[position + previousLength] = out[previousStart];
        }
        // The byte after the previous string is the first byte of the current one, so a length one
        // greater completes the entry without copying. A full table stays as it is until a clear
        // code.
        if (havePrevious && nextCode < lzwLargestCode) {
            start_[nextCode] = previousStart;
            length_[nextCode] = static_cast<uint16_t>(previousLength + 1);
            ++nextCode;
            // With minimum size 2, storing entry 7 makes nextCode 8, so the next code is read with
            // 4 bits.
            if (nextCode == (1u << codeBits) && codeBits < largestCodeBits) ++codeBits;
        }
        havePrevious = true;
        previousStart = here;
        previousLength = length;
        position += length;
    }
    // position moved by the full length even when the last string was cut to the room left.
    written = position < outSize ? position : outSize;
    return ErrorCode::Ok;
}

}  // namespace graphics
