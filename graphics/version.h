// The library's version, the same numbers as the project's in CMake (the build
// refuses to configure when the two disagree).
#pragma once

// The version as numbers, for preprocessor tests such as
// `#if PALETTE8_VERSION_MAJOR >= 1`.
#define PALETTE8_VERSION_MAJOR 1
#define PALETTE8_VERSION_MINOR 0
#define PALETTE8_VERSION_PATCH 0
// The version as text, "MAJOR.MINOR.PATCH".
#define PALETTE8_VERSION_STRING "1.0.0"

namespace graphics {

// The same numbers and text for C++ code.
inline constexpr int versionMajor = PALETTE8_VERSION_MAJOR;
inline constexpr int versionMinor = PALETTE8_VERSION_MINOR;
inline constexpr int versionPatch = PALETTE8_VERSION_PATCH;
inline constexpr const char* versionString = PALETTE8_VERSION_STRING;

}  // namespace graphics
