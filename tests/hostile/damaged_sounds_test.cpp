// Damaged sounds: every WAV seed cut short at every offset and with single
// bytes changed throughout loads from memory or fails with a clean code and
// nothing left allocated; a sound in memory is the sound of its file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/sound/wav_file.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using Bytes = std::vector<uint8_t>;

std::vector<std::filesystem::path> wavSeeds() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PALETTE8_FUZZ_REGRESSIONS_DIR) / "wav")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void loadOnce(const Bytes& bytes, const std::string& what) {
    graphics::Sound sound;
    const char* reason = nullptr;
    if (graphics::loadWavMemory(bytes.data(), bytes.size(), sound, &reason) != ErrorCode::Ok) {
        ASSERT_EQ(sound.samples, nullptr) << what;
        ASSERT_EQ(sound.frameCount, 0u) << what;
        ASSERT_NE(reason, nullptr) << what;
        return;
    }
    ASSERT_TRUE(sound.channels == 1 || sound.channels == 2) << what;
    ASSERT_GE(sound.rate, graphics::lowestSoundRate) << what;
    // Every sample of a loaded sound is defined: reading them all is clean under the sanitizers.
    volatile int32_t sum = 0;
    for (uint32_t i = 0; i < sound.frameCount * sound.channels; ++i) sum = sum + sound.samples[i];
    graphics::freeSound(sound);
}

TEST(DamagedSounds, EveryCutAndChangedByteLoadsOrFailsCleanly) {
    const auto seeds = wavSeeds();
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& seed : seeds) {
        const Bytes bytes = testing_support::readFile(seed.string());
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // In a buffer of its own size, so that a read past its end is caught.
            const Bytes shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            loadOnce(shorter, seed.filename().string() + " cut at " + std::to_string(cut));
            if (HasFatalFailure()) return;
        }
        Bytes changed = bytes;
        for (size_t at = 0; at < std::min<size_t>(bytes.size(), 96); ++at) {
            for (uint8_t flip : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
                changed[at] = static_cast<uint8_t>(bytes[at] ^ flip);
                loadOnce(changed,
                         seed.filename().string() + " byte " + std::to_string(at) + " xor " + std::to_string(flip));
                changed[at] = bytes[at];
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST(DamagedSounds, ASoundInMemoryIsTheSoundOfItsFile) {
    for (const auto& seed : wavSeeds()) {
        SCOPED_TRACE(seed.string());
        const Bytes bytes = testing_support::readFile(seed.string());
        graphics::Sound fromFile, fromMemory;
        ASSERT_EQ(graphics::loadWavFile(seed.string().c_str(), fromFile), ErrorCode::Ok);
        ASSERT_EQ(graphics::loadWavMemory(bytes.data(), bytes.size(), fromMemory), ErrorCode::Ok);
        EXPECT_EQ(fromMemory.rate, fromFile.rate);
        EXPECT_EQ(fromMemory.channels, fromFile.channels);
        ASSERT_EQ(fromMemory.frameCount, fromFile.frameCount);
        EXPECT_TRUE(std::equal(fromFile.samples, fromFile.samples + fromFile.frameCount * fromFile.channels,
                               fromMemory.samples));
        EXPECT_GT(fromFile.frameCount, 0u);
        graphics::freeSound(fromFile);
        graphics::freeSound(fromMemory);
    }
}

}  // namespace
}  // namespace palette8_test
