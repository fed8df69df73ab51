// The mixer's renderer, which runs on the device's thread: it takes the
// queued commands, sums every active voice into 32-bit frames and clips the
// sum to 16 bits. It owns the voices; it never waits or allocates.
#include <algorithm>
#include <cstring>

#include "graphics/sound/mixer.h"

namespace graphics {
namespace {

// Turns queued play, stop and change commands into finished output frames. render applies the
// waiting commands first, so a change takes effect at the start of a call and holds throughout it.
// apply works out a voice's step and gains once per command, which leaves mixVoice with plain
// integer arithmetic: it walks the samples at a 16.16 fixed-point position and adds to sum_. A
// voice that is stopped or runs out goes through end, which reports its generation in ended_.
constexpr uint32_t fractionBits = 16;

uint32_t stepOf(uint16_t pitch, uint32_t soundRate, uint32_t rate) {
    const uint64_t p = std::clamp<uint16_t>(pitch, 1, highestPitch);
    // Pitch 256 is the sound's own speed: 256 << 8 is 65536, so a 22050 Hz sound mixed at 44100 Hz
    // steps 32768, half a source frame per output frame.
    return static_cast<uint32_t>((p << (fractionBits - 8)) * soundRate / rate);
}

// a + (b - a) * fraction / 65536, truncated toward zero.
int32_t between(int32_t a, int32_t b, uint32_t fraction) {
    return a + static_cast<int32_t>(static_cast<int64_t>(b - a) * fraction / 65536);
}

}  // namespace

// Panning lowers the far side and leaves the near one alone: volume 128 with pan 64 gives 128 *
// 192 / 256 = 96 left and 128 right.
void Mixer::setGains(Voice& voice) const {
    const int32_t volume = std::min(voice.how.volume, fullVolume);
    const int32_t pan = std::clamp<int32_t>(voice.how.pan, panLeft, panRight);
    voice.gainLeft = volume * (pan <= 0 ? 256 : 256 - pan) / 256;
    voice.gainRight = volume * (pan >= 0 ? 256 : 256 + pan) / 256;
}

void Mixer::end(Voice& voice, int index) {
    voice.active = false;
    voice.samples = nullptr;
    // The generation, unlike a plain flag, tells which sound ended, since the voice is reused for
    // later ones.
    ended_[index].store(voice.generation, std::memory_order_release);
}

void Mixer::apply(const Command& command) {
    Voice& voice = voices_[command.voice];
    if (command.kind == CommandKind::Play) {
        voice.samples = command.samples;
        voice.frameCount = command.frameCount;
        voice.channels = command.channels;
        voice.soundRate = command.soundRate;
        voice.generation = command.generation;
        voice.position = 0;
        voice.how = command.how;
        voice.step = stepOf(voice.how.pitch, voice.soundRate, rate_.load(std::memory_order_relaxed));
        voice.active = true;
        setGains(voice);
        return;
    }
    // A command that arrives after its sound has ended or been replaced carries an old generation
    // and is dropped, so it cannot change the successor.
    if (!voice.active || voice.generation != command.generation) return;
    switch (command.kind) {
        case CommandKind::Stop: end(voice, command.voice); break;
        case CommandKind::Volume:
            voice.how.volume = command.how.volume;
            setGains(voice);
            break;
        case CommandKind::Pan:
            voice.how.pan = command.how.pan;
            setGains(voice);
            break;
        case CommandKind::Pitch:
            voice.how.pitch = command.how.pitch;
            voice.step = stepOf(voice.how.pitch, voice.soundRate, rate_.load(std::memory_order_relaxed));
            break;
        case CommandKind::Play: break;
    }
}

// Adds frameCount frames of the voice into sum. A voice played once ends
// after its last frame; a looped one goes on from its first, the frame after
// the last being the first, so the seam is as smooth as the sound.
void Mixer::mixVoice(Voice& voice, int index, int32_t* sum, uint32_t frameCount) {
    const uint64_t length = static_cast<uint64_t>(voice.frameCount) << fractionBits;
    const uint32_t last = voice.frameCount - 1;
    const int16_t* const samples = voice.samples;
    const int32_t gainLeft = voice.gainLeft, gainRight = voice.gainRight;
    for (uint32_t f = 0; f < frameCount; ++f) {
        if (voice.position >= length) {
            if (!voice.how.loop) {
                end(voice, index);
                return;
            }
            // The remainder keeps the fraction and copes with a step longer than the sound: with 4
            // frames, position 4.5 (294912) becomes 0.5 (32768).
            voice.position %= length;
        }
        const auto i = static_cast<uint32_t>(voice.position >> fractionBits);
        const auto fraction = static_cast<uint32_t>(voice.position & 0xFFFF);
        const uint32_t j = i < last ? i + 1 : (voice.how.loop ? 0 : i);
        int32_t left, right;
        if (voice.channels == 1) {
            left = right = fraction == 0 ? samples[i] : between(samples[i], samples[j], fraction);
        } else if (fraction == 0) {
            left = samples[2 * i];
            right = samples[2 * i + 1];
        } else {
            left = between(samples[2 * i], samples[2 * j], fraction);
            right = between(samples[2 * i + 1], samples[2 * j + 1], fraction);
        }
        sum[2 * f] += left * gainLeft / 256;
        sum[2 * f + 1] += right * gainRight / 256;
        voice.position += voice.step;
    }
}

void Mixer::render(int16_t* frames, uint32_t frameCount) {
    const uint32_t head = queueHead_.load(std::memory_order_acquire);
    uint32_t tail = queueTail_.load(std::memory_order_relaxed);
    // The counters run on freely and are masked only for indexing, so queueLength must be a power
    // of two; the != test still holds after they wrap.
    for (; tail != head; ++tail) apply(queue_[tail & (queueLength - 1)]);
    queueTail_.store(tail, std::memory_order_release);

    const int32_t master = master_.load(std::memory_order_relaxed);
    while (frameCount > 0) {
        const uint32_t n = std::min(frameCount, blockFrames);
        std::memset(sum_, 0, sizeof(int32_t) * 2 * n);
        for (int v = 0; v < voiceCount; ++v) {
            if (voices_[v].active) mixVoice(voices_[v], v, sum_, n);
        }
        for (uint32_t k = 0; k < 2 * n; ++k) {
            // Clipping waits until all voices are summed: 30000 + 20000 - 30000 gives 20000, where
            // clipping after each voice would give 2767.
            frames[k] = static_cast<int16_t>(std::clamp(sum_[k] * master / 256, -32768, 32767));
        }
        frames += 2 * n;
        frameCount -= n;
    }
}

}  // namespace graphics
