// The programs' sounds, synthesised: each function makes one of them as a
// mono sound at soundRate.
#pragma once

#include <string>

#include "graphics/core/error_code.h"
#include "graphics/sound/sound_sample.h"

namespace sndgen {

// The gun: a sharp crack of noise over a falling thump.
graphics::ErrorCode gunShot(graphics::Sound& out);
// A helicopter blowing up close by: a crack, then a long low roar.
graphics::ErrorCode nearBlast(graphics::Sound& out);
// The same far off: only the low part, arriving softer and quieter.
graphics::ErrorCode farBlast(graphics::Sound& out);
// One second of rotor, ten blade beats over a turbine hum, made to loop:
// the beats die away before the seam and the hum's waves fit it whole.
graphics::ErrorCode rotor(graphics::Sound& out);
// Two falling tones.
graphics::ErrorCode lifeLost(graphics::Sound& out);
// A rising run of four notes.
graphics::ErrorCode extraLife(graphics::Sound& out);
// A long fall with a wobble, over a rumble.
graphics::ErrorCode gameOver(graphics::Sound& out);
// blokspin's hum: two seconds of a soft open chord on A that loops, every
// wave whole at the seam.
graphics::ErrorCode cubeHum(graphics::Sound& out);

// Writes the game's "skyfire.wav", "skyblast.wav", "skyfar.wav",
// "skyrotor.wav", "skylost.wav", "skylife.wav", "skyover.wav" and the cubes'
// "cubehum.wav" into folder (which must exist) with the library's WAV writer;
// stops at the first failure and names the file in failedFile. The same
// bytes come out on every run.
graphics::ErrorCode writeSounds(const std::string& folder, std::string& failedFile);

}  // namespace sndgen
