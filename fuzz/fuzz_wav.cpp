// Fuzz target for the WAV reader, from memory: any bytes load or fail cleanly
// with nothing left allocated; what loads is written and read back the same,
// resampled, and played through the mixer by hand.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/sound/mixer.h"
#include "graphics/sound/resample.h"
#include "graphics/sound/wav_file.h"

namespace {

// Sounds up to this many frames go through every step below.
constexpr uint32_t largestChecked = 1 << 16;

void roundTrip(const graphics::Sound& sound) {
    char* written = nullptr;
    size_t writtenSize = 0;
#ifdef _WIN32
    // Windows has no memory streams: the bytes go through a temporary file.
    std::FILE* out = std::tmpfile();
    if (out == nullptr) return;
    if (graphics::writeWav(out, sound) != graphics::ErrorCode::Ok) std::abort();
    if (std::fflush(out) != 0 || std::fseek(out, 0, SEEK_END) != 0) std::abort();
    writtenSize = static_cast<size_t>(std::ftell(out));
    std::rewind(out);
    written = static_cast<char*>(std::malloc(writtenSize > 0 ? writtenSize : 1));
    if (written == nullptr || std::fread(written, 1, writtenSize, out) != writtenSize) std::abort();
    std::fclose(out);
#else
    std::FILE* out = open_memstream(&written, &writtenSize);
    if (out == nullptr) return;
    if (graphics::writeWav(out, sound) != graphics::ErrorCode::Ok) std::abort();
    std::fclose(out);
#endif
    graphics::Sound again;
    if (graphics::loadWavMemory(written, writtenSize, again) != graphics::ErrorCode::Ok ||
        again.frameCount != sound.frameCount || again.channels != sound.channels || again.rate != sound.rate ||
        (sound.frameCount > 0 &&
         std::memcmp(again.samples, sound.samples, sizeof(int16_t) * sound.frameCount * sound.channels) != 0)) {
        std::abort();
    }
    graphics::freeSound(again);
    std::free(written);
}

void play(const graphics::Sound& sound) {
    graphics::Sound resampled;
    if (graphics::resampleSound(sound, graphics::Mixer::defaultRate, resampled) != graphics::ErrorCode::Ok) return;
    graphics::Mixer mixer;
    graphics::SoundPlay looped;
    looped.loop = true;
    looped.pitch = 300;
    mixer.playSound(resampled);
    mixer.playSound(sound, looped);
    int16_t frames[2 * 1024];
    for (int i = 0; i < 4; ++i) mixer.render(frames, 1024);
    graphics::freeSound(resampled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::Sound sound;
    const char* reason = nullptr;
    if (graphics::loadWavMemory(data, size, sound, &reason) != graphics::ErrorCode::Ok) {
        if (sound.samples != nullptr || sound.frameCount != 0 || reason == nullptr) std::abort();
        return 0;
    }
    if (sound.frameCount <= largestChecked) {
        roundTrip(sound);
        play(sound);
    }
    graphics::freeSound(sound);
    return 0;
}
