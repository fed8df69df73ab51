// blokspin, the spinning-cubes demo: textured cubes come out of the distance
// over a background picture and tumble towards the viewer, at most five at a
// time, until Escape. main only calls runBlokspin.
#pragma once

#include <cstdint>

namespace blokspin {

inline constexpr const char* className = "BLOKSPIN";
inline constexpr const char* windowTitle = "Spinning Blocks";
inline constexpr const char* textureSheetName = "tmaps.pcx";
inline constexpr const char* backgroundName = "texback.pcx";
inline constexpr int16_t canvasWidth = 512;
inline constexpr int16_t canvasHeight = 384;
inline constexpr int maxCubes = 5;
// The sheet's frame colour around each of the six texture cells.
inline constexpr uint8_t frameColour = 255;

// Runs the demo with its artwork from the current directory and answers the
// exit code: 0 after Escape or the window's closing (and when the class cannot
// be registered), 1 when the artwork or the window cannot be had. Failures are
// shown in message boxes.
int runBlokspin();

// a up to but not including b, from the program's random sequence.
float randomBetween(float a, float b);

}  // namespace blokspin
