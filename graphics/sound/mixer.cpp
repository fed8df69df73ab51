// The mixer's program side: the device, voice handles and the command queue.
#include "graphics/sound/mixer.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"

namespace graphics {
namespace {

// A handle's id is the generation shifted up by these bits with the voice's number below:
// generation 3 of voice 5 gives 3 * 16 + 5 = 53.
constexpr uint32_t voiceBits = 4;
static_assert(Mixer::voiceCount <= (1 << voiceBits), "a handle holds the voice's number in its low bits");
static_assert((Mixer::queueLength & (Mixer::queueLength - 1)) == 0, "the queue's positions wrap at a power of two");
constexpr uint32_t generationMask = UINT32_MAX >> voiceBits;

int voiceOf(VoiceHandle voice) { return static_cast<int>(voice.id & ((1u << voiceBits) - 1)); }
uint32_t generationOf(VoiceHandle voice) { return voice.id >> voiceBits; }

bool saidSilent = false;

}  // namespace

Mixer::Mixer(uint32_t rate) : rate_(std::clamp(rate, lowestSoundRate, highestSoundRate)) {
    // Zero matches the zeros in given_, so playSound finds every voice free at first; playSound
    // skips generation 0, so this value matches no valid handle.
    for (auto& ended : ended_) ended.store(0, std::memory_order_relaxed);
}

Mixer::~Mixer() { close(); }

bool Mixer::open(uint32_t wantedRate) {
    if (mode_ == Mode::Device) return true;
    const uint32_t wanted = std::clamp(wantedRate, lowestSoundRate, highestSoundRate);
    // A silent mixer skips the device and fails again; only a manual one tries to open it.
    if (mode_ == Mode::Manual) {
        platform::AudioFormat obtained;
        if (platform::openAudio(wanted, &Mixer::fill, this, obtained)) {
            if (obtained.rate >= lowestSoundRate && obtained.rate <= highestSoundRate) {
                rate_.store(obtained.rate, std::memory_order_relaxed);
                mode_ = Mode::Device;
                return true;
            }
            platform::closeAudio();  // a rate no sound can have
        }
    }
    mode_ = Mode::Silent;
    rate_.store(wanted, std::memory_order_relaxed);
    if (!saidSilent) {
        saidSilent = true;
        std::fputs("no sound device: playing silently\n", stderr);
    }
    return false;
}

void Mixer::close() {
    if (mode_ != Mode::Device) return;
    platform::closeAudio();
    // No renderer runs now: every voice is let go here, and the commands not
    // taken are dropped, so that no later render reads a sound.
    for (int i = 0; i < voiceCount; ++i) {
        voices_[i].active = false;
        voices_[i].samples = nullptr;
        // Ending the generation last given makes old handles stop playing and frees the voice.
        // given_ itself keeps counting, so a handle from before the close does not match the next
        // sound.
        ended_[i].store(given_[i], std::memory_order_relaxed);
    }
    queueTail_.store(queueHead_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    mode_ = Mode::Manual;
}

bool Mixer::send(const Command& command) {
    const uint32_t head = queueHead_.load(std::memory_order_relaxed);
    // Both positions run on without being masked, and unsigned subtraction stays right when they
    // overflow: head 2 and tail 4294967295 leave 3 commands waiting.
    if (head - queueTail_.load(std::memory_order_acquire) >= queueLength) return false;
    queue_[head & (queueLength - 1)] = command;
    // The release comes after the command is written, so a renderer that sees the new head with an
    // acquire load also sees the whole command.
    queueHead_.store(head + 1, std::memory_order_release);
    return true;
}

VoiceHandle Mixer::playSound(const Sound& sound, const SoundPlay& how) {
    if (mode_ == Mode::Silent || sound.frameCount == 0 || sound.samples == nullptr || sound.channels < 1 ||
        sound.channels > 2 || sound.rate < lowestSoundRate || sound.rate > highestSoundRate) {
        return VoiceHandle{};
    }
    int chosen = -1;
    for (int i = 0; i < voiceCount && chosen < 0; ++i) {
        if (stopped_[i] == given_[i] || ended_[i].load(std::memory_order_acquire) == given_[i]) chosen = i;
    }
    // startedAt_ holds start numbers, not times, so the smallest belongs to the oldest voice. Its
    // old handle goes dead once given_ changes below.
    if (chosen < 0) chosen = static_cast<int>(std::min_element(startedAt_, startedAt_ + voiceCount) - startedAt_);
    uint32_t generation = (given_[chosen] + 1) & generationMask;
    // Generations wrap after 28 bits. Zero is passed over because generation 0 of voice 0 would
    // make id 0, which means no voice.
    if (generation == 0) generation = 1;
    Command command;
    command.kind = CommandKind::Play;
    command.voice = static_cast<uint8_t>(chosen);
    command.generation = generation;
    command.samples = sound.samples;
    command.frameCount = sound.frameCount;
    command.channels = sound.channels;
    command.soundRate = sound.rate;
    command.how = how;
    // The books change only after the command is queued: with a full queue the chosen voice keeps
    // its generation, and a sound still playing there keeps a working handle.
    if (!send(command)) return VoiceHandle{};
    given_[chosen] = generation;
    startedAt_[chosen] = ++starts_;
    return VoiceHandle{(generation << voiceBits) | static_cast<uint32_t>(chosen)};
}

bool Mixer::change(VoiceHandle voice, CommandKind kind, const SoundPlay& how) {
    if (!isPlaying(voice)) return false;
    Command command;
    command.kind = kind;
    command.voice = static_cast<uint8_t>(voiceOf(voice));
    // The voice may end between the check above and the moment the command is taken, so the
    // command names the generation as well as the voice.
    command.generation = generationOf(voice);
    command.how = how;
    return send(command);
}

// The voice is free for the next sound at once: its Play command comes after the Stop.
void Mixer::stopSound(VoiceHandle voice) {
    // Recorded only when the Stop was queued. If the queue is full the voice still counts as
    // playing, and stopSound can be called again.
    if (change(voice, CommandKind::Stop, SoundPlay{})) stopped_[voiceOf(voice)] = generationOf(voice);
}

void Mixer::setVolume(VoiceHandle voice, uint16_t volume) {
    // Only the field that the command's kind names is filled in; the others travel at their
    // defaults. setPan and setPitch work the same way.
    SoundPlay how;
    how.volume = volume;
    change(voice, CommandKind::Volume, how);
}

void Mixer::setPan(VoiceHandle voice, int16_t pan) {
    SoundPlay how;
    how.pan = pan;
    change(voice, CommandKind::Pan, how);
}

void Mixer::setPitch(VoiceHandle voice, uint16_t pitch) {
    SoundPlay how;
    how.pitch = pitch;
    change(voice, CommandKind::Pitch, how);
}

// This goes through an atomic instead of the queue, so a full queue cannot refuse it. A value of
// 300 is stored as 256.
void Mixer::setMasterVolume(uint16_t volume) { master_.store(std::min(volume, fullVolume), std::memory_order_relaxed); }

bool Mixer::isPlaying(VoiceHandle voice) const {
    if (!voice.valid() || mode_ == Mode::Silent) return false;
    const int index = voiceOf(voice);
    const uint32_t generation = generationOf(voice);
    // True as soon as playSound returns, even before the renderer has taken the Play command, and
    // false right after a queued stop. The first test rejects handles whose voice has gone to a
    // later sound.
    return given_[index] == generation && stopped_[index] != generation &&
           ended_[index].load(std::memory_order_acquire) != generation;
}

void Mixer::fill(void* context, int16_t* frames, uint32_t frameCount) {
    // The context is the mixer that open passed to openAudio.
    static_cast<Mixer*>(context)->render(frames, frameCount);
}

}  // namespace graphics
