// blokspin's start-up, main loop and shut-down, in the order they run.
#include "programs/cubes/blokspin.h"

#include <algorithm>
#include <memory>
#include <new>

#include "graphics/3d/camera.h"
#include "graphics/3d/cube_model.h"
#include "graphics/3d/cube_node.h"
#include "graphics/anim/cell_extractor.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/palette.h"
#include "graphics/core/random.h"
#include "graphics/display/display_window.h"
#include "graphics/display/frame_timer.h"
#include "graphics/display/system_palette.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/platform.h"
#include "programs/common/owned_picture.h"
#include "programs/common/program_window.h"
#include "programs/cubes/cube_hum.h"

namespace blokspin {
namespace {

using graphics::ErrorCode;
using graphics::RasterInfo;

constexpr uint16_t escapeKey = 27;
constexpr float startDepth = -3000;
// Every cube lies nearer than this, the background's depth.
constexpr graphics::Fixed backgroundDepth = 32767 * 256;

// Everything the demo holds while it runs. Destruction order matters: the
// stage (and with it every node) goes before the solids its cubes carry and
// before the window it draws into.
class Demo {
public:
    Demo() = default;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;
    ~Demo() {
        delete stage;
        for (graphics::Solid*& solid : solids) {
            delete solid;
            solid = nullptr;
        }
        delete graphics::mainWindow;
        graphics::mainWindow = nullptr;
        if (classRegistered) platform::unregisterClass(className);
    }

    // Start-up; answers the exit code of a failure, or -1 when the demo can run.
    int start();
    int loop();

private:
    // Destroys the window, whose destruction posts the quit message with 0,
    // so that nothing of the class is left when it is unregistered.
    void closeWindow() {
        quitting = true;
        platform::destroyWindow(graphics::mainWindow->hwnd);
    }
    void frame();
    void spawnCube(int slot);
    void destroyCube(int slot);

    bool classRegistered = false;
    programs::OwnedPicture sheet;
    programs::OwnedPicture background;
    std::unique_ptr<graphics::CellExtractor> extractor;
    RasterInfo textures[graphics::cubeFaceCount];
    graphics::Palette palette;
    graphics::Camera camera;
    graphics::RasterImage backgroundImage;
    graphics::WindowStage* stage = nullptr;
    graphics::CubeNode* cubes[maxCubes] = {};
    graphics::Solid* solids[maxCubes] = {};
    int32_t nextSpawn = 0;
    bool quitting = false;
    CubeHum hum;
};

int Demo::start() {
    if (!programs::registerProgramClass(className)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }
    classRegistered = true;

    // The cubes are drawn in the sheet's colours, so a sheet without a colour
    // table cannot serve.
    if (graphics::loadImageFile(textureSheetName, sheet.raster) != ErrorCode::Ok ||
        sheet.raster.format != graphics::PixelFormat::Indexed8 || sheet.raster.palette == nullptr) {
        platform::messageBox("Can't load texture maps!\n");
        return 1;
    }

    extractor.reset(new (std::nothrow) graphics::CellExtractor(sheet.raster, frameColour));
    for (RasterInfo& texture : textures) {
        if (!extractor || !extractor->nextCell(texture, 0)) {
            platform::messageBox("Can't extract textures from tmaps.pcx!");
            return 1;
        }
    }

    graphics::clearSystemPalette();
    palette.setColours(sheet.raster.palette->colours, 0, 256);

    if (programs::openMainWindow(className, windowTitle, canvasWidth, canvasHeight, palette.colours) != ErrorCode::Ok) {
        platform::unregisterClass(className);
        classRegistered = false;
        platform::messageBox("Can't create window\n");
        return 1;
    }

    camera.position = graphics::Vector3{0, 0, 0};
    camera.fieldOfView = 1.5708f;
    camera.width = canvasWidth;
    camera.height = canvasHeight;
    camera.aspect = 0.75f;
    camera.computeView();

    stage = new (std::nothrow) graphics::WindowStage(graphics::mainWindow, 0, 0, graphics::DirtyMode::MergeUnion, 0);
    if (stage == nullptr) {
        closeWindow();
        platform::messageBox("Can't create window\n");
        return 1;
    }

    if (graphics::loadImageFile(backgroundName, background.raster) != ErrorCode::Ok) {
        closeWindow();
        platform::messageBox("Can't load texback.pcx!\n");
        return 1;
    }
    backgroundImage = graphics::RasterImage(background.raster);
    const graphics::NodePosition centred{((canvasWidth - backgroundImage.width) / 2) * 256,
                                         ((canvasHeight - backgroundImage.height) / 2) * 256, backgroundDepth};
    // The stage owns the node and destroys it with itself.
    if (new (std::nothrow) graphics::ImageNode(stage, centred, &backgroundImage) == nullptr) {
        closeWindow();
        platform::messageBox("Can't load texback.pcx!\n");
        return 1;
    }

    hum.start();
    graphics::updateAllStages();
    platform::showWindow(graphics::mainWindow->hwnd);
    return -1;
}

int Demo::loop() {
    return programs::pollMessages([this] { frame(); });
}

void Demo::frame() {
    graphics::updateAllStages();

    for (int slot = 0; slot < maxCubes; ++slot) {
        if (cubes[slot] != nullptr && cubes[slot]->solid->position.z >= 0) destroyCube(slot);
    }

    const int32_t now = graphics::FrameTimer::now();
    if (now > nextSpawn) {
        for (int slot = 0; slot < maxCubes; ++slot) {
            if (cubes[slot] != nullptr) continue;
            spawnCube(slot);
            nextSpawn = now + static_cast<int32_t>(randomBetween(2, 8) * 256.0);
            break;
        }
    }

    bool anyCube = false;
    float nearestZ = startDepth;
    for (const graphics::CubeNode* cube : cubes) {
        if (cube == nullptr) continue;
        anyCube = true;
        nearestZ = std::max(nearestZ, cube->solid->position.z);
    }
    hum.follow(anyCube, nearestZ);

    // Escape ends the demo the way closing the window does; posting the quit
    // message alone would leave the window alive.
    if (graphics::popKey() == escapeKey && !quitting) closeWindow();
}

// The random draws come in a fixed order, so every run shows the same cubes:
// x and y of the start, then the velocity, then the spin.
void Demo::spawnCube(int slot) {
    const float x = randomBetween(-50, 50);
    const float y = randomBetween(-50, 50);
    const RasterInfo* faceTextures[graphics::cubeFaceCount];
    for (int i = 0; i < graphics::cubeFaceCount; ++i) faceTextures[i] = &textures[i];
    graphics::Solid* solid = graphics::makeCube(faceTextures, graphics::Vector3{x, y, startDepth});
    if (solid == nullptr) return;
    auto* cube = new (std::nothrow) graphics::CubeNode(stage, solid, &camera);
    if (cube == nullptr) {
        delete solid;
        return;
    }
    cube->velocity.x = randomBetween(-40, 40);
    cube->velocity.y = randomBetween(-40, 40);
    cube->velocity.z = randomBetween(100, 200);
    cube->spin.x = randomBetween(-1.5f, 1.5f);
    cube->spin.y = randomBetween(-1.5f, 1.5f);
    cube->spin.z = randomBetween(-1.5f, 1.5f);
    cubes[slot] = cube;
    solids[slot] = solid;
}

// The stage destroys the node after its next tick pass, which does not tick
// a node marked for deletion, so the solid can go now.
void Demo::destroyCube(int slot) {
    cubes[slot]->nodeFlags |= graphics::Node::PendingDelete;
    cubes[slot] = nullptr;
    delete solids[slot];
    solids[slot] = nullptr;
}

}  // namespace

float randomBetween(float a, float b) {
    return static_cast<float>(a + (graphics::nextRandom() / 32768.0) * (double{b} - a));
}

int runBlokspin() {
    Demo demo;
    const int failure = demo.start();
    if (failure >= 0) return failure;
    return demo.loop();
}

}  // namespace blokspin
