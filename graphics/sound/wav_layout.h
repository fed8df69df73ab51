// The parts of a WAV file the reader and the writer agree on.
#pragma once

#include <cstdint>

namespace graphics::wav {

constexpr uint32_t fourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t riffId = fourCc('R', 'I', 'F', 'F');
constexpr uint32_t waveId = fourCc('W', 'A', 'V', 'E');
constexpr uint32_t formatId = fourCc('f', 'm', 't', ' ');
constexpr uint32_t dataId = fourCc('d', 'a', 't', 'a');

enum class FormatTag : uint16_t { Pcm = 1, Extensible = 0xFFFE };

constexpr uint32_t riffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr uint32_t chunkHeaderSize = 8;  // id, size
constexpr uint32_t pcmFormatSize = 16;
constexpr uint32_t extensibleFormatSize = 40;
// The sub-format of an extensible PCM file after its first two bytes (the tag).
constexpr uint8_t pcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace graphics::wav
