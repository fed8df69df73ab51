// frame_cost: what one frame of skyblaze costs on this system's window
// backend. Opens the game's window on its artwork (from the current folder),
// runs its frames as the game does (the stages updated, the rules run, the
// waiting messages handed on) for some seconds of play, then as many frames
// again with the whole window drawn and copied each time, and prints the mean
// time of a frame of each kind. A game frame's work grows with the time since
// the last one, so the whole-window frames are the ones to compare.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/display/system_palette.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/platform.h"
#include "programs/common/program_window.h"
#include "programs/game/game_artwork.h"
#include "programs/game/skyblaze.h"

namespace {

// Hands on whatever waits; false once the window is gone.
bool takeMessages() {
    platform::Message message;
    while (platform::peekMessage(message)) {
        if (message.id == platform::MessageId::Quit) return false;
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (seconds < 1 || !programs::registerProgramClass(skyblaze::className)) return 2;
    skyblaze::GameArtwork art;
    if (art.load() != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "frame_cost: no skyblaze artwork in the current folder\n");
        return 2;
    }
    skyblaze::Game game;
    game.art = art.view();
    game.makeCamera();
    graphics::clearSystemPalette();
    graphics::Palette palette;
    palette.setColours(art.backdrop.palette->colours, 0, 256);
    if (programs::openMainWindow(skyblaze::className, skyblaze::windowTitle, skyblaze::canvasWidth,
                                 skyblaze::canvasHeight, palette.colours) != graphics::ErrorCode::Ok) {
        return 2;
    }
    auto* stage =
        new (std::nothrow) graphics::WindowStage(graphics::mainWindow, 0, 0, graphics::DirtyMode::MergeUnion, 0);
    if (stage == nullptr || new (std::nothrow) graphics::ImageNode(stage, graphics::NodePosition{0, 0, 32767 * 256},
                                                                   &art.backdrop) == nullptr) {
        return 2;
    }
    game.resetScene(stage);
    graphics::updateAllStages();
    platform::showWindow(graphics::mainWindow->hwnd);
    // The first frames bring the whole window to the screen; they are not counted.
    for (int i = 0; i < 10 && takeMessages(); ++i) {
        graphics::updateAllStages();
        game.runRules();
    }
    uint32_t start = platform::tickCount();
    int played = 0;
    bool open = true;
    while (open && platform::tickCount() - start < static_cast<uint32_t>(seconds) * 1000) {
        open = takeMessages();
        graphics::updateAllStages();
        game.runRules();
        ++played;
    }
    const uint32_t playTime = platform::tickCount() - start;
    std::printf("frame_cost: game frames: %d in %u ms, %.3f ms a frame\n", played, static_cast<unsigned>(playTime),
                played > 0 ? static_cast<double>(playTime) / played : 0.0);
    const int whole = 500;
    start = platform::tickCount();
    int drawn = 0;
    for (; open && drawn < whole; ++drawn) {
        open = takeMessages();
        stage->invalidate();
        graphics::updateAllStages();
        game.runRules();
    }
    const uint32_t wholeTime = platform::tickCount() - start;
    std::printf("frame_cost: whole-window frames (%dx%d): %d in %u ms, %.3f ms a frame\n", skyblaze::canvasWidth,
                skyblaze::canvasHeight, drawn, static_cast<unsigned>(wholeTime),
                drawn > 0 ? static_cast<double>(wholeTime) / drawn : 0.0);
    std::fflush(stdout);
    delete stage;
    platform::destroyWindow(graphics::mainWindow->hwnd);
    return open ? 0 : 1;
}
