// WAV files: PCM of 8 or 16 bits, mono or stereo, read from a file or from
// memory with every size checked against the data, and written as 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/sound/sound_sample.h"

namespace graphics {

// Reads a WAV file into out (which needs no preparation) at the file's own
// rate; 8-bit samples become 16-bit ones. On failure out is empty, nothing is
// left allocated, and reason (when given) points at a short static text
// saying what was wrong (an empty one after success):
// - CannotOpenFile: no such file (loadWavFile only);
// - ReadError: the data ends before a header or a chunk it claims;
// - BadFormat: no RIFF/WAVE header, no "fmt " or "data" chunk, fields that
//   disagree (block size, byte rate), a rate outside 1000 to 192000;
// - WrongVersion: not PCM, or not 8 or 16 bits, or more than two channels;
// - LimitExceeded: longer than maxSoundFrames;
// - OutOfMemory.
ErrorCode loadWav(const ByteSource& source, Sound& out, const char** reason = nullptr);
ErrorCode loadWavFile(const char* name, Sound& out, const char** reason = nullptr);
// data[0, size) read as a file would be; the bytes need not outlive the call.
ErrorCode loadWavMemory(const void* data, size_t size, Sound& out, const char** reason = nullptr);

// A WAV file loaded and resampled once to rate (the mixer's), as a game
// loads its sounds; results as loadWavFile.
ErrorCode loadSoundFile(const char* name, uint32_t rate, Sound& out, const char** reason = nullptr);

// Writes the sound as a 16-bit PCM WAV file that loadWav reads back exactly.
// BadFormat for a sound loadWav would refuse (channels, rate, length).
ErrorCode writeWav(std::FILE* file, const Sound& sound);
// Writes the file under a temporary name and puts it in place once it is
// complete, as saveImageFile does: after a failure an existing file is as it was.
ErrorCode saveWavFile(const char* name, const Sound& sound);

}  // namespace graphics
