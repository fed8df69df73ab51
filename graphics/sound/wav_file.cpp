// WAV files by name: opening, reading and resampling to the mixer's rate.
#include "graphics/sound/wav_file.h"

#include <cstdio>

#include "graphics/core/failure_reason.h"
#include "graphics/sound/resample.h"
#include "platform/files.h"

namespace graphics {

// Opens a WAV file by name, hands the stream to loadWav and closes it whatever the result.
// loadSoundFile builds on that and brings the sound to the requested rate, holding the file's own
// samples in a local Sound meanwhile. Both empty out without freeing what it held.
ErrorCode loadWavFile(const char* name, Sound& out, const char** reason) {
    out = Sound{};
    std::FILE* file = name != nullptr ? platform::openFile(name, "rb") : nullptr;
    if (file == nullptr) {
        if (reason != nullptr) *reason = "cannot open the file";
        clearFailureReason();
        return failWith(ErrorCode::CannotOpenFile, "WAV: cannot open the file");
    }
    const ErrorCode result = loadWav(file, out, reason);
    std::fclose(file);
    return result;
}

ErrorCode loadSoundFile(const char* name, uint32_t rate, Sound& out, const char** reason) {
    Sound read;
    const ErrorCode loaded = loadWavFile(name, read, reason);
    out = Sound{};
    if (loaded != ErrorCode::Ok) return loaded;
    if (read.rate == rate) {
        // The samples change owner here, so read must not be freed on this path.
        out = read;
        return ErrorCode::Ok;
    }
    const ErrorCode resampled = resampleSound(read, rate, out);
    freeSound(read);
    if (resampled != ErrorCode::Ok) {
        const char* why = resampled == ErrorCode::LimitExceeded ? "too long at the mixer's rate" : "cannot resample";
        // loadWavFile left an empty reason after its success, so the resampling failure has to
        // replace it.
        if (reason != nullptr) *reason = why;
        clearFailureReason();
        failWith(resampled, "WAV: %s", why);
    }
    return resampled;
}

}  // namespace graphics
