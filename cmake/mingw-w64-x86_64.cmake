# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::mutex need); the programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PALETTE8_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PALETTE8_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PALETTE8_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PALETTE8_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PALETTE8_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages also from CMAKE_PREFIX_PATH, such as an unpacked palette8 zip.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# No MinGW runtime DLLs to carry: every executable stands alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs the build or the tests run go through scripts/wine-run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)

# GCC 12 warns of overlapping copies inside std::string's operator+ and of
# reads past empty regions inside std::vector's insert where there are none
# (GCC bugs 105329 and 107852); Debian's MinGW-w64 is that GCC.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict -Wno-stringop-overread")
