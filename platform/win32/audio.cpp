// Sound output through waveOut: a few buffers in turn, refilled on a thread
// of the backend's own as the device hands each one back.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include <mmsystem.h>

#include "platform/win32/win32_state.h"

namespace platform {
namespace {

// Plays 16-bit stereo PCM produced by a caller's callback. openAudio opens the device, fills and
// queues the buffers once on the calling thread, then starts the feeder, which waits on the event
// and calls feed for each header marked done. closeAudio stops and joins that thread before it
// takes the buffers back and frees them. One device may be open at a time, held in openDevice.
constexpr int bufferCount = 4;

struct AudioDevice {
    HWAVEOUT device = nullptr;
    HANDLE done = nullptr;  // set by the device each time a buffer comes back
    WAVEHDR headers[bufferCount]{};
    std::vector<int16_t> samples[bufferCount];
    AudioFill fill = nullptr;
    void* context = nullptr;
    uint32_t frames = 0;
    std::atomic<bool> stopping{false};
    std::thread feeder;
};

AudioDevice* openDevice = nullptr;

// The done mark is cleared before the buffer is queued: clearing it afterwards could wipe out a
// mark the device had already set, and run would then pass the buffer over.
void feed(AudioDevice& audio, WAVEHDR& header, std::vector<int16_t>& samples) {
    audio.fill(audio.context, samples.data(), audio.frames);
    header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(audio.device, &header, sizeof header);
}

void run(AudioDevice* audio) {
    while (!audio->stopping.load()) {
        // The event resets itself and several returns can merge into one signal, so the loop below
        // looks at every header.
        WaitForSingleObject(audio->done, 100);
        if (audio->stopping.load()) break;
        for (int i = 0; i < bufferCount; ++i) {
            if ((audio->headers[i].dwFlags & WHDR_DONE) != 0) feed(*audio, audio->headers[i], audio->samples[i]);
        }
    }
}

}  // namespace

bool openAudio(uint32_t wantedRate, AudioFill fill, void* context, AudioFormat& obtained) {
    if (openDevice != nullptr || fill == nullptr || wantedRate == 0) return false;
    auto* audio = new AudioDevice;
    audio->fill = fill;
    audio->context = context;
    // About 20 ms a buffer: four of them keep the device fed without much delay.
    audio->frames = wantedRate / 50 > 64 ? wantedRate / 50 : 64;
    audio->done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = wantedRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = wantedRate * 4;
    if (audio->done == nullptr ||
        waveOutOpen(&audio->device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(audio->done), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        if (audio->done != nullptr) CloseHandle(audio->done);
        delete audio;
        return false;
    }
    // At 48000 Hz a buffer is 960 frames, 1920 samples or 3840 bytes. The vectors must not be
    // resized later, as lpData points into them.
    for (int i = 0; i < bufferCount; ++i) {
        audio->samples[i].assign(static_cast<size_t>(audio->frames) * 2, 0);
        WAVEHDR& header = audio->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(audio->samples[i].data());
        header.dwBufferLength = audio->frames * 4;
        waveOutPrepareHeader(audio->device, &header, sizeof header);
        feed(*audio, header, audio->samples[i]);
    }
    obtained = AudioFormat{wantedRate, audio->frames};
    audio->feeder = std::thread(run, audio);
    openDevice = audio;
    return true;
}

// The feeder is joined first so that nothing is queued after waveOutReset, which hands back the
// queued buffers; a header still queued cannot be unprepared. Called from the fill callback, this
// would make the feeder join itself.
void closeAudio() {
    AudioDevice* audio = openDevice;
    if (audio == nullptr) return;
    openDevice = nullptr;
    audio->stopping.store(true);
    SetEvent(audio->done);
    audio->feeder.join();
    waveOutReset(audio->device);
    for (WAVEHDR& header : audio->headers) waveOutUnprepareHeader(audio->device, &header, sizeof header);
    waveOutClose(audio->device);
    CloseHandle(audio->done);
    delete audio;
}

}  // namespace platform
