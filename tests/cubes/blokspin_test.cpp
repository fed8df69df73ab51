// blokspin start to finish on the headless backend with a virtual clock: the
// start-up failures, the window and its first picture, sixty seconds of cubes,
// the same run twice, the hum, and Escape.
#include "programs/cubes/blokspin.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/3d/cube_node.h"
#include "graphics/3d/solid.h"
#include "graphics/canvas/canvas.h"
#include "graphics/display/display_window.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/scene/stage.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "programs/cubes/cube_hum.h"
#include "support/program_process.h"
#include "support/sha256.h"
#include "support/temp_dir.h"
#include "test_artwork.h"

namespace blokspin {
namespace {

namespace headless = platform::headless;

// Runs the whole demo inside the test process. runBlokspin stays in its message loop, and whenever
// that loop runs dry the headless backend calls an idle handler that moves the virtual clock by
// this step and lets the test inspect the window or press keys. A run that gets as far as its loop
// ends when the test sends Escape. Time and the random sequence both start afresh with a reset
// process, so screens, cube counts and sound can be compared exactly between runs.
constexpr uint32_t frameMilliseconds = 20;

class Blokspin : public ::testing::Test {
protected:
    // The demo opens its artwork by bare file names, so the current folder becomes the temporary
    // one. The old folder is kept for TearDown.
    void SetUp() override {
        freshProcess();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        // The process leaves the temporary folder before the member that owns it is destroyed.
        std::filesystem::current_path(previousFolder);
        // The handler installed by runFrames refers to that function's locals, which are gone by
        // now, so it is removed before anything else can run it.
        headless::setIdleHandler(nullptr);
        freshProcess();
    }
    static void freshProcess() { testing_support::freshProgramProcess(); }

    void writeArtwork(int cells = 6, int backgroundWidth = 320, int backgroundHeight = 200) {
        ASSERT_TRUE(blokspin_test::writeTextureSheet(dir.path().string(), cells));
        ASSERT_TRUE(blokspin_test::writeBackground(dir.path().string(), backgroundWidth, backgroundHeight));
    }

    // Runs the demo; whenever its loop finds no message the clock moves on by
    // one frame and step(number of the moment, window) may look at the screen
    // or give input. Input makes the loop take messages before its next frame,
    // so a step that gives input must not do so again at once.
    int runFrames(const std::function<void(int, platform::Window*)>& step) {
        int frame = 0;
        headless::setIdleHandler([&] {
            const auto open = headless::windows();
            // While no window is open the clock stands still and no step is counted, so a step can
            // rely on exactly one window.
            if (open.size() != 1) return;
            // The clock moves before the step looks. Step 0 therefore runs at 20 ms and sees the
            // start-up picture, and the demo draws its first timed frame after it.
            headless::advanceClock(frameMilliseconds);
            step(frame++, open[0]);
        });
        return runBlokspin();
    }

    void expectStartFailure(const std::string& message, int exitCode) {
        EXPECT_EQ(runBlokspin(), exitCode);
        // The whole list is compared, so a second message box would fail too, and boxes from an
        // earlier run must be cleared before this is called.
        EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{message});
        expectEverythingReleased();
    }

    void expectEverythingReleased() {
        testing_support::expectWindowReleased();
        EXPECT_EQ(graphics::firstStage(), nullptr);
    }

    testing_support::TempDir dir;
    std::filesystem::path previousFolder;
};

// Counts across all stages. Nodes marked PendingDelete are still linked into the list but have
// finished their life, so they are left out.
int cubesOnStage() {
    int count = 0;
    for (graphics::Stage* stage = graphics::firstStage(); stage; stage = stage->next) {
        for (graphics::Node* node = stage->firstNode; node; node = node->next) {
            if (dynamic_cast<graphics::CubeNode*>(node) && !(node->nodeFlags & graphics::Node::PendingDelete)) ++count;
        }
    }
    return count;
}

// Reduces the window's canvas area to one short string, so that whole screens can be stored and
// compared cheaply. The colour bytes are taken out by shifts in a fixed order, which keeps the
// hash independent of the machine's byte order.
std::string screenHash(platform::Window* window) {
    std::vector<uint8_t> bytes;
    bytes.reserve(canvasWidth * canvasHeight * 3);
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            const uint32_t p = headless::screenPixel(window, x, y);
            bytes.insert(bytes.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    return testing_support::sha256Hex(bytes.data(), bytes.size());
}

TEST_F(Blokspin, WithoutTheTextureSheetItStopsBeforeAnyWindow) {
    expectStartFailure("Can't load texture maps!\n", 1);
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(Blokspin, FiveCellsAreOneTooFew) {
    // The background is written as well, so the short sheet is the one thing wrong.
    writeArtwork(5);
    expectStartFailure("Can't extract textures from tmaps.pcx!", 1);
}

TEST_F(Blokspin, WithoutTheBackgroundItStopsAfterTheWindow) {
    ASSERT_TRUE(blokspin_test::writeTextureSheet(dir.path().string(), 6));
    // This failure comes with the window already open, so the release check inside the helper
    // matters here.
    expectStartFailure("Can't load texback.pcx!\n", 1);
}

TEST_F(Blokspin, ASheetWithoutColoursCannotServe) {
    // A Bgr24 picture has no palette. The file itself can be read, but the demo reports it with
    // the same message as a missing sheet.
    std::vector<uint8_t> bgr(66 * 66 * 3, 0xFF);
    graphics::RasterInfo truecolour(bgr.data(), graphics::PixelFormat::Bgr24, 0, 66, 66);
    ASSERT_EQ(graphics::saveImageFile("tmaps.pcx", truecolour), graphics::ErrorCode::Ok);
    expectStartFailure("Can't load texture maps!\n", 1);
}

TEST_F(Blokspin, AClassThatCannotBeRegistered) {
    writeArtwork();
    // Taking the class name first makes the demo's own registration fail. This path ends with exit
    // code 0, unlike the other start-up failures.
    ASSERT_TRUE(platform::registerClass({className, platform::defaultWindowProc, 0, nullptr}));
    EXPECT_EQ(runBlokspin(), 0);
    EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{"Can't register class\n"});
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(Blokspin, AWindowThatCannotBeMade) {
    writeArtwork();
    // Both failures lead to the same message. In the second one the window's bitmap is what fails,
    // and the helper checks that nothing stays behind.
    for (platform::Operation failing : {platform::Operation::CreateWindow, platform::Operation::CreateDibBitmap}) {
        freshProcess();
        headless::failNext(failing);
        expectStartFailure("Can't create window\n", 1);
    }
}

// The 320 by 200 picture on the 512 by 384 canvas starts at (512 - 320) / 2 = 96 and (384 - 200) /
// 2 = 92, so its last pixel is (415, 291). The checks look at both sides of those edges.
TEST_F(Blokspin, OpensItsWindowOverTheCentredBackground) {
    writeArtwork(6, 320, 200);
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame != 0) return;
        headless::WindowInfo info;
        ASSERT_TRUE(headless::windowInfo(window, info));
        EXPECT_EQ(info.className, "BLOKSPIN");
        EXPECT_EQ(info.title, "Spinning Blocks");
        EXPECT_EQ(info.classStyle, 0x100Bu);
        EXPECT_EQ(info.style, platform::WindowStyle::Overlapped);
        EXPECT_EQ(info.clientWidth, 512);
        EXPECT_EQ(info.clientHeight, 384);
        EXPECT_TRUE(info.shown);
        // The background's corner at (96, 92); the rest of the canvas is never drawn.
        EXPECT_EQ(headless::screenPixel(window, 95, 92), 0u);
        EXPECT_EQ(headless::screenPixel(window, 96, 91), 0u);
        EXPECT_NE(headless::screenPixel(window, 96, 92), 0u);
        EXPECT_NE(headless::screenPixel(window, 415, 291), 0u);
        EXPECT_EQ(headless::screenPixel(window, 416, 291), 0u);
        EXPECT_EQ(headless::screenPixel(window, 415, 292), 0u);
        headless::pressKey(window, platform::Key::Escape, 27);
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// F11 shows the 512 by 384 canvas twice as large, centred on a 1200 by 800
// screen, with the background where the scale puts it; Alt+Enter comes back.
TEST_F(Blokspin, F11AndAltEnterTurnFullscreenOnAndOff) {
    writeArtwork(6, 320, 200);
    // Twice the canvas is 1024 by 768, which fits, and three times would not. The margins are
    // (1200 - 1024) / 2 = 88 and (800 - 768) / 2 = 16.
    headless::setScreenSize(1200, 800);
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        headless::WindowInfo info;
        ASSERT_TRUE(headless::windowInfo(window, info));
        // A key given in one step takes effect before the next, so each mode is examined one step
        // after its key.
        if (frame == 0) {
            headless::pressKey(window, platform::Key::function(11));
        } else if (frame == 1) {
            EXPECT_EQ(info.clientWidth, 1200);
            EXPECT_EQ(info.clientHeight, 800);
            // The picture at (88, 16); the background's corner at canvas (96, 92).
            EXPECT_EQ(headless::screenPixel(window, 88 + 2 * 96 - 1, 16 + 2 * 92), 0u);
            EXPECT_NE(headless::screenPixel(window, 88 + 2 * 96, 16 + 2 * 92), 0u);
            // Canvas column 416 is the first one past the background. Doubled, it starts at 88 +
            // 832 = 920, so 919 is the last background column on the screen.
            EXPECT_NE(headless::screenPixel(window, 88 + 2 * 416 - 1, 16 + 2 * 292 - 1), 0u);
            EXPECT_EQ(headless::screenPixel(window, 88 + 2 * 416, 16 + 2 * 292 - 1), 0u);
            // Alt has to go down before Return for the pair to count as Alt+Enter.
            headless::pressKey(window, platform::Key::RightAlt);
            headless::pressKey(window, platform::Key::Return);
        } else if (frame == 2) {
            EXPECT_EQ(info.clientWidth, 512);
            EXPECT_EQ(info.clientHeight, 384);
            headless::pressKey(window, platform::Key::Escape, 27);
        }
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// The program's random sequence, as a fresh process draws it.
struct ReferenceRandom {
    uint32_t state = 1;
    float between(float a, float b) {
        // Unsigned arithmetic wraps at 2^32, which the sequence depends on. From state 1 the first
        // draw is 16838, so between(-50, 50) gives -50 + 0.51385 x 100, about 1.39.
        state = state * 1103515245u + 12345u;
        const int32_t r = static_cast<int32_t>((state >> 16) & 0x7FFF);
        // The sum is done in double and rounded to float once. The test compares positions and
        // speeds for exact equality, so a different rounding order could break it.
        return static_cast<float>(a + (r / 32768.0) * (double{b} - a));
    }
};

TEST_F(Blokspin, CubesTakeTheirRandomDrawsInTheStatedOrder) {
    writeArtwork();
    ReferenceRandom random;
    // The order of these calls is what is being tested. Declarators run from left to right and so
    // do the elements of a braced list, while the arguments of an ordinary call would have no
    // fixed order.
    const float x = random.between(-50, 50), y = random.between(-50, 50);
    const graphics::Vector3 velocity{random.between(-40, 40), random.between(-40, 40), random.between(100, 200)};
    const graphics::Vector3 spin{random.between(-1.5f, 1.5f), random.between(-1.5f, 1.5f), random.between(-1.5f, 1.5f)};
    // The first cube comes in the first frame (FrameTimer time 5 > 0); the next
    // one in the first frame whose time is past 5 plus 2 to 8 seconds.
    const int32_t secondSpawn = 5 + static_cast<int32_t>(random.between(2, 8) * 256.0);
    // Time counts in 1/256 second, cut to whole units: frame 1 at 20 ms is 5.12, so 5. For a gap
    // of exactly 2 seconds the mark would be 517; frame 101 gives 517, which is not past it, so
    // frame 102 would be the answer.
    int expectedFrame = 1;
    while (static_cast<int32_t>(expectedFrame * frameMilliseconds / 1000.0 * 256.0) <= secondSpawn) ++expectedFrame;

    int secondFrame = -1;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        // Before frame number frame + 1, which runs at frame + 1 frames of time.
        if (frame == 1) {
            // The cube was made by the frame that ran between step 0 and this step.
            ASSERT_EQ(cubesOnStage(), 1);
            graphics::CubeNode* cube = nullptr;
            for (graphics::Node* node = graphics::firstStage()->firstNode; node; node = node->next) {
                if (auto* c = dynamic_cast<graphics::CubeNode*>(node)) cube = c;
            }
            ASSERT_NE(cube, nullptr);
            EXPECT_EQ(cube->solid->position, (graphics::Vector3{x, y, -3000})) << "not ticked yet";
            EXPECT_EQ(cube->velocity, velocity);
            EXPECT_EQ(cube->spin, spin);
        }
        // Recorded once. Step n sees the result of frame n, so the number can be compared with
        // expectedFrame directly.
        if (secondFrame < 0 && cubesOnStage() == 2) secondFrame = frame;
        // Step 1000 is a way out after 20 seconds, well past the longest gap of 8. If no second
        // cube has come by then, secondFrame stays -1 and the test fails instead of running on.
        if (frame == 1000 || secondFrame == frame) headless::pressKey(window, platform::Key::Escape, 27);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(secondFrame, expectedFrame) << "the second cube, seen before the frame after the one that made it";
}

// Sixty seconds of virtual time: the screen at fixed moments, and the cubes
// on the stage before every frame.
struct MinuteRun {
    std::vector<std::string> hashes;
    std::vector<int> cubeCounts;
    // Differs from the codes the demo is seen to return, so a run that did not finish cannot pass
    // for a success.
    int exitCode = -2;
};

constexpr int framesPerMinute = 60'000 / frameMilliseconds;

TEST_F(Blokspin, AMinuteOfCubesNeverShowsMoreThanFiveAndRepeatsExactly) {
    writeArtwork(6, 512, 384);
    const auto minute = [&] {
        MinuteRun run;
        run.exitCode = runFrames([&](int frame, platform::Window* window) {
            // Counted before any key is sent, so there is one entry for each step, including the
            // one after Escape.
            run.cubeCounts.push_back(cubesOnStage());
            // Hits steps 250, 750, 1250, 1750, 2250 and 2750, which makes the six hashes expected
            // below.
            if (frame % 500 == 250) run.hashes.push_back(screenHash(window));
            if (frame == 100) headless::pressKey(window, 'Q', 'q');  // other keys do nothing
            if (frame == framesPerMinute) headless::pressKey(window, platform::Key::Escape, 27);
        });
        return run;
    };
    const MinuteRun first = minute();
    EXPECT_EQ(first.exitCode, 0);
    expectEverythingReleased();
    // Steps 0 to 3000 give 3001 entries, and one more step comes between the Escape key and the
    // end of the loop: 3002.
    ASSERT_EQ(first.cubeCounts.size(), size_t{framesPerMinute} + 2) << "Escape ends the demo at the next frame";
    EXPECT_LE(*std::max_element(first.cubeCounts.begin(), first.cubeCounts.end()), maxCubes);
    EXPECT_EQ(*std::max_element(first.cubeCounts.begin(), first.cubeCounts.end()), maxCubes);
    // A cube leaves at the camera and later another one takes its slot.
    const auto full = std::find(first.cubeCounts.begin(), first.cubeCounts.end(), maxCubes);
    // The search starts at the first moment with five cubes. Otherwise the low counts at the
    // beginning would pass for a cube that has left.
    const auto fewer = std::find_if(full, first.cubeCounts.end(), [](int n) { return n < maxCubes; });
    ASSERT_NE(fewer, first.cubeCounts.end()) << "no cube reached the camera within a minute";
    EXPECT_NE(std::find(fewer, first.cubeCounts.end(), maxCubes), first.cubeCounts.end());

    // Puts the clock and the random sequence back to their start. Without it the second run would
    // draw other cubes. The artwork is still in the folder and is used again.
    freshProcess();
    const MinuteRun second = minute();
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.cubeCounts, first.cubeCounts);
    EXPECT_EQ(second.hashes, first.hashes);
    ASSERT_EQ(first.hashes.size(), 6u);
    EXPECT_NE(first.hashes[0], first.hashes[5]) << "the picture moves";
}

TEST_F(Blokspin, CubesAreDrawnInTheirFaceColoursOverTheBackground) {
    writeArtwork(6, 512, 384);
    // The canvas has 196,608 pixels, so mismatches are counted and checked once at the end instead
    // of giving a failure for each pixel.
    int facePixels = 0, otherPixels = 0, wrongColours = 0;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame != 1000) return;
        // Canvas and screen are read in the same step, with no frame between them, so they must
        // show the same picture.
        const graphics::RasterInfo& canvas = graphics::mainWindow->canvas->raster;
        for (int y = 0; y < canvasHeight; ++y) {
            for (int x = 0; x < canvasWidth; ++x) {
                const int index = canvas.pixels[y * canvas.pitch + x];
                // The test artwork gives the faces and the background separate index ranges, so
                // the index alone tells what a pixel belongs to. An index outside both ranges
                // counts as neither.
                const bool face = index >= blokspin_test::faceShades(0) && index < blokspin_test::backgroundShades;
                const bool background = index >= blokspin_test::backgroundShades &&
                                        index < blokspin_test::backgroundShades + blokspin_test::shadeCount;
                if (face)
                    ++facePixels;
                else if (!background)
                    ++otherPixels;
                // The window's own colour table turns the index into the colour the screen should
                // show.
                const platform::DibColour c = graphics::mainWindow->bitmapInfo.colours[index];
                const uint32_t shown = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
                if (headless::screenPixel(window, x, y) != shown) ++wrongColours;
            }
        }
        headless::pressKey(window, platform::Key::Escape, 27);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(facePixels, 2000) << "textured cubes in view after 20 seconds";
    EXPECT_EQ(otherPixels, 0) << "every pixel is a texel or the background";
    EXPECT_EQ(wrongColours, 0) << "the screen shows the canvas";
}

// The hum, heard on the virtual sound device: as the first cube comes from
// far off towards the viewer the chord grows louder and higher (more zero
// crossings a second); the demo plays on silently without its file.
TEST_F(Blokspin, TheHumSwellsAndRisesAsTheFirstCubeNears) {
    writeArtwork();
    std::filesystem::copy_file(std::filesystem::path(PALETTE8_ART_DIR) / humFileName, dir.path() / humFileName);
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        // 10 seconds in steps of 20 ms is step 500. The cast keeps the comparison between signed
        // numbers.
        if (frame == 10 * 1000 / static_cast<int>(frameMilliseconds))
            headless::pressKey(window, platform::Key::Escape, 27);
    });
    EXPECT_EQ(exitCode, 0);
    const std::vector<int16_t>& heard = headless::audioRecording();
    const uint64_t second = graphics::Mixer::defaultRate;
    // The recording begins at sample 0, so a position in it converts straight to virtual time.
    ASSERT_EQ(headless::audioRecordingStart(), 0u);
    // The samples of two channels alternate, so ten seconds take 2 x 10 x rate values, and index 2
    // * f below picks the first channel of frame f.
    ASSERT_GE(heard.size(), 2 * 10 * second);
    struct Measure {
        double loudness = 0;
        int crossings = 0;
    };
    // Measures one second from the given frame. Loudness is the root of the mean square, and
    // crossings count sign changes, which come more often as the pitch rises. The first frame has
    // no predecessor inside the window, so it is not compared.
    const auto measure = [&](uint64_t from) {
        Measure m;
        for (uint64_t f = from; f < from + second; ++f) {
            m.loudness += std::pow(heard[2 * f], 2.0);
            if (f > from && (heard[2 * f] < 0) != (heard[2 * (f - 1)] < 0)) ++m.crossings;
        }
        m.loudness = std::sqrt(m.loudness / static_cast<double>(second));
        return m;
    };
    // Compares the second that starts at 1 s with the one that starts at 8 s. Both lie inside the
    // ten seconds checked above.
    const Measure early = measure(second), late = measure(8 * second);
    EXPECT_GT(early.loudness, 100.0) << "heard from the start";
    EXPECT_GT(late.loudness, 1.5 * early.loudness);
    EXPECT_GT(late.crossings, early.crossings + 10);
    // -3000 is the depth at which a cube starts. From there to 0 the volume climbs from 24 to 160
    // and the pitch from 256 to 384, one and a half times as much.
    EXPECT_EQ(humVolume(-3000), 24);
    EXPECT_EQ(humVolume(0), 160);
    EXPECT_EQ(humPitch(-3000), 256);
    EXPECT_EQ(humPitch(0), 384);
}

}  // namespace
}  // namespace blokspin
