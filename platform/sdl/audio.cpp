// Sound output through SDL's audio: one device of interleaved stereo 16-bit
// frames, whose callback thread calls the program's fill.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "platform/sdl/sdl_state.h"

namespace platform {
namespace {

// Without a sound card the system's sound library prints a page of its own
// errors while SDL looks for a device; the mixer says in one line that there
// is none, so standard error is closed to them while the device is sought.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

struct Feed {
    AudioFill fill = nullptr;
    void* context = nullptr;
};
Feed feed;

void callback(void* userdata, Uint8* stream, int length) {
    const Feed& f = *static_cast<const Feed*>(userdata);
    f.fill(f.context, reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

}  // namespace

bool openAudio(uint32_t wantedRate, AudioFill fill, void* context, AudioFormat& obtained) {
    obtained = AudioFormat{};
    auto& s = sdl::sdlState();
    if (s.audio != 0 || fill == nullptr) return false;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    feed = Feed{fill, context};
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(wantedRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;  // about 12 ms at 44.1 kHz: a shot is heard with its flash
    wanted.callback = callback;
    wanted.userdata = &feed;
    SDL_AudioSpec got{};
    s.audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (s.audio == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    obtained.rate = static_cast<uint32_t>(got.freq);
    obtained.bufferFrames = got.samples;
    SDL_PauseAudioDevice(s.audio, 0);
    return true;
}

void closeAudio() {
    auto& s = sdl::sdlState();
    if (s.audio == 0) return;
    // Closing waits for a running callback, and none comes after it.
    SDL_CloseAudioDevice(s.audio);
    s.audio = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (!s.videoUp) SDL_Quit();
}

}  // namespace platform
