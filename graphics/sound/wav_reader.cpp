// Reading WAV files: the RIFF chunks are walked within the data, the format
// is checked field by field before anything is allocated, and the samples
// are converted to signed 16 bits as they are read.
#include <algorithm>
#include <cstring>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/sound/wav_file.h"
#include "graphics/sound/wav_layout.h"

namespace graphics {
namespace {

// Parses a WAV stream into a Sound. loadWav starts a ByteReader, readWav walks the chunks,
// readFormat fills a WavFormat from the fmt chunk, and readSamples uses it to convert the data
// chunk. The fmt chunk must come first, because the frame size and the allocation depend on it.
// The helpers return a Failure, and finish alone turns that into the error code, the caller's
// reason and the library's failure text.
struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// The reason pointer is handed on to the caller, so it must point at text that lives as long as
// the program, such as a string literal.
struct Failure {
    ErrorCode code;
    const char* reason;
};

constexpr Failure ok{ErrorCode::Ok, nullptr};

Failure readFormat(ByteReader& reader, uint32_t size, WavFormat& f) {
    if (size < wav::pcmFormatSize) return {ErrorCode::BadFormat, "fmt chunk too short"};
    if (!reader.readU16(f.tag) || !reader.readU16(f.channels) || !reader.readU32(f.rate) ||
        !reader.readU32(f.byteRate) || !reader.readU16(f.blockAlign) || !reader.readU16(f.bits)) {
        return {ErrorCode::ReadError, "fmt chunk cut short"};
    }
    // The extensible form stores its real format in a sub-format, a two-byte tag followed by a
    // fixed tail; both must match for the samples to count as PCM.
    if (f.tag == static_cast<uint16_t>(wav::FormatTag::Extensible)) {
        if (size < wav::extensibleFormatSize) return {ErrorCode::BadFormat, "extensible fmt chunk too short"};
        uint16_t extraSize = 0, validBits = 0, subFormat = 0;
        uint32_t channelMask = 0;
        uint8_t guidTail[sizeof wav::pcmGuidTail];
        if (!reader.readU16(extraSize) || !reader.readU16(validBits) || !reader.readU32(channelMask) ||
            !reader.readU16(subFormat) || !reader.read(guidTail, sizeof guidTail)) {
            return {ErrorCode::ReadError, "fmt chunk cut short"};
        }
        if (subFormat != static_cast<uint16_t>(wav::FormatTag::Pcm) ||
            std::memcmp(guidTail, wav::pcmGuidTail, sizeof guidTail) != 0) {
            return {ErrorCode::WrongVersion, "not PCM samples"};
        }
        if (validBits != f.bits) return {ErrorCode::WrongVersion, "samples narrower than their container"};
    } else if (f.tag != static_cast<uint16_t>(wav::FormatTag::Pcm)) {
        return {ErrorCode::WrongVersion, "not PCM samples"};
    }
    if (f.channels < 1 || f.channels > 2) return {ErrorCode::WrongVersion, "neither mono nor stereo"};
    if (f.bits != 8 && f.bits != 16) return {ErrorCode::WrongVersion, "neither 8 nor 16 bits a sample"};
    if (f.rate < lowestSoundRate || f.rate > highestSoundRate) return {ErrorCode::BadFormat, "rate out of range"};
    // Stereo at 16 bits must give 2 * 2 = 4 bytes a frame. Because channels and bits were checked
    // above, a block size that passes is 1, 2 or 4, so readWav can divide by it.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        return {ErrorCode::BadFormat, "block size disagrees with the format"};
    }
    // At 44100 Hz with 4-byte frames this must be 176400. The rate was bounded above, so the
    // product stays far below 32 bits.
    if (f.byteRate != f.rate * f.blockAlign) return {ErrorCode::BadFormat, "byte rate disagrees with the format"};
    return ok;
}

// Converts frameCount frames of the file's samples into out's 16-bit samples.
Failure readSamples(ByteReader& reader, const WavFormat& f, Sound& out) {
    const size_t total = static_cast<size_t>(out.frameCount) * f.channels;
    const size_t bytesPerSample = f.bits / 8;
    size_t done = 0;
    while (done < total) {
        size_t available = 0;
        const uint8_t* bytes = reader.buffered(ByteReader::bufferCapacity, available);
        if (bytes == nullptr) return {ErrorCode::ReadError, "samples cut short"};
        // Only whole samples are taken: with 5 bytes available at 16 bits, count is 2 and advance
        // moves 4, leaving the odd byte unread for the next round.
        const size_t count = std::min(total - done, available / bytesPerSample);
        if (count == 0) return {ErrorCode::ReadError, "samples cut short"};
        int16_t* target = out.samples + done;
        if (f.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            for (size_t i = 0; i < count; ++i) target[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
        } else {
            for (size_t i = 0; i < count; ++i) {
                // Built from single bytes, low one first, so the host's byte order does not
                // matter: 0x00 0x80 gives 0x8000, which is -32768.
                target[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
            }
        }
        reader.advance(count * bytesPerSample);
        done += count;
    }
    return ok;
}

Failure readWav(ByteReader& reader, Sound& out) {
    uint32_t riff = 0, riffSize = 0, wave = 0;
    if (!reader.readU32(riff) || !reader.readU32(riffSize) || !reader.readU32(wave)) {
        return {ErrorCode::ReadError, "shorter than a RIFF header"};
    }
    if (riff != wav::riffId || wave != wav::waveId) return {ErrorCode::BadFormat, "not a RIFF WAVE file"};
    // Bytes after the RIFF chunk are not the file's; a RIFF size past the end
    // of the data is bounded by the data, and each chunk is checked below.
    int64_t end = reader.length();
    // The RIFF size leaves out its own field and the id before it, hence the 8; 64-bit arithmetic
    // keeps a size near the 32-bit limit from wrapping.
    if (int64_t{riffSize} + 8 < end) end = int64_t{riffSize} + 8;

    WavFormat format;
    bool haveFormat = false;
    while (true) {
        if (end - reader.position() < wav::chunkHeaderSize) return {ErrorCode::BadFormat, "no data chunk"};
        uint32_t id = 0, size = 0;
        if (!reader.readU32(id) || !reader.readU32(size)) return {ErrorCode::ReadError, "chunk header cut short"};
        const int64_t start = reader.position();
        // Checked before the size is used, so a data chunk claiming more than the file holds fails
        // here without an allocation.
        if (int64_t{size} > end - start) return {ErrorCode::ReadError, "chunk runs past the end of the data"};
        if (id == wav::formatId) {
            if (haveFormat) return {ErrorCode::BadFormat, "two fmt chunks"};
            const Failure f = readFormat(reader, size, format);
            if (f.code != ErrorCode::Ok) return f;
            haveFormat = true;
        } else if (id == wav::dataId) {
            if (!haveFormat) return {ErrorCode::BadFormat, "data chunk before the fmt chunk"};
            // A 10-byte chunk of 4-byte frames is refused rather than cut down to 2 frames.
            if (size % format.blockAlign != 0) return {ErrorCode::BadFormat, "data ends inside a frame"};
            const uint32_t frames = size / format.blockAlign;
            const ErrorCode made = makeSound(frames, format.channels, format.rate, out);
            if (made != ErrorCode::Ok) {
                const bool tooLong = made == ErrorCode::LimitExceeded;
                return {made, tooLong ? "longer than the longest sound" : "no memory for the samples"};
            }
            const Failure f = readSamples(reader, format, out);
            // readSamples leaves the allocation in place when it fails, and finish empties out
            // without freeing, so the samples must be released here.
            if (f.code != ErrorCode::Ok) freeSound(out);
            return f;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        const int64_t next = start + size + (size & 1);
        // Seeking from the chunk's start also skips whatever readFormat left unread, such as the
        // last 2 bytes of an 18-byte fmt chunk. A 5-byte chunk starting at 20 leads on to 26.
        if (!reader.seek(next < end ? next : end)) return {ErrorCode::ReadError, "chunk runs past the end of the data"};
    }
}

// Expects out to own nothing when f is a failure, since it only resets the struct.
ErrorCode finish(const Failure& f, Sound& out, const char** reason) {
    if (f.code != ErrorCode::Ok) out = Sound{};
    if (reason != nullptr) *reason = f.code == ErrorCode::Ok ? "" : f.reason;
    // The same text reaches failureReason, as every reader's does.
    clearFailureReason();
    if (f.code != ErrorCode::Ok) failWith(f.code, "WAV: %s", f.reason);
    return f.code;
}

}  // namespace

ErrorCode loadWav(const ByteSource& source, Sound& out, const char** reason) {
    // readWav touches out only at the data chunk, so it is emptied before anything can fail.
    out = Sound{};
    if (!source.readable()) return finish({ErrorCode::CannotOpenFile, "no file"}, out, reason);
    ByteReader reader(source);
    return finish(readWav(reader, out), out, reason);
}

ErrorCode loadWavMemory(const void* data, size_t size, Sound& out, const char** reason) {
    return loadWav(ByteSource::memory(data, size), out, reason);
}

}  // namespace graphics
