// The mixer's cost: one second of 44.1 kHz stereo with 16 voices playing
// (mono and stereo sounds, some at another pitch, some looping), against a
// plain copy of the same 176,400 bytes as the baseline. A second of sound
// costing t seconds is 100 t percent of a core.
#include "graphics/sound/mixer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t rate = 44100;
constexpr uint32_t deviceBuffer = 512;  // frames a fill asks for, as SDL's device does

struct Sounds {
    Sounds() {
        std::mt19937 random(31);
        for (int i = 0; i < 2; ++i) {
            graphics::makeSound(rate * 3, static_cast<uint16_t>(i + 1), rate, sound[i]);
            for (uint32_t k = 0; k < sound[i].frameCount * sound[i].channels; ++k) {
                sound[i].samples[k] = static_cast<int16_t>(random() % 20000 - 10000);
            }
        }
    }
    ~Sounds() {
        for (auto& s : sound) graphics::freeSound(s);
    }
    graphics::Sound sound[2];  // mono, stereo
};

// Voices that never end: half looped, half restarted as they end.
void startVoices(graphics::Mixer& mixer, const Sounds& sounds, int count) {
    for (int v = 0; v < count; ++v) {
        graphics::SoundPlay how;
        how.loop = true;
        how.pan = static_cast<int16_t>(v * 32 - 256);
        how.volume = 100;
        how.pitch = v % 4 == 0 ? graphics::normalPitch : static_cast<uint16_t>(200 + v * 10);
        mixer.playSound(sounds.sound[v % 2], how);
    }
}

void BM_MixOneSecond(benchmark::State& state) {
    const Sounds sounds;
    graphics::Mixer mixer(rate);
    startVoices(mixer, sounds, static_cast<int>(state.range(0)));
    std::vector<int16_t> out(2 * deviceBuffer);
    for (auto _ : state) {
        for (uint32_t done = 0; done < rate; done += deviceBuffer) {
            mixer.render(out.data(), std::min(deviceBuffer, rate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t{rate} * 4);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same bytes, copied in the same pieces.
void BM_CopyOneSecond(benchmark::State& state) {
    std::vector<int16_t> source(2 * rate, 1), out(2 * rate);
    for (auto _ : state) {
        for (uint32_t done = 0; done < rate; done += deviceBuffer) {
            const uint32_t n = std::min(deviceBuffer, rate - done);
            std::memcpy(out.data() + 2 * done, source.data() + 2 * done, 4 * n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{rate} * 4);
}
BENCHMARK(BM_CopyOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
