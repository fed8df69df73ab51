// frame_cost: what one frame of skyblaze costs on this system's window
// backend. Opens the game's window on its artwork (from the current folder),
// runs its frames as the game does (the stages updated, the rules run, the
// waiting messages handed on) and prints the mean time of a frame.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "graphics/colour/system_palette.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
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
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (frames < 10 || !programs::registerProgramClass(skyblaze::className)) return 2;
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
    auto* stage = new (std::nothrow)
        graphics::WindowStage(graphics::mainWindow, 0, 0, graphics::DirtyMode::MergeUnion, 0);
    if (stage == nullptr ||
        new (std::nothrow) graphics::ImageNode(stage, graphics::NodePosition{0, 0, 32767 * 256}, &art.backdrop) ==
            nullptr) {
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
    const uint32_t start = platform::tickCount();
    int run = 0;
    for (; run < frames && takeMessages(); ++run) {
        graphics::updateAllStages();
        game.runRules();
    }
    const uint32_t spent = platform::tickCount() - start;
    std::printf("frame_cost: %d frames in %u ms, %.3f ms a frame\n", run, static_cast<unsigned>(spent),
                run > 0 ? static_cast<double>(spent) / run : 0.0);
    std::fflush(stdout);
    delete stage;
    platform::destroyWindow(graphics::mainWindow->hwnd);
    return run == frames ? 0 : 1;
}
