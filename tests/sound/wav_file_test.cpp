// The WAV reader and writer: every format and common rate it reads, with the
// values it gives; damaged and unsupported files refused with their code and
// nothing allocated; files written by the writer read back exactly.
#include "graphics/sound/wav_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "wav_bytes.h"

namespace sound_test {
namespace {

using graphics::ErrorCode;
using graphics::Sound;

// Builds WAV files and checks what the reader and writer make of them. Most tests assemble bytes
// in memory with the helpers of wav_bytes.h, pass them to loadWavMemory and compare the result
// through valuesOf, which copies out a sound's interleaved samples, frames times channels of them.
// The refusal tests look at the error code and at the sound being left empty. The last two tests
// use a temporary directory instead, where saveWavFile and loadWavFile have to agree. A sound that
// loads with samples is released with freeSound before its case ends.
std::vector<int16_t> valuesOf(const Sound& s) {
    return std::vector<int16_t>(s.samples, s.samples + s.frameCount * s.channels);
}

// The expected samples of a layout are the same at all nine rates, so loading has to keep the
// file's own rate and must not resample.
TEST(WavReader, ReadsEveryFormatAtEveryCommonRate) {
    // Eight-bit samples are unsigned around 0x80 and come out as (byte - 128) * 256: 0x00 gives
    // -32768, 0xFF gives 127 * 256 = 32512 and 0x90 gives 16 * 256 = 4096. The last case has a
    // single data byte, so chunk() adds a pad byte, which must not turn into a second sample.
    const struct {
        const char* name;
        uint16_t tag, channels, bits;
        uint32_t fmtSize;
        Bytes data;
        std::vector<int16_t> expected;
    } cases[] = {
        {"8-bit mono", 1, 1, 8, 16, {0x00, 0x80, 0xFF, 0x81}, {-32768, 0, 32512, 256}},
        {"8-bit stereo", 1, 2, 8, 16, {0x00, 0xFF, 0x80, 0x7F}, {-32768, 32512, 0, -256}},
        {"16-bit mono", 1, 1, 16, 16, samples16({-32768, 32767, 0, -1, 1234}), {-32768, 32767, 0, -1, 1234}},
        {"16-bit stereo", 1, 2, 16, 16, samples16({1, -2, 300, -400}), {1, -2, 300, -400}},
        {"16-bit stereo, extensible", 0xFFFE, 2, 16, 40, samples16({7, -7, 32767, -32768}), {7, -7, 32767, -32768}},
        {"8-bit mono, format chunk padded to 18", 1, 1, 8, 18, {0x90}, {4096}},
    };
    for (const auto& c : cases) {
        for (uint32_t rate : {8000u, 11025u, 16000u, 22050u, 32000u, 44100u, 48000u, 96000u, 192000u}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
            Format f;
            f.tag = c.tag;
            f.channels = c.channels;
            f.bits = c.bits;
            f.rate = rate;
            f.size = c.fmtSize;
            const Bytes file = wavFile(f, c.data);
            Sound s;
            const char* reason = nullptr;
            ASSERT_EQ(graphics::loadWavMemory(file.data(), file.size(), s, &reason), ErrorCode::Ok) << reason;
            EXPECT_EQ(s.rate, rate);
            EXPECT_EQ(s.channels, c.channels);
            // Samples are interleaved, so four expected values in stereo make two frames.
            EXPECT_EQ(s.frameCount, c.expected.size() / c.channels);
            EXPECT_EQ(valuesOf(s), c.expected);
            graphics::freeSound(s);
        }
    }
}

// Chunks the reader does not know are skipped by their (padded) size; the
// RIFF size bounds the chunks, and bytes after it are not the file's.
TEST(WavReader, SkipsOtherChunksAndReadsWithinTheRiffSize) {
    const Bytes data = samples16({10, 20, 30});
    Format f;
    // LIST holds 3 bytes and one of padding; a reader stepping by 3 would look for the next id one
    // byte early. The claimed RIFF size of 100000 exceeds the 42 bytes really there, and is
    // accepted because the chunks themselves are complete.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"a list chunk of odd size before the format",
         riff({chunk("LIST", {1, 2, 3}), formatChunk(f), chunk("data", data)})},
        {"a chunk between format and data", riff({formatChunk(f), chunk("fact", {3, 0, 0, 0}), chunk("data", data)})},
        {"a chunk after the data", riff({formatChunk(f), chunk("data", data), chunk("junk", {9, 9})})},
        {"bytes after the RIFF chunk",
         [&] {
             // Appending after wavFile leaves the RIFF size as it was. The extra id claims
             // 0xFFFFFFFF bytes, so a reader that went on to it would meet a chunk running far
             // past the end.
             Bytes b = wavFile(f, data);
             b.insert(b.end(), {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF});
             return b;
         }()},
        {"a RIFF size past the end of the data", riff({formatChunk(f), chunk("data", data)}, 100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound s;
        ASSERT_EQ(graphics::loadWavMemory(c.file.data(), c.file.size(), s), ErrorCode::Ok);
        EXPECT_EQ(valuesOf(s), (std::vector<int16_t>{10, 20, 30}));
        graphics::freeSound(s);
    }
}

TEST(WavReader, RefusesDamagedAndUnsupportedFilesWithTheirCode) {
    const Bytes data = samples16({1, 2, 3, 4});
    // The change is made before the bytes are built, so formatChunk derives block size and byte
    // rate from the changed fields. With 24 bits they become 3 and 66150, which leaves the bit
    // depth as the only thing to refuse.
    auto with = [&](auto change) {
        Format f;
        change(f);
        return wavFile(f, data);
    };
    // These are 52 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 8 of
    // samples. Without the last byte, the data chunk claims 8 bytes and 7 are there.
    const Bytes good = wavFile(Format{}, data);
    // ReadError stands for bytes that end before a header or a claimed size does, WrongVersion for
    // an encoding, channel count or depth that is not supported, and BadFormat for wrong ids,
    // chunk order, sizes or rates.
    const struct {
        const char* name;
        Bytes file;
        ErrorCode expected;
    } cases[] = {
        {"empty", {}, ErrorCode::ReadError},
        {"shorter than the RIFF header", Bytes(good.begin(), good.begin() + 11), ErrorCode::ReadError},
        {"not RIFF",
         [&] {
             Bytes b = good;
             b[0] = 'X';
             return b;
         }(),
         ErrorCode::BadFormat},
        {"not WAVE",
         [&] {
             Bytes b = good;
             // Byte 8 is the first letter of WAVE, after the four-byte id and the four-byte size.
             b[8] = 'A';
             return b;
         }(),
         ErrorCode::BadFormat},
        {"no chunks", riff({}), ErrorCode::BadFormat},
        {"no data chunk", riff({formatChunk(Format{})}), ErrorCode::BadFormat},
        {"data before the format", riff({chunk("data", data), formatChunk(Format{})}), ErrorCode::BadFormat},
        {"two format chunks", riff({formatChunk(Format{}), formatChunk(Format{}), chunk("data", data)}),
         ErrorCode::BadFormat},
        {"format chunk of 14 bytes", with([](Format& f) { f.size = 14; }), ErrorCode::BadFormat},
        {"format chunk past the end", riff({chunk("fmt ", {1, 0, 1, 0}, 16)}), ErrorCode::ReadError},
        {"data past the end", riff({formatChunk(Format{}), chunk("data", data, 9)}), ErrorCode::ReadError},
        {"data cut short", Bytes(good.begin(), good.end() - 1), ErrorCode::ReadError},
        {"data ending inside a frame", riff({formatChunk(Format{}), chunk("data", {1, 2, 3})}), ErrorCode::BadFormat},
        {"floating point", with([](Format& f) {
             f.tag = 3;
             f.bits = 32;
         }),
         ErrorCode::WrongVersion},
        {"compressed", with([](Format& f) { f.tag = 2; }), ErrorCode::WrongVersion},
        {"no channel", with([](Format& f) { f.channels = 0; }), ErrorCode::WrongVersion},
        {"three channels", with([](Format& f) { f.channels = 3; }), ErrorCode::WrongVersion},
        {"24 bits", with([](Format& f) { f.bits = 24; }), ErrorCode::WrongVersion},
        {"12 bits", with([](Format& f) { f.bits = 12; }), ErrorCode::WrongVersion},
        {"rate 999", with([](Format& f) { f.rate = 999; }), ErrorCode::BadFormat},
        {"rate 192001", with([](Format& f) { f.rate = 192001; }), ErrorCode::BadFormat},
        {"rate 0", with([](Format& f) { f.rate = 0; }), ErrorCode::BadFormat},
        {"block size wrong", with([](Format& f) { f.blockAlign = 4; }), ErrorCode::BadFormat},
        {"block size 0", with([](Format& f) { f.blockAlign = 0; }), ErrorCode::BadFormat},
        {"byte rate wrong", with([](Format& f) { f.byteRate = 1; }), ErrorCode::BadFormat},
        {"extensible but not PCM",
         [&] {
             Format f;
             f.tag = 0xFFFE;
             f.size = 40;
             Bytes fmt = formatChunk(f);
             // The 8 skips the chunk's id and size; the 24 skips 16 bytes of basic fields, then 2
             // of extension size, 2 of valid bits and 4 of channel mask.
             fmt[8 + 24] = 3;  // the sub-format's tag: floating point
             return riff({fmt, chunk("data", data)});
         }(),
         ErrorCode::WrongVersion},
        {"extensible chunk too short", with([](Format& f) {
             // Below 40 bytes formatChunk writes no extension, only zeros, and at 24 the chunk
             // ends just where the sub-format would begin.
             f.tag = 0xFFFE;
             f.size = 24;
         }),
         ErrorCode::BadFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound s;
        s.frameCount = 99;  // the reader needs no preparation and leaves nothing
        const char* reason = nullptr;
        EXPECT_EQ(graphics::loadWavMemory(c.file.data(), c.file.size(), s, &reason), c.expected);
        // A refusal leaves no samples behind, so this loop has nothing to free.
        EXPECT_EQ(s.samples, nullptr);
        EXPECT_EQ(s.frameCount, 0u);
        ASSERT_NE(reason, nullptr);
        EXPECT_STRNE(reason, "");
    }
}

// Sizes are checked before anything is allocated: a data chunk of almost
// 4 GiB claimed in a small file is refused at once.
TEST(WavReader, TrustsNoSizeTheDataDoesNotHold) {
    Format f;
    f.channels = 2;
    // The claimed size is a multiple of the 4-byte frame, so it cannot be refused as a broken
    // frame. The samples start at offset 44, and 44 + 0xFFFFFFFC wraps to 40 in 32 bits, which
    // would seem to lie inside this 48-byte file.
    const Bytes file = riff({formatChunk(f), chunk("data", samples16({1, 2}), 0xFFFFFFFC)}, 0xFFFFFFF0);
    Sound s;
    EXPECT_EQ(graphics::loadWavMemory(file.data(), file.size(), s), ErrorCode::ReadError);
    EXPECT_EQ(s.samples, nullptr);
}

TEST(WavReader, AnEmptyDataChunkIsASilentSound) {
    // The data chunk is present with size 0, unlike the refused file that has none.
    const Bytes file = wavFile(Format{}, {});
    Sound s;
    ASSERT_EQ(graphics::loadWavMemory(file.data(), file.size(), s), ErrorCode::Ok);
    EXPECT_EQ(s.frameCount, 0u);
    EXPECT_EQ(s.samples, nullptr);
}

TEST(WavFile, WrittenFilesReadBackExactly) {
    testing_support::TempDir dir;
    for (uint16_t channels : {1, 2}) {
        for (uint32_t frames : {0u, 1u, 1000u, 5003u}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
            Sound s;
            ASSERT_EQ(graphics::makeSound(frames, channels, 11025, s), ErrorCode::Ok);
            // The product wraps and the cast keeps its low 16 bits: -30000, -22081 and so on. As
            // 7919 is odd, no value repeats within 65536 samples, so a shifted or swapped sample
            // shows.
            for (uint32_t i = 0; i < frames * channels; ++i) s.samples[i] = static_cast<int16_t>(i * 7919 - 30000);
            // The name is reused, so stereo with 0 frames overwrites the 5003-frame mono file and
            // must shrink it to 44 bytes.
            const std::string name = dir.file("out.wav");
            ASSERT_EQ(graphics::saveWavFile(name.c_str(), s), ErrorCode::Ok);
            const std::vector<uint8_t> bytes = testing_support::readFile(name);
            EXPECT_EQ(bytes.size(), 44u + frames * channels * 2);
            Sound back;
            ASSERT_EQ(graphics::loadWavFile(name.c_str(), back), ErrorCode::Ok);
            EXPECT_EQ(back.rate, 11025u);
            EXPECT_EQ(back.channels, channels);
            EXPECT_EQ(valuesOf(back), valuesOf(s));
            graphics::freeSound(back);
            graphics::freeSound(s);
        }
    }
}

TEST(WavFile, RefusesWhatItCannotReadOrWrite) {
    testing_support::TempDir dir;
    Sound s;
    EXPECT_EQ(graphics::loadWavFile(dir.file("missing.wav").c_str(), s), ErrorCode::CannotOpenFile);
    EXPECT_EQ(s.samples, nullptr);

    // Six values are enough for two frames of three channels, so that case is refused for its
    // channel count alone.
    int16_t values[6] = {};
    const struct {
        const char* name;
        Sound sound;
    } refused[] = {
        {"three channels", Sound{values, 2, 3, 22050}},
        {"no channel", Sound{values, 2, 0, 22050}},
        {"rate 500", Sound{values, 2, 1, 500}},
        {"frames without samples", Sound{nullptr, 2, 1, 22050}},
    };
    const std::string name = dir.file("refused.wav");
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphics::saveWavFile(name.c_str(), c.sound), ErrorCode::BadFormat);
        EXPECT_FALSE(std::filesystem::exists(name)) << "no file is left";
    }
    // The sound itself is valid here, so the code can only come from the path.
    EXPECT_EQ(graphics::saveWavFile((dir.file("no-folder") + "/x.wav").c_str(), Sound{values, 2, 1, 22050}),
              ErrorCode::CannotOpenFile);
}

}  // namespace
}  // namespace sound_test
