// skyblaze's start-up, main loop, restarts and shut-down, in the order they run.
#include "programs/game/skyblaze.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "graphics/anim/animation_file.h"
#include "graphics/anim/image_list.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/colour/system_palette.h"
#include "graphics/core/error_code.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "graphics/text/bitmap_font.h"
#include "platform/platform.h"

namespace skyblaze {
namespace {

using graphics::ErrorCode;
using graphics::Fixed;

constexpr uint32_t classStyle = platform::ClassStyle::VerticalRedraw | platform::ClassStyle::HorizontalRedraw |
                                platform::ClassStyle::DoubleClicks | platform::ClassStyle::ByteAlignClient;
constexpr uint16_t escapeKey = 27;
constexpr Fixed backdropDepth = 8388352;
constexpr Fixed crosshairDepth = 256;
// The sheets' frame colour around each glyph, and the code of the first glyph ('0').
constexpr uint32_t fontFrameColour = 255;
constexpr int16_t fontFirstChar = 48;
// The glass entries of the palette the tint tables cover.
constexpr int glassFirst = 241;
constexpr int glassCount = 4;
constexpr graphics::ColourTriple fogColour{220, 180, 180};  // blue, green, red

const Game* currentGame = nullptr;

// One animation file, with the frames the game reads from it all present: a
// file with fewer frames is as unusable as a damaged one.
ErrorCode loadSheet(const char* name, int frames, std::unique_ptr<graphics::ImageList>& out) {
    ErrorCode result = ErrorCode::Ok;
    out.reset(graphics::loadAnimation(name, result));
    if (result != ErrorCode::Ok) return result;
    for (int i = 0; i < frames; ++i) {
        const graphics::RasterImage* image = out->imageAt(i);
        if (image == nullptr || (image->format != graphics::PixelFormat::Indexed8 &&
                                 image->format != graphics::PixelFormat::RunPacked8)) {
            return ErrorCode::BadFormat;
        }
    }
    return ErrorCode::Ok;
}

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
        graphics::RasterInfo::freePixels(backdrop.pixels);
        delete backdrop.palette;
    }

    // Start-up; answers the exit code of a failure, or -1 when the game can run.
    int start();
    int loop();

private:
    ErrorCode loadArtwork();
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
    graphics::RasterImage backdrop;
    std::unique_ptr<graphics::ImageList> spriteSheet, gunSheet, enemySheet, largeBlastSheet, smallBlastSheet;
    std::unique_ptr<graphics::BitmapFont> gameFont;
    graphics::ColorRemapSet tintSet;
    graphics::ColorRemapSet fogSet;
    graphics::Palette palette;
    graphics::WindowStage* stage = nullptr;
    graphics::ImageNode* crosshair = nullptr;
    Game game;
    bool quitting = false;
};

ErrorCode Program::loadArtwork() {
    ErrorCode result = graphics::loadImageFile(backdropName, backdrop);
    if (result != ErrorCode::Ok) return result;
    // The backdrop's colours are the colours of the whole game.
    if (backdrop.format != graphics::PixelFormat::Indexed8 || backdrop.palette == nullptr) {
        return ErrorCode::BadFormat;
    }
    const struct {
        const char* name;
        int frames;
        std::unique_ptr<graphics::ImageList>& list;
    } sheets[] = {
        {spriteSheetName, SpriteFrame::Count, spriteSheet},
        {gunSheetName, gunImages, gunSheet},
        {enemySheetName, enemyNearRun.stop, enemySheet},
        {largeBlastName, largeBlastRun.stop, largeBlastSheet},
        {smallBlastName, smallBlastRun.stop, smallBlastSheet},
    };
    for (const auto& sheet : sheets) {
        result = loadSheet(sheet.name, sheet.frames, sheet.list);
        if (result != ErrorCode::Ok) return result;
    }
    result = ErrorCode::OutOfMemory;
    gameFont.reset(new (std::nothrow) graphics::BitmapFont(fontName, fontFrameColour, fontFirstChar, result));
    return result;
}

int Program::start() {
    const platform::WindowClass windowClass{className, graphics::windowProc, classStyle, platform::arrowCursor()};
    if (!platform::registerClass(windowClass)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }
    classRegistered = true;

    const ErrorCode loaded = loadArtwork();
    if (loaded != ErrorCode::Ok) {
        char text[160];
        std::snprintf(text, sizeof text, "Problem loading skyblaze artwork: %s", graphics::errorMessage(loaded));
        platform::messageBox(text);
        return 1;
    }

    // A table that cannot be had draws its colours unchanged.
    const graphics::Palette& colours = *backdrop.palette;
    (void)tintSet.makeTintRange(glassFirst, glassCount, colours);
    (void)fogSet.makeBlendRange(0, 8, colours, fogColour, 0, 179);
    game.art = Artwork{spriteSheet.get(), gunSheet.get(), enemySheet.get(), largeBlastSheet.get(),
                       smallBlastSheet.get(), gameFont.get(), &tintSet, &fogSet};
    game.makeCamera();

    graphics::clearSystemPalette();
    palette.setColours(colours.colours, 0, 256);

    ErrorCode windowResult = ErrorCode::OutOfMemory;
    graphics::mainWindow = new (std::nothrow)
        graphics::DisplayWindow(windowResult, canvasWidth, canvasHeight, palette.colours, className, windowTitle,
                                platform::WindowStyle::Overlapped, platform::UseDefaultPosition,
                                platform::UseDefaultPosition, canvasWidth, canvasHeight);
    if (graphics::mainWindow == nullptr || windowResult != ErrorCode::Ok) {
        delete graphics::mainWindow;
        graphics::mainWindow = nullptr;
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
    if (new (std::nothrow) graphics::ImageNode(stage, graphics::NodePosition{0, 0, backdropDepth}, &backdrop) ==
        nullptr) {
        return false;
    }
    crosshair = new (std::nothrow)
        graphics::ImageNode(stage, graphics::NodePosition{graphics::toFixed(320), graphics::toFixed(240), crosshairDepth},
                            spriteSheet->imageAt(SpriteFrame::Crosshair));
    if (crosshair == nullptr) return false;
    crosshair->blendSet = &tintSet;
    game.resetScene(stage);
    return true;
}

int Program::loop() {
    platform::Message message;
    for (;;) {
        if (platform::peekMessage(message)) {
            if (message.id == platform::MessageId::Quit) break;
            platform::translateMessage(message);
            platform::dispatchMessage(message);
            continue;
        }
        frame();
    }
    return static_cast<int>(message.wParam);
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
        game.gun->showImage(gunSheet->imageAt(game.gunFrame));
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
