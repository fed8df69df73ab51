// The mixer: a fixed set of voices, each playing a sound once or looped with
// its own volume, pan and pitch, summed in 32 bits and clipped to the 16-bit
// stereo stream of the platform's sound device.
//
// The program's thread starts and changes voices; the device's thread renders.
// They share only a queue of commands and one ending count per voice, both
// lock-free: rendering never waits, allocates or calls the platform.
#pragma once

#include <atomic>
#include <cstdint>

#include "graphics/sound/sound_sample.h"

namespace graphics {

// A voice started by playSound, to stop or change it; the default one is no
// voice. A handle outlives its voice harmlessly: once the voice has ended or
// been given to another sound, calls with the old handle do nothing.
struct VoiceHandle {
    uint32_t id = 0;
    bool valid() const { return id != 0; }
};

// Gains are 8-bit fractions: 256 is the sound as it is, 0 silence.
inline constexpr uint16_t fullVolume = 256;
// Pan runs from panLeft (left only) through 0 (both sides at full volume)
// to panRight: the far side loses 1/256 of its volume a step.
inline constexpr int16_t panLeft = -256;
inline constexpr int16_t panRight = 256;
// Pitch in 1/256 of the sound's own speed: 512 plays an octave higher, twice as fast.
inline constexpr uint16_t normalPitch = 256;
inline constexpr uint16_t highestPitch = 16 * 256;

// How playSound starts a voice.
struct SoundPlay {
    uint16_t volume = fullVolume;  // up to fullVolume
    int16_t pan = 0;               // panLeft to panRight
    uint16_t pitch = normalPitch;  // 1 to highestPitch
    bool loop = false;             // from the end straight back to the first frame
};

class Mixer {
public:
    static constexpr int voiceCount = 16;
    static constexpr uint32_t defaultRate = 44100;
    // Commands the program may give between two renders; more are refused.
    static constexpr uint32_t queueLength = 256;
    // The frames one render works on at a time.
    static constexpr uint32_t blockFrames = 512;

    // A mixer that nothing renders yet: render is called by hand (tests,
    // benchmarks) until open gives it to the sound device.
    explicit Mixer(uint32_t rate = defaultRate);
    // Closes the device first.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the platform's sound device at about wantedRate and lets it
    // render; rate() then says the rate the device took, the one sounds are
    // to be loaded at. Without a device the mixer stays silent for good:
    // every voice call does nothing, "no sound device: playing silently" goes
    // to standard error once in the process, and open answers false.
    bool open(uint32_t wantedRate = defaultRate);
    // Stops the device's calls (none runs once it returns) and lets every
    // voice go: from then on no voice reads its sound, so sounds may be
    // freed. The mixer is then as a new one, to render by hand or open again.
    void close();
    bool hasDevice() const { return mode_ == Mode::Device; }
    uint32_t rate() const { return rate_.load(std::memory_order_relaxed); }

    // Starts sound in a free voice (the one started longest ago when none is
    // free) from its next rendered frame. The sound's samples must stay
    // until its voice ends or the mixer is closed; a sound at another rate is
    // played at its own speed. No voice (an invalid handle) for an empty
    // sound, a full queue or a silent mixer.
    VoiceHandle playSound(const Sound& sound, const SoundPlay& how = {});
    // The voice is silent from the next rendered frame.
    void stopSound(VoiceHandle voice);
    void setVolume(VoiceHandle voice, uint16_t volume);
    void setPan(VoiceHandle voice, int16_t pan);
    void setPitch(VoiceHandle voice, uint16_t pitch);
    // Scales the sum of every voice, before clipping; fullVolume at first.
    void setMasterVolume(uint16_t volume);
    // Whether the voice is still sounding: false once it is stopped, or the
    // renderer has let it go (played out or taken over).
    bool isPlaying(VoiceHandle voice) const;

    // The next frameCount stereo frames (left, right) into frames: the
    // device's fill. Takes the commands given since the last render first.
    void render(int16_t* frames, uint32_t frameCount);

private:
    enum class Mode : uint8_t { Manual, Device, Silent };
    enum class CommandKind : uint8_t { Play, Stop, Volume, Pan, Pitch };
    struct Command {
        CommandKind kind = CommandKind::Stop;
        uint8_t voice = 0;
        uint32_t generation = 0;
        const int16_t* samples = nullptr;
        uint32_t frameCount = 0;
        uint16_t channels = 0;
        uint32_t soundRate = 0;
        SoundPlay how;
    };
    // What the renderer keeps of a voice; only the renderer touches it.
    struct Voice {
        const int16_t* samples = nullptr;
        uint32_t frameCount = 0;
        uint16_t channels = 0;
        uint32_t soundRate = 0;
        uint32_t generation = 0;
        uint64_t position = 0;  // in 1/65536 frames
        uint32_t step = 0;      // position gained a frame
        int32_t gainLeft = 0, gainRight = 0;
        SoundPlay how;
        bool active = false;
    };

    bool send(const Command& command);
    bool change(VoiceHandle voice, CommandKind kind, const SoundPlay& how);
    // The renderer's side.
    void apply(const Command& command);
    void setGains(Voice& voice) const;
    void end(Voice& voice, int index);
    void mixVoice(Voice& voice, int index, int32_t* sum, uint32_t frameCount);
    static void fill(void* context, int16_t* frames, uint32_t frameCount);

    Mode mode_ = Mode::Manual;
    // Read by the renderer, which may start before open has set it.
    std::atomic<uint32_t> rate_;
    // The program's side of each voice: the generation it last gave out and
    // when, to find the oldest when none is free.
    uint32_t given_[voiceCount] = {};
    uint64_t startedAt_[voiceCount] = {};
    uint64_t starts_ = 0;
    uint32_t stopped_[voiceCount] = {};  // the generation last stopped
    // The generation each voice last let go, written by the renderer.
    std::atomic<uint32_t> ended_[voiceCount];
    // Single producer (the program), single consumer (the renderer).
    Command queue_[queueLength];
    std::atomic<uint32_t> queueHead_{0};  // next command to write
    std::atomic<uint32_t> queueTail_{0};  // next command to read
    std::atomic<uint16_t> master_{fullVolume};
    Voice voices_[voiceCount];
    int32_t sum_[2 * blockFrames];
};

}  // namespace graphics
