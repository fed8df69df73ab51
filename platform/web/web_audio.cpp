// Sound through Web Audio: a script processor asks for each block of frames,
// which the fill function writes into a buffer the page turns into samples.
// Pages may start sound only after the user has done something, so the
// context resumes at the first key or click.
#include <cstdint>
#include <cstdlib>

#include <emscripten.h>

#include "platform/platform.h"

// clang-format off
EM_JS(int, palette8OpenAudio, (int wantedRate, int fill, int context, int buffer, int frames), {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return 0;
    let audio;
    try {
        audio = new AudioContextClass({sampleRate: wantedRate});
    } catch (e) {
        try { audio = new AudioContextClass(); } catch (e2) { return 0; }
    }
    const node = audio.createScriptProcessor(frames, 0, 2);
    const call = getWasmTableEntry(fill);
    node.onaudioprocess = (event) => {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        const n = left.length;
        call(context, buffer, n);
        const samples = HEAP16.subarray(buffer >> 1, (buffer >> 1) + 2 * n);
        for (let i = 0; i < n; ++i) {
            left[i] = samples[2 * i] / 32768;
            right[i] = samples[2 * i + 1] / 32768;
        }
    };
    node.connect(audio.destination);
    const resume = () => { if (audio.state === 'suspended') audio.resume(); };
    for (const kind of ['keydown', 'pointerdown', 'touchstart']) document.addEventListener(kind, resume);
    resume();
    window.palette8Audio = {context: audio, node: node, resume: resume};
    return audio.sampleRate | 0;
});
// clang-format on

// clang-format off
EM_JS(void, palette8CloseAudio, (), {
    const audio = window.palette8Audio;
    if (!audio) return;
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    for (const kind of ['keydown', 'pointerdown', 'touchstart']) document.removeEventListener(kind, audio.resume);
    audio.context.close();
    window.palette8Audio = null;
});
// clang-format on

namespace platform {
namespace {

constexpr uint32_t blockFrames = 1024;
int16_t* block = nullptr;  // the frames of one block, interleaved left and right

}  // namespace

bool openAudio(uint32_t wantedRate, AudioFill fill, void* context, AudioFormat& obtained) {
    obtained = AudioFormat{};
    if (fill == nullptr || block != nullptr) return false;
    block = static_cast<int16_t*>(std::calloc(2 * blockFrames, sizeof(int16_t)));
    if (block == nullptr) return false;
    const int rate =
        palette8OpenAudio(static_cast<int>(wantedRate), reinterpret_cast<int>(fill), reinterpret_cast<int>(context),
                          reinterpret_cast<int>(block), static_cast<int>(blockFrames));
    if (rate <= 0) {
        std::free(block);
        block = nullptr;
        return false;
    }
    obtained.rate = static_cast<uint32_t>(rate);
    obtained.bufferFrames = blockFrames;
    return true;
}

void closeAudio() {
    if (block == nullptr) return;
    palette8CloseAudio();
    std::free(block);
    block = nullptr;
}

}  // namespace platform
