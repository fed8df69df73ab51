// Sound: samples in memory, WAV files, resampling and the mixer that plays
// them through the platform's sound device.
#pragma once

#include "graphics/sound/mixer.h"
#include "graphics/sound/resample.h"
#include "graphics/sound/sound_sample.h"
#include "graphics/sound/wav_file.h"
