// The recipes of the programs' sounds.
#include "tools/sndgen/game_sounds.h"

#include <cmath>

#include "graphics/sound/wav_file.h"
#include "tools/sndgen/synth.h"

namespace sndgen {
namespace {

using graphics::ErrorCode;
using graphics::Sound;

// A sine whose frequency moves from `from` to `to` (Hz) over the wave,
// exponentially, so that each octave takes as long.
class Sweep {
public:
    // The end is kept as a ratio, so from must not be zero.
    Sweep(float from, float to, float seconds) : from_(from), ratio_(to / from), seconds_(seconds) {}
    // Stateful: call it once a frame, in order, because each call advances the phase by one frame
    // and t only picks the frequency. Past seconds_ the end frequency holds. For 170 to 55 Hz over
    // 0.12 s, t = 0.06 gives 170 * sqrt(55 / 170), about 97 Hz.
    float operator()(float t) {
        phase_ += twoPi * from_ * std::pow(ratio_, std::min(t / seconds_, 1.0f)) / soundRate;
        return std::sin(phase_);
    }

private:
    float from_, ratio_, seconds_;
    // The running angle; summing steps keeps the wave unbroken while the frequency moves.
    float phase_ = 0;
};

// A note with a few odd harmonics, brighter than a sine.
float reedy(float phase) { return std::sin(phase) + 0.33f * std::sin(3 * phase) + 0.2f * std::sin(5 * phase); }

}  // namespace

ErrorCode gunShot(Sound& out) {
    Wave wave(framesOf(0.3f));
    // A fixed seed makes the noise, and so the file, repeat on every run.
    Noise noise(1);
    LowPass body(0.3f);
    Sweep thump(170.0f, 55.0f, 0.12f);
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i), n = noise.next();
        // The weights set only the balance between the layers, since toSound rescales the sum to
        // its peak.
        wave[i] = n * strike(t, 0.0005f, 0.012f) + 1.4f * body(n) * strike(t, 0.001f, 0.05f) +
                  0.8f * thump(t) * strike(t, 0.002f, 0.06f);
    }
    return toSound(wave, 0.9f, out);
}

ErrorCode nearBlast(Sound& out) {
    Wave wave(framesOf(1.4f));
    Noise noise(2);
    // low1 and low2 run in series for a steeper cut; each needs its own object because a filter
    // remembers its last output.
    LowPass low1(0.08f), low2(0.08f), crackle(0.5f);
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i), n = noise.next();
        // The large factor makes up for the level lost in two low-passes. The 45 Hz tone is
        // steady, so it can come straight from t without a running phase.
        wave[i] = 4.0f * low2(low1(n)) * strike(t, 0.004f, 0.35f) + 0.6f * crackle(n) * strike(t, 0.001f, 0.03f) +
                  0.5f * std::sin(twoPi * 45.0f * t) * strike(t, 0.01f, 0.4f);
    }
    return toSound(wave, 0.95f, out);
}

ErrorCode farBlast(Sound& out) {
    Wave wave(framesOf(1.6f));
    Noise noise(3);
    LowPass low1(0.03f), low2(0.03f), low3(0.05f);
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i);
        // The 0.04 s attack, ten times nearBlast's, takes the edge off the start.
        wave[i] = low3(low2(low1(noise.next()))) * strike(t, 0.04f, 0.5f);
    }
    return toSound(wave, 0.5f, out);
}

ErrorCode rotor(Sound& out) {
    constexpr uint32_t beats = 10;
    const uint32_t beat = soundRate / beats;  // 2205 frames: the loop is exactly one second
    Wave wave(beat * beats);
    Noise noise(4);
    LowPass high(0.25f), low(0.03f);
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i), sinceBeat = timeOf(i % beat), n = noise.next();
        // Subtracting the lower low-pass from the higher leaves a band of noise. The envelope
        // restarts each beat and has fallen to exp(-6), about 0.0025, when the next one begins.
        const float whop = (high(n) - low(n)) * strike(sinceBeat, 0.004f, 0.016f);
        // 55 and 880 Hz fit one second whole, so the hum runs on across the seam.
        wave[i] = 2.5f * whop + 0.25f * std::sin(twoPi * 55.0f * t) + 0.04f * std::sin(twoPi * 880.0f * t);
    }
    return toSound(wave, 0.8f, out);
}

ErrorCode lifeLost(Sound& out) {
    Wave wave(framesOf(0.7f));
    Sweep first(660.0f, 330.0f, 0.3f), second(440.0f, 220.0f, 0.4f);
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i);
        // Each sweep is called only during its own tone, so second starts at its full 440 Hz when
        // t reaches 0.3.
        const float a = t < 0.3f ? first(t) * strike(t, 0.003f, 0.25f) : 0.0f;
        const float b = t >= 0.3f ? second(t - 0.3f) * strike(t - 0.3f, 0.003f, 0.25f) : 0.0f;
        wave[i] = a + b;
    }
    return toSound(wave, 0.6f, out);
}

ErrorCode extraLife(Sound& out) {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    constexpr float noteLength = 0.11f;
    Wave wave(framesOf(4 * noteLength + 0.2f));
    // Carried across the notes, so a change of pitch does not make the wave jump.
    float phase = 0;
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i);
        // The cap lets the last note ring through the extra 0.2 s: at t = 0.5 the quotient is 4, k
        // stays 3 and since is 0.17.
        const int k = std::min(3, static_cast<int>(t / noteLength));
        const float since = t - k * noteLength;
        // Each note slides up a little into its pitch.
        phase += twoPi * notes[k] * (1.0f - 0.03f * std::exp(-since / 0.01f)) / soundRate;
        wave[i] = reedy(phase) * strike(since, 0.002f, k == 3 ? 0.15f : 0.06f);
    }
    return toSound(wave, 0.6f, out);
}

ErrorCode gameOver(Sound& out) {
    Wave wave(framesOf(2.0f));
    Noise noise(5);
    LowPass rumble(0.02f);
    float phase = 0;
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i);
        // Three octaves down in two seconds, about 184 Hz halfway, with a 3% wobble six times a
        // second.
        const float hz = 520.0f * std::pow(65.0f / 520.0f, t / 2.0f) * (1.0f + 0.03f * std::sin(twoPi * 6.0f * t));
        phase += twoPi * hz / soundRate;
        wave[i] = reedy(phase) * strike(t, 0.003f, 1.2f) + 3.0f * rumble(noise.next()) * strike(t, 0.05f, 0.8f);
    }
    return toSound(wave, 0.7f, out);
}

ErrorCode cubeHum(Sound& out) {
    Wave wave(framesOf(2.0f));
    for (uint32_t i = 0; i < wave.size(); ++i) {
        const float t = timeOf(i);
        // 110, 165 and 220 Hz and a 0.5 Hz swell all fit two seconds whole.
        const float swell = 0.8f + 0.2f * std::sin(twoPi * 0.5f * t);
        // No attack or decay here, as a fade would be heard at the loop's seam. The 0.7 offset
        // shifts a whole number of cycles and leaves the seam intact.
        wave[i] = swell * (std::sin(twoPi * 110.0f * t) + 0.5f * std::sin(twoPi * 165.0f * t) +
                           0.3f * std::sin(twoPi * 220.0f * t + 0.7f));
    }
    return toSound(wave, 0.5f, out);
}

ErrorCode writeSounds(const std::string& folder, std::string& failedFile) {
    const struct {
        const char* name;
        ErrorCode (*make)(Sound&);
    } files[] = {{"skyfire.wav", gunShot},  {"skyblast.wav", nearBlast}, {"skyfar.wav", farBlast},
                 {"skyrotor.wav", rotor},   {"skylost.wav", lifeLost},   {"skylife.wav", extraLife},
                 {"skyover.wav", gameOver}, {"cubehum.wav", cubeHum}};
    for (const auto& file : files) {
        Sound sound;
        ErrorCode result = file.make(sound);
        // Saved only if the recipe succeeded; the sound is then freed on both paths before the
        // result is checked.
        if (result == ErrorCode::Ok) result = graphics::saveWavFile((folder + "/" + file.name).c_str(), sound);
        graphics::freeSound(sound);
        if (result != ErrorCode::Ok) {
            // The bare name, since the caller puts the folder before it. Files written earlier
            // stay in place.
            failedFile = file.name;
            return result;
        }
    }
    return ErrorCode::Ok;
}

}  // namespace sndgen
