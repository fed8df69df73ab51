// Writing WAV files: a RIFF header, a 16-byte PCM format chunk and the
// samples as 16-bit little-endian values.
#include <algorithm>

#include "graphics/core/byte_writer.h"
#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/replacing_file.h"
#include "graphics/sound/wav_file.h"
#include "graphics/sound/wav_layout.h"

namespace graphics {

// Stores a sound as a WAV file with a fixed 44-byte header followed by its samples. writeWav
// refuses what the reader would not take back, then sends everything through one ByteWriter, whose
// finish decides whether the write succeeded. saveWavFile runs it on a ReplacingFile's stream and
// commits only after it returns Ok.
ErrorCode writeWav(std::FILE* file, const Sound& sound) {
    if (file == nullptr) return ErrorCode::WriteError;
    if (sound.channels < 1 || sound.channels > 2 || sound.rate < lowestSoundRate || sound.rate > highestSoundRate ||
        sound.frameCount > maxSoundFrames || (sound.frameCount > 0 && sound.samples == nullptr)) {
        return failWith(ErrorCode::BadFormat, "WAV: a sound of %d channels at %u Hz and %u frames cannot be stored",
                        static_cast<int>(sound.channels), static_cast<unsigned>(sound.rate),
                        static_cast<unsigned>(sound.frameCount));
    }
    const uint32_t blockAlign = 2u * sound.channels;
    // The frame limit keeps this in range: 2^23 frames of 4 bytes are 2^25. The size is also
    // always even, so the data chunk needs no pad byte.
    const uint32_t dataSize = sound.frameCount * blockAlign;
    ByteWriter out(file);
    out.writeU32(wav::riffId);
    // Counts everything after this field, 36 bytes plus the samples: 100 stereo frames take 400
    // bytes, so 436 is written and the file is 444 bytes long.
    out.writeU32(4 + wav::chunkHeaderSize + wav::pcmFormatSize + wav::chunkHeaderSize + dataSize);
    out.writeU32(wav::waveId);
    out.writeU32(wav::formatId);
    out.writeU32(wav::pcmFormatSize);
    out.writeU16(static_cast<uint16_t>(wav::FormatTag::Pcm));
    out.writeU16(sound.channels);
    out.writeU32(sound.rate);
    out.writeU32(sound.rate * blockAlign);
    out.writeU16(static_cast<uint16_t>(blockAlign));
    out.writeU16(16);
    out.writeU32(wav::dataId);
    out.writeU32(dataSize);
    // In blocks, so that a long sound is not written one value at a time.
    uint8_t block[4096];
    const size_t total = static_cast<size_t>(sound.frameCount) * sound.channels;
    // Stops early once a write has failed; finish below then reports it.
    for (size_t done = 0; done < total && out.ok();) {
        const size_t count = std::min(total - done, sizeof block / 2);
        for (size_t i = 0; i < count; ++i) {
            const auto value = static_cast<uint16_t>(sound.samples[done + i]);
            // Low byte first on any host: -2 is 0xFFFE and is stored as 0xFE, 0xFF.
            block[2 * i] = static_cast<uint8_t>(value);
            block[2 * i + 1] = static_cast<uint8_t>(value >> 8);
        }
        out.write(block, count * 2);
        done += count;
    }
    if (out.finish()) return ErrorCode::Ok;
    return failWith(ErrorCode::WriteError, "WAV file could not be written in full (disk full?)");
}

ErrorCode saveWavFile(const char* name, const Sound& sound) {
    clearFailureReason();
    if (name == nullptr || name[0] == '\0') return failWith(ErrorCode::BadFileName, "no file name");
    ReplacingFile target(name);
    if (target.stream() == nullptr) return failWith(ErrorCode::CannotOpenFile, "cannot create a file beside this name");
    const ErrorCode result = writeWav(target.stream(), sound);
    if (result != ErrorCode::Ok) return result;  // the temporary file goes, an old file stays
    // Must come after writeWav has succeeded, as this is the step that replaces an existing file.
    if (!target.commit())
        return failWith(ErrorCode::WriteError, "cannot put the finished file in place of the old one");
    return ErrorCode::Ok;
}

}  // namespace graphics
