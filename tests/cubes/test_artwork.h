// Artwork for blokspin's tests, drawn here and written with the library's PCX
// writer: a sheet of framed texture cells and a background picture, both in
// one palette (the demo shows everything in the sheet's colours).
#pragma once

#include <cstdint>
#include <string>

namespace blokspin_test {

// Palette entries the artwork uses: face i's texels lie in
// faceShades(i) .. faceShades(i) + shadeCount - 1, the background's in
// backgroundShades .. + shadeCount - 1; the frame colour is 255.
constexpr int shadeCount = 32;
constexpr int faceShades(int face) { return 16 + face * shadeCount; }
constexpr int backgroundShades = 208;

// Writes "tmaps.pcx" with cellCount framed 64 by 64 cells (six make a full
// set) into folder; false when it cannot be written.
bool writeTextureSheet(const std::string& folder, int cellCount);
// Writes "texback.pcx" of the given size into folder.
bool writeBackground(const std::string& folder, int width, int height);

}  // namespace blokspin_test
