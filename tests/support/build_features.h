// What this build of the library can do, for the tests of what depends on it:
// a WebAssembly build has no PNG (no libpng for its target), and neither it
// nor Windows has child processes made by fork, resource limits or file modes.
#pragma once

#include <string>

namespace testing_support {

#if defined(PALETTE8_TESTS_HAVE_PNG)
constexpr bool pngInThisBuild = true;
#else
constexpr bool pngInThisBuild = false;
#endif

#if defined(__EMSCRIPTEN__) || defined(_WIN32)
constexpr bool processesInThisBuild = false;
#else
constexpr bool processesInThisBuild = true;
#endif

// False for a PNG name or extension ("x.png", "PNG") in a build without PNG.
bool formatInThisBuild(const std::string& nameOrExtension);

}  // namespace testing_support

#define SKIP_WITHOUT_PROCESSES()                \
    if (!testing_support::processesInThisBuild) \
    GTEST_SKIP() << "no forked child processes, resource limits or file modes here (WebAssembly, Windows)"
