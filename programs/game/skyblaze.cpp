// skyblaze's start-up, main loop, restarts and shut-down, in the order they run.
#include "programs/game/skyblaze.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "graphics/display/system_palette.h"
#include "graphics/core/error_code.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/platform.h"
#include "programs/common/program_window.h"
#include "programs/game/game_artwork.h"

namespace skyblaze {
namespace {

using graphics::ErrorCode;
using graphics::Fixed;

constexpr uint16_t escapeKey = 27;
constexpr Fixed backdropDepth = 8388352;
constexpr Fixed crosshairDepth = 256;
const Game* currentGame = nullptr;

// Everything the program holds while it runs. Destruction order matters: the
// stage (and with it every node) goes before the artwork its nodes show and
// before the window it draws into.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        currentGame = nullptr;
        delete stage;
        delete graphics::mainWindow;
        graphics::mainWindow = nullptr;
        if (classRegistered) platform::unregisterClass(className);
    }

    // Start-up; answers the exit code of a failure, or -1 when the game can run.
    int start();
    int loop();

private:
    bool buildScene();
    void frame();
    void handleMouse(const graphics::MouseEvent& event);
    // Destroys the window, whose destruction posts the quit message with 0, so
    // that nothing of the class is left when the loop ends.
    void closeWindow() {
        if (quitting) return;
        quitting = true;
        platform::destroyWindow(graphics::mainWindow->hwnd);
    }

    bool classRegistered = false;
    GameArtwork art;
    graphics::Palette palette;
    graphics::WindowStage* stage = nullptr;
    graphics::ImageNode* crosshair = nullptr;
    Game game;
    bool quitting = false;
};

int Program::start() {
    if (!programs::registerProgramClass(className)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }
    classRegistered = true;

    const ErrorCode loaded = art.load();
    if (loaded != ErrorCode::Ok) {
        char text[160];
        std::snprintf(text, sizeof text, "Problem loading skyblaze artwork: %s", graphics::errorMessage(loaded));
        platform::messageBox(text);
        return 1;
    }

    game.art = art.view();
    game.makeCamera();

    graphics::clearSystemPalette();
    palette.setColours(art.backdrop.palette->colours, 0, 256);

    if (programs::openMainWindow(className, windowTitle, canvasWidth, canvasHeight, palette.colours) != ErrorCode::Ok) {
        platform::unregisterClass(className);
        classRegistered = false;
        platform::messageBox("Can't create window\n");
        return 1;
    }

    if (!buildScene()) {
        closeWindow();
        platform::messageBox("Can't create window\n");
        return 1;
    }
    currentGame = &game;
    graphics::updateAllStages();
    platform::showWindow(graphics::mainWindow->hwnd);
    return -1;
}

// The scene of a new game: backdrop, crosshair, then the rules' own nodes.
bool Program::buildScene() {
    stage = new (std::nothrow) graphics::WindowStage(graphics::mainWindow, 0, 0, graphics::DirtyMode::MergeUnion, 0);
    if (stage == nullptr) return false;
    if (new (std::nothrow) graphics::ImageNode(stage, graphics::NodePosition{0, 0, backdropDepth}, &art.backdrop) ==
        nullptr) {
        return false;
    }
    crosshair = new (std::nothrow)
        graphics::ImageNode(stage, graphics::NodePosition{graphics::toFixed(320), graphics::toFixed(240), crosshairDepth},
                            art.spriteSheet->imageAt(SpriteFrame::Crosshair));
    if (crosshair == nullptr) return false;
    crosshair->blendSet = &art.tintSet;
    game.resetScene(stage);
    return true;
}

int Program::loop() {
    return programs::pollMessages([this] { frame(); });
}

void Program::frame() {
    graphics::updateAllStages();
    game.runRules();

    graphics::MouseEvent event;
    while (graphics::popMouseEvent(event)) handleMouse(event);

    const uint16_t key = graphics::popKey();
    // Escape ends the game the way closing the window does; the quit message
    // that the window's destruction posts ends the loop.
    if (key == escapeKey) {
        closeWindow();
    } else if (key == restartKey && game.gameOver && !quitting) {
        delete stage;
        stage = nullptr;
        crosshair = nullptr;
        if (!buildScene()) closeWindow();
    }
}

void Program::handleMouse(const graphics::MouseEvent& event) {
    if (stage == nullptr || (event.kind != 1 && event.kind != 2)) return;
    if (event.kind == 2 && game.gameOver) {
        graphics::dispatchMouseEvent(event);
        return;
    }
    int16_t cx = 0, cy = 0;
    stage->toCanvasPoint(event.x, event.y, cx, cy);
    const int16_t aimY = std::min(cy, lowestAimRow);
    if (event.kind == 2) {
        game.fireBullet(cx, aimY);
        return;
    }
    crosshair->moveTo(graphics::NodePosition{graphics::toFixed(cx), graphics::toFixed(aimY), crosshairDepth});
    if (game.gun != nullptr) {
        // Points off the canvas (a captured mouse) aim as its nearest edge.
        const int column = std::clamp(cx / 32, 0, static_cast<int>(std::size(gunColumnTable)) - 1);
        game.gunFrame = gunColumnTable[column];
        game.gun->showImage(art.gunSheet->imageAt(game.gunFrame));
    }
}

}  // namespace

int runSkyblaze() {
    Program program;
    const int failure = program.start();
    if (failure >= 0) return failure;
    return program.loop();
}

const Game* runningGame() { return currentGame; }

}  // namespace skyblaze
