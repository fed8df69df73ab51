// skyblaze, the mouse-aimed shooting game: enemy helicopters fly out of the
// fog towards the player, who aims the gun and crosshair with the mouse and
// fires with the left button (or with a pad's left stick, South button or
// right trigger). main only calls runSkyblaze.
#pragma once

#include <cstdint>

#include "programs/game/game_rules.h"

namespace skyblaze {

inline constexpr const char* className = "SKYBLAZE";
inline constexpr const char* windowTitle = "Rotorstrike";
inline constexpr int16_t canvasWidth = 640;
inline constexpr int16_t canvasHeight = 480;
// The crosshair, and with it the aim, never goes below this canvas row.
inline constexpr int16_t lowestAimRow = 320;

// The artwork, opened by these names from the current directory in this order.
inline constexpr const char* backdropName = "skyback.pcx";
inline constexpr const char* spriteSheetName = "skysprt.asa";
inline constexpr const char* gunSheetName = "skygun.asa";
inline constexpr const char* enemySheetName = "skycopt.asa";
inline constexpr const char* largeBlastName = "skyexp1.asa";
inline constexpr const char* smallBlastName = "skyexp2.asa";
inline constexpr const char* fontName = "skyfont.pcx";

// Runs the game and answers the exit code: 0 after Escape or the window's
// closing (and when the class cannot be registered), 1 when the artwork or the
// window cannot be had. Failures are shown in message boxes.
int runSkyblaze();

// The game of the running program, for tests that watch it; null when none runs.
const Game* runningGame();

}  // namespace skyblaze
