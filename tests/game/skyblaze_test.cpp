// skyblaze start to finish on the headless backend with the built artwork and
// a virtual clock: the start-up failures, the window, aiming and firing, a
// scripted game that hits the first enemy, lets four through, restarts from
// the game-over panel and ends with Escape.
#include "programs/game/skyblaze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_artwork.h"
#include "graphics/core/image_list.h"
#include "graphics/canvas/canvas.h"
#include "graphics/display/display_window.h"
#include "graphics/scene/button_node.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/stage.h"
#include "platform/headless/headless_control.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace skyblaze {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using platform::MessageId;

constexpr uint32_t frameMilliseconds = 20;
constexpr int framesPerSecond = 1000 / frameMilliseconds;
const char* const artworkFiles[] = {"skyback.pcx", "skysprt.asa", "skygun.asa", "skycopt.asa",
                                    "skyexp1.asa", "skyexp2.asa", "skyfont.pcx"};

class Skyblaze : public ::testing::Test {
protected:
    void SetUp() override {
        freshProcess();
        previousFolder = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(previousFolder);
        headless::setIdleHandler(nullptr);
        freshProcess();
    }
    static void freshProcess() { testing_support::freshProgramProcess(); }
    static void inArtFolder() { fs::current_path(skyblaze_test::artFolder()); }
    // The built artwork copied into the scratch folder, less the named file.
    void copyArtworkWithout(const std::string& missing) {
        for (const char* name : artworkFiles) {
            if (name != missing) fs::copy_file(fs::path(skyblaze_test::artFolder()) / name, dir.path() / name);
        }
        fs::current_path(dir.path());
    }

    // Runs the game; whenever its loop finds no message the clock moves on by
    // one frame and step(number of the frame, window) may look or give input
    // through the helpers below. One game frame follows each step, after the
    // input it gave. A failed step, or a run longer than maxFrames, ends the
    // game with Escape.
    int runFrames(const std::function<void(int, platform::Window*)>& step, int maxFrames = 150 * framesPerSecond) {
        int frame = 0;
        bool ending = false;
        headless::setIdleHandler([&] {
            const auto open = headless::windows();
            if (open.size() != 1 || ending) return;
            // Input was just taken: let its frame run before the next step.
            if (gaveInput) {
                gaveInput = false;
                return;
            }
            headless::advanceClock(frameMilliseconds);
            headless::clearCopies();
            if (HasFailure() || frame > maxFrames) {
                ADD_FAILURE() << "ended at frame " << frame;
                ending = true;
                headless::pressKey(open[0], 27);
                return;
            }
            step(frame++, open[0]);
        });
        return runSkyblaze();
    }
    void move(platform::Window* window, int x, int y) {
        headless::mouseMessage(window, MessageId::MouseMove, x, y);
        gaveInput = true;
    }
    void click(platform::Window* window, int x, int y) {
        headless::mouseMessage(window, MessageId::LeftButtonDown, x, y);
        gaveInput = true;
    }
    void type(platform::Window* window, const std::string& text) {
        headless::typeText(window, text);
        gaveInput = true;
    }
    void escape(platform::Window* window) {
        headless::pressKey(window, 27);
        gaveInput = true;
    }
    bool gaveInput = false;

    void expectStartFailure(const std::string& message, int exitCode) {
        EXPECT_EQ(runSkyblaze(), exitCode);
        EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{message});
        EXPECT_TRUE(headless::copies().empty()) << "nothing shown";
        expectEverythingReleased();
    }
    static void expectEverythingReleased() {
        testing_support::expectWindowReleased();
        EXPECT_EQ(graphics::firstStage(), nullptr);
        EXPECT_EQ(runningGame(), nullptr);
    }

    testing_support::TempDir dir;
    fs::path previousFolder;
};

// The node that shows image on the game's stage, or null.
graphics::ImageNode* nodeShowing(const graphics::RasterImage* image) {
    if (graphics::firstStage() == nullptr) return nullptr;
    for (graphics::Node* node = graphics::firstStage()->firstNode; node; node = node->next) {
        auto* shown = dynamic_cast<graphics::ImageNode*>(node);
        if (shown && shown->image == image && !(node->nodeFlags & graphics::Node::PendingDelete)) return shown;
    }
    return nullptr;
}
graphics::ImageNode* crosshair() { return nodeShowing(runningGame()->art.spriteSheet->imageAt(0)); }

graphics::ButtonNode* gameOverPanel() {
    if (graphics::firstStage() == nullptr) return nullptr;
    for (graphics::Node* node = graphics::firstStage()->firstNode; node; node = node->next) {
        auto* button = dynamic_cast<graphics::ButtonNode*>(node);
        if (button && button->key == restartKey) return button;
    }
    return nullptr;
}

void saveShot(platform::Window* window, const char* name) {
    fs::create_directories(SKYBLAZE_SHOTS_DIR);
    EXPECT_TRUE(headless::saveScreenshot(window, std::string(SKYBLAZE_SHOTS_DIR) + "/" + name));
}

TEST_F(Skyblaze, WithoutTheBackdropItStopsBeforeAnyWindow) {
    fs::current_path(dir.path());
    expectStartFailure("Problem loading skyblaze artwork: Can't open file", 1);
}

TEST_F(Skyblaze, EveryArtworkFileIsNeeded) {
    for (const char* missing : artworkFiles) {
        freshProcess();
        fs::current_path(previousFolder);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        copyArtworkWithout(missing);
        SCOPED_TRACE(missing);
        expectStartFailure("Problem loading skyblaze artwork: Can't open file", 1);
    }
}

TEST_F(Skyblaze, ASheetShortOfTheGamesFramesIsBadArtwork) {
    // The small blast's six frames where the sprite sheet's seven belong.
    copyArtworkWithout("skysprt.asa");
    fs::copy_file("skyexp2.asa", "skysprt.asa");
    expectStartFailure("Problem loading skyblaze artwork: File/data format is bad", 1);
}

TEST_F(Skyblaze, AClassThatCannotBeRegistered) {
    inArtFolder();
    ASSERT_TRUE(platform::registerClass({className, platform::defaultWindowProc, 0, nullptr}));
    EXPECT_EQ(runSkyblaze(), 0);
    EXPECT_EQ(headless::messageBoxes(), std::vector<std::string>{"Can't register class\n"});
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(Skyblaze, AWindowThatCannotBeMade) {
    inArtFolder();
    for (platform::Operation failing : {platform::Operation::CreateWindow, platform::Operation::CreateDibBitmap}) {
        freshProcess();
        headless::failNext(failing);
        expectStartFailure("Can't create window\n", 1);
    }
}

TEST_F(Skyblaze, OpensRotorstrikeWithTheFirstFrameDrawn) {
    inArtFolder();
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame != 0) return;
        headless::WindowInfo info;
        ASSERT_TRUE(headless::windowInfo(window, info));
        EXPECT_EQ(info.className, "SKYBLAZE");
        EXPECT_EQ(info.title, "Rotorstrike");
        EXPECT_EQ(info.classStyle, 0x100Bu);
        EXPECT_EQ(info.style, platform::WindowStyle::Overlapped);
        EXPECT_EQ(info.clientWidth, 640);
        EXPECT_EQ(info.clientHeight, 480);
        EXPECT_TRUE(info.shown);
        const graphics::DisplayWindow& shown = *graphics::mainWindow;
        for (int y : {0, 479}) {
            for (int x : {0, 639}) {
                const int index = shown.canvas->raster.pixels[y * shown.canvas->raster.pitch + x];
                const platform::DibColour c = shown.bitmapInfo.colours[index];
                EXPECT_EQ(headless::screenPixel(window, x, y),
                          (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue);
            }
        }
        ASSERT_NE(crosshair(), nullptr);
        EXPECT_EQ(crosshair()->x, 320 * 256);
        EXPECT_EQ(crosshair()->y, 240 * 256);
        EXPECT_EQ(runningGame()->lives, 3);
        escape(window);
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// The gun turns with the mouse column; the crosshair and the aim stay at or
// above row 320; a stretched window's points are scaled back to the canvas.
TEST_F(Skyblaze, TheMouseAimsTheGunAndTheCrosshair) {
    inArtFolder();
    const struct {
        int x, y;
        int gunImage;
        int crossX, crossY;
    } moves[] = {{0, 10, 0, 0, 10},       {95, 100, 0, 95, 100},   {96, 100, 1, 96, 100},
                 {288, 200, 4, 288, 200}, {351, 400, 4, 351, 320}, {544, 479, 8, 544, 320},
                 {639, 321, 8, 639, 320}, {700, 10, 8, 700, 10},   {-40, 10, 0, -40, 10}};
    size_t next = 0;
    bool fired = false, stretched = false;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame == 0) return;
        const Game& game = *runningGame();
        if (next > 0 && next <= std::size(moves)) {
            const auto& m = moves[next - 1];
            EXPECT_EQ(game.gunFrame, m.gunImage) << m.x;
            EXPECT_EQ(game.gun->image, game.art.gunSheet->imageAt(m.gunImage)) << m.x;
            EXPECT_EQ(crosshair()->x, m.crossX * 256) << m.x;
            EXPECT_EQ(crosshair()->y, m.crossY * 256) << m.x;
        }
        if (next < std::size(moves)) {
            move(window, moves[next].x, moves[next].y);
            ++next;
            return;
        }
        if (next == std::size(moves)) {
            ++next;
            click(window, 100, 450);
            return;
        }
        if (!fired) {
            fired = true;
            ASSERT_NE(game.bullets[0].sprite, nullptr);
            EXPECT_EQ(game.bullets[0].velX, (100.0f - 320.0f) / 22.0f);
            EXPECT_EQ(game.bullets[0].velY, (240.0f - 320.0f) / 28.0f + 1.0f) << "fired as if at row 320";
            EXPECT_EQ(game.bullets[0].posX, bulletStartX[0]) << "the aim of the last move";
            headless::resizeClient(window, 1280, 960);
            gaveInput = true;
            return;
        }
        if (!stretched) {
            stretched = true;
            move(window, 640, 480);
            return;
        }
        EXPECT_EQ(crosshair()->x, 320 * 256);
        EXPECT_EQ(crosshair()->y, 240 * 256);
        EXPECT_EQ(game.gunFrame, 4);
        escape(window);
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// Nobody plays: four enemies get through, and Escape still ends the game over.
TEST_F(Skyblaze, EscapeEndsTheGameOverToo) {
    inArtFolder();
    int overFrame = -1;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (overFrame < 0 && runningGame()->gameOver) overFrame = frame;
        if (overFrame >= 0 && frame == overFrame + framesPerSecond) {
            EXPECT_NE(gameOverPanel(), nullptr);
            escape(window);
        }
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(overFrame, 0);
    expectEverythingReleased();
}

// The run is the same every time: the random sequence starts from the same
// state and the clock is virtual. Aiming straight ahead and firing once at
// five seconds hits the first enemy; then the player fires no more, and only
// turns the gun to the right once (which the restart keeps).
TEST_F(Skyblaze, AScriptedGameHitsTheFirstEnemyLosesRestartsAndQuits) {
    inArtFolder();
    const int aimFrame = 5, fireFrame = 5 * framesPerSecond, checkFrame = 9 * framesPerSecond, aimAgainFrame = 930;
    int hitFrame = -1, overFrame = -1, restartFrame = -1;
    int32_t spawnAtBeforeRestart = -1;
    const graphics::Node* firstEnemy = nullptr;
    std::vector<int> livesLost;  // the frames in which lives went
    int lives = 3;
    bool typedLowerR = false, typedUpperR = false, clicked = false;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        const Game& game = *runningGame();
        if (game.lives < lives) livesLost.push_back(frame);
        lives = game.lives;
        if (frame == aimFrame) move(window, 320, 240);
        if (frame == fireFrame) click(window, 320, 240);
        if (frame == 1) firstEnemy = game.enemies[0].sprite;
        if (hitFrame < 0 && game.score > 0) {
            hitFrame = frame;
            bool onStage = false;
            for (graphics::Node* node = graphics::firstStage()->firstNode; node; node = node->next) {
                if (node == firstEnemy) onStage = (node->nodeFlags & graphics::Node::PendingDelete) != 0;
            }
            EXPECT_TRUE(onStage) << "the first enemy is the one destroyed";
        }
        // A helicopter comes near at the top right: aim at it for the picture.
        if (frame == aimAgainFrame) move(window, 560, 150);
        if (frame == aimAgainFrame + 10) saveShot(window, "skyblaze.png");
        if (frame == checkFrame) {
            EXPECT_EQ(game.score, 100);
            EXPECT_EQ(game.lives, 3);
            EXPECT_STREQ(game.scoreText, "00100");
        }
        if (frame == 2 * framesPerSecond && !typedUpperR) {
            typedUpperR = true;
            type(window, "R");  // does nothing while the game runs
            return;
        }
        if (frame == 2 * framesPerSecond + 2) {
            EXPECT_FALSE(game.gameOver);
            EXPECT_EQ(game.enemiesSpawned, 1) << "no restart while the game runs";
        }

        if (overFrame < 0 && game.gameOver) {
            overFrame = frame;
            EXPECT_EQ(game.lives, 0);
            EXPECT_EQ(game.score, 100);
            EXPECT_EQ(game.gun, nullptr);
        }
        if (overFrame < 0) return;
        // The blasts play out; the panel waits; a lower-case r does nothing.
        if (frame == overFrame + 3 * framesPerSecond) {
            saveShot(window, "skyblaze-game-over.png");
            ASSERT_NE(gameOverPanel(), nullptr);
            type(window, "r");
            typedLowerR = true;
            return;
        }
        if (typedLowerR && !clicked && frame == overFrame + 3 * framesPerSecond + 2) {
            EXPECT_TRUE(game.gameOver);
            const graphics::Rect panel = gameOverPanel()->bounds;
            spawnAtBeforeRestart = game.spawnAt;
            clicked = true;
            click(window, (panel.left + panel.right) / 2,
                                   (panel.top + panel.bottom) / 2);
            return;
        }
        if (clicked && restartFrame < 0 && !game.gameOver) {
            restartFrame = frame;
            EXPECT_EQ(game.score, 0);
            EXPECT_STREQ(game.scoreText, "00000");
            EXPECT_EQ(game.lives, 3);
            EXPECT_NE(game.gun, nullptr);
            // The aim is kept, while the new gun shows its straight-ahead
            // image until the mouse moves, as at the start of the program.
            EXPECT_EQ(game.gunFrame, 8);
            EXPECT_EQ(game.gun->image, game.art.gunSheet->imageAt(4));
            EXPECT_EQ(game.spawnAt, spawnAtBeforeRestart) << "kept across the restart";
            EXPECT_EQ(gameOverPanel(), nullptr);
            EXPECT_EQ(game.enemiesSpawned, 0);
        }
        if (restartFrame >= 0 && frame == restartFrame + framesPerSecond) escape(window);
        ASSERT_LT(frame, 120 * framesPerSecond) << "the game did not end within two minutes";
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();

    EXPECT_GT(hitFrame, fireFrame);
    EXPECT_LT(hitFrame, checkFrame);
    ASSERT_EQ(livesLost.size(), 3u) << "three icons go one by one, the fourth enemy ends the game";
    EXPECT_GT(overFrame, livesLost[2]);
    EXPECT_GT(restartFrame, overFrame + 3 * framesPerSecond + 2);
    EXPECT_LE(restartFrame, overFrame + 3 * framesPerSecond + 4) << "the frame after the click";
    // The moments of this script, so that a change in the rules shows.
    EXPECT_EQ(hitFrame, 419) << "hit";
    EXPECT_EQ(overFrame, 1326) << "game over";
}

}  // namespace
}  // namespace skyblaze
