// The SDL backend's own state beside the shared window system.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/common/window_system.h"

namespace platform {

struct NativeWindow {
    Window* owner = nullptr;
    SDL_Window* sdl = nullptr;
    // Used only when the window's surface is not 32 bits per pixel: copies land
    // here first and are then converted into the surface.
    SDL_Surface* shadow = nullptr;
    // Areas copied during the current frame, shown when it ends.
    std::vector<SDL_Rect> frameAreas;
    std::vector<uint8_t> touchedTiles;  // scratch for showing many areas at once
};

namespace sdl {

struct SdlState {
    bool videoUp = false;
    int windowCount = 0;
    SDL_Cursor* arrow = nullptr;
    int cursorCount = 0;
    bool padsUp = false;
    // The open controllers by pad number; null where none is.
    SDL_GameController* pads[MaxPads] = {};
    // The frame pacing: the next refresh, on SDL's performance counter.
    uint64_t nextRefresh = 0;
    SDL_AudioDeviceID audio = 0;  // 0 while no sound device is open
};

SdlState& sdlState();
// The video drivers that show nothing: offscreen and dummy.
bool drawsIntoMemory(const char* driver);
// Turns one SDL event into the messages it stands for.
void translateEvent(const SDL_Event& event);
// The virtual-key code of a key, and the character it types that text input does not report.
uint16_t virtualKey(const SDL_Keysym& key);
uint16_t keyTypes(const SDL_Keysym& key);
// Game controllers: opened with video, closed before it stops; their events as pad messages.
void startPads();
void stopPads();
void padEvent(const SDL_Event& event);

}  // namespace sdl
}  // namespace platform
