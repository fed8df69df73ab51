// skyblaze's start-up, main loop, restarts and shut-down, in the order they run.
#include "programs/game/skyblaze.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "graphics/core/error_code.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/display/frame_timer.h"
#include "graphics/display/input_state.h"
#include "graphics/display/system_palette.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/platform.h"
#include "programs/common/program_window.h"
#include "programs/game/game_artwork.h"
#include "programs/game/game_sound.h"

namespace skyblaze {
namespace {

using graphics::ErrorCode;
using graphics::Fixed;

constexpr uint16_t escapeKey = 27;
constexpr Fixed backdropDepth = 8388352;
constexpr Fixed crosshairDepth = 256;
// The pad that plays, how fast its stick moves the crosshair at full tilt
// (canvas pixels a second), and how far the trigger goes before it fires.
constexpr int playingPad = 0;
constexpr float stickSpeed = 600.0f;
constexpr float triggerPressed = 0.5f;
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
        graphics::FrameTimer::hold(false);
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
    void handlePad();
    // Moves the crosshair and turns the gun to a canvas point.
    void aimAt(int16_t cx, int16_t cy);
    void restart();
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
    float aimX = 320.0f;  // where the crosshair is, in canvas pixels
    float aimY = 240.0f;
    bool padFireHeld = false;  // the fire controls at the last frame: a shot per press
    bool padStartHeld = false;
    int32_t padMovedAt = 0;
    GameSound sound;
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
    padMovedAt = graphics::FrameTimer::now();
    sound.start();
    sound.listenTo(game);
    graphics::updateAllStages();
    platform::showWindow(graphics::mainWindow->hwnd);
    return -1;
}

// The scene of a new game: backdrop, crosshair, then the rules' own nodes.
bool Program::buildScene() {
    stage = new (std::nothrow) graphics::WindowStage(graphics::mainWindow, 0, 0, graphics::DirtyMode::MergeUnion, 0);
    if (stage == nullptr) return false;
    if (new (std::nothrow)
            graphics::ImageNode(stage, graphics::NodePosition{0, 0, backdropDepth}, &art.backdrop) == nullptr) {
        return false;
    }
    crosshair = new (std::nothrow) graphics::ImageNode(
        stage, graphics::NodePosition{graphics::toFixed(320), graphics::toFixed(240), crosshairDepth},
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
    // Minimised or without the focus the game stands still: its clock does not
    // run, so nothing moves on and nothing is lost meanwhile.
    const graphics::DisplayWindow* window = graphics::mainWindow;
    const bool paused = window->minimised || !window->active;
    graphics::FrameTimer::hold(paused);
    if (!paused) {
        graphics::updateAllStages();
        game.runRules();
        sound.followEnemies(game);
    }

    graphics::MouseEvent event;
    while (graphics::popMouseEvent(event)) {
        if (!paused) handleMouse(event);
    }
    if (!paused) handlePad();
    padMovedAt = graphics::FrameTimer::now();

    const uint16_t key = graphics::popKey();
    // Escape ends the game the way closing the window does; the quit message
    // that the window's destruction posts ends the loop.
    if (key == escapeKey) {
        closeWindow();
    } else if (key == restartKey && game.gameOver) {
        restart();
    }
}

void Program::restart() {
    if (quitting) return;
    delete stage;
    stage = nullptr;
    crosshair = nullptr;
    // The new scene's crosshair starts in the middle; the pad aims from there.
    aimX = 320.0f;
    aimY = 240.0f;
    if (!buildScene()) closeWindow();
}

void Program::handleMouse(const graphics::MouseEvent& event) {
    using graphics::MouseEventKind;
    // The second click of a quick pair comes as a double click: a shot all the same.
    const bool press = event.kind == MouseEventKind::LeftDown || event.kind == MouseEventKind::LeftDoubleClick;
    if (stage == nullptr || (event.kind != MouseEventKind::Move && !press)) return;
    if (press && game.gameOver) {
        graphics::MouseEvent down = event;
        down.kind = MouseEventKind::LeftDown;
        graphics::dispatchMouseEvent(down);
        return;
    }
    int16_t cx = 0, cy = 0;
    stage->toCanvasPoint(event.x, event.y, cx, cy);
    if (press) {
        game.fireBullet(cx, std::min(cy, lowestAimRow));
        return;
    }
    aimX = cx;
    aimY = cy;
    aimAt(cx, cy);
}

// The left stick moves the crosshair, South or the right trigger fires, Start
// restarts a game that is over.
void Program::handlePad() {
    using platform::PadAxis, platform::PadButton;
    if (!graphics::padConnected(playingPad) || stage == nullptr) {
        padFireHeld = padStartHeld = false;
        return;
    }
    const bool fire = graphics::padButton(playingPad, PadButton::South) ||
                      graphics::padAxis(playingPad, PadAxis::RightTrigger) >= triggerPressed;
    const bool start = graphics::padButton(playingPad, PadButton::Start);
    const float dx = graphics::padAxis(playingPad, PadAxis::LeftX);
    const float dy = graphics::padAxis(playingPad, PadAxis::LeftY);
    if (dx != 0.0f || dy != 0.0f) {
        const float seconds = static_cast<float>(graphics::FrameTimer::now() - padMovedAt) / 256.0f;
        aimX = std::clamp(aimX + dx * stickSpeed * seconds, 0.0f, static_cast<float>(canvasWidth - 1));
        aimY = std::clamp(aimY + dy * stickSpeed * seconds, 0.0f, static_cast<float>(lowestAimRow));
        aimAt(static_cast<int16_t>(aimX), static_cast<int16_t>(aimY));
    }
    if (fire && !padFireHeld && !game.gameOver) {
        game.fireBullet(static_cast<int32_t>(aimX), std::min(static_cast<int16_t>(aimY), lowestAimRow));
    }
    const bool startPressed = start && !padStartHeld;
    padFireHeld = fire;
    padStartHeld = start;
    if (startPressed && game.gameOver) restart();
}

void Program::aimAt(int16_t cx, int16_t cy) {
    const int16_t aimRow = std::min(cy, lowestAimRow);
    crosshair->moveTo(graphics::NodePosition{graphics::toFixed(cx), graphics::toFixed(aimRow), crosshairDepth});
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
