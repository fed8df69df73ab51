// Sound output through SDL's audio: one device of interleaved stereo 16-bit
// frames, whose callback thread calls the program's fill.
#include "platform/sdl/sdl_state.h"

namespace platform {
namespace {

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
    if (s.audio != 0 || fill == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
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
