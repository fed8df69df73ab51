// skyblaze start to finish on the headless backend with the built artwork and
// a virtual clock: the start-up failures, the window, aiming and firing, a
// scripted game that hits the first enemy, lets four through, restarts from
// the game-over panel and ends with Escape.
#include "programs/game/skyblaze.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_artwork.h"
#include "graphics/canvas/canvas.h"
#include "graphics/core/image_list.h"
#include "graphics/display/display_window.h"
#include "graphics/display/frame_timer.h"
#include "graphics/scene/button_node.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/stage.h"
#include "graphics/sound/wav_file.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "programs/game/game_sound.h"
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
            frameCopies = headless::copies();
            headless::clearCopies();
            if (HasFailure() || frame > maxFrames) {
                ADD_FAILURE() << "ended at frame " << frame;
                ending = true;
                headless::pressKey(open[0], platform::Key::Escape, 27);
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
        headless::pressKey(window, platform::Key::Escape, 27);
        gaveInput = true;
    }
    bool gaveInput = false;
    // The copies of the frames since the step before.
    std::vector<headless::CopyRecord> frameCopies;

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
            click(window, (panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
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

int bulletsInFlight(const Game& game) {
    return static_cast<int>(std::count_if(std::begin(game.bullets), std::end(game.bullets),
                                          [](const Actor& a) { return a.sprite != nullptr; }));
}

// Quick clicks come as press, release, double click, release, ...: every
// press and every double click fires.
TEST_F(Skyblaze, TenQuickClicksFireTenBullets) {
    inArtFolder();
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame == 1) {
            for (int i = 0; i < 10; ++i) {
                headless::mouseMessage(
                    window, i % 2 == 0 ? MessageId::LeftButtonDown : MessageId::LeftButtonDoubleClick, 300, 200);
                headless::mouseMessage(window, MessageId::LeftButtonUp, 300, 200);
            }
            gaveInput = true;
        } else if (frame == 2) {
            EXPECT_EQ(bulletsInFlight(*runningGame()), 10);
            escape(window);
        }
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// The left stick moves the crosshair at a speed that does not depend on the
// frame rate, South fires once per press, and so does the right trigger.
TEST_F(Skyblaze, APadMovesTheCrosshairAndFires) {
    inArtFolder();
    using platform::PadAxis;
    using platform::PadButton;
    int32_t startX = 0, startY = 0;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        const Game& game = *runningGame();
        switch (frame) {
            case 1:
                headless::connectPad(window, 0);
                headless::movePadAxis(window, 0, PadAxis::LeftX, 32767);
                startX = crosshair()->x;
                startY = crosshair()->y;
                gaveInput = true;
                break;
            case 1 + framesPerSecond / 2:
                // Half a second at full tilt: 300 pixels to the right, give or take a frame.
                EXPECT_GE(crosshair()->x - startX, 280 * 256);
                EXPECT_LE(crosshair()->x - startX, 312 * 256);
                EXPECT_EQ(crosshair()->y, startY);
                EXPECT_EQ(game.gunFrame, 8) << "the gun turns with the aim";
                headless::movePadAxis(window, 0, PadAxis::LeftX, 3000);  // inside the dead zone
                headless::movePadAxis(window, 0, PadAxis::LeftY, -32768);
                gaveInput = true;
                break;
            case 2 + framesPerSecond / 2: startX = crosshair()->x; break;
            case 2 + framesPerSecond / 2 + 5:
                EXPECT_EQ(crosshair()->x, startX) << "the dead zone holds the aim";
                EXPECT_LT(crosshair()->y, startY);
                headless::movePadAxis(window, 0, PadAxis::LeftY, 0);
                headless::pressPadButton(window, 0, PadButton::South, true);
                gaveInput = true;
                break;
            case 2 + framesPerSecond / 2 + 10:
                EXPECT_EQ(bulletsInFlight(game), 1) << "a held button fires once";
                headless::pressPadButton(window, 0, PadButton::South, false);
                gaveInput = true;
                break;
            case 2 + framesPerSecond / 2 + 11:
                headless::movePadAxis(window, 0, PadAxis::RightTrigger, 32767);
                gaveInput = true;
                break;
            case 2 + framesPerSecond / 2 + 13:
                EXPECT_EQ(bulletsInFlight(game), 2);
                escape(window);
                break;
            default: break;
        }
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

TEST_F(Skyblaze, StartOnThePadRestartsAGameThatIsOver) {
    inArtFolder();
    int overFrame = -1;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame == 1) {
            headless::connectPad(window, 0);
            gaveInput = true;
        }
        if (overFrame < 0 && runningGame()->gameOver) {
            overFrame = frame;
            headless::pressPadButton(window, 0, platform::PadButton::Start, true);
            gaveInput = true;
        } else if (overFrame >= 0 && frame == overFrame + 2) {
            EXPECT_FALSE(runningGame()->gameOver);
            EXPECT_EQ(gameOverPanel(), nullptr);
            EXPECT_EQ(runningGame()->lives, 3);
            escape(window);
        }
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(overFrame, 0);
    expectEverythingReleased();
}

// Minimised, and then without the focus, the game stands still for two
// minutes each (long enough to lose every life) and goes on as it was.
TEST_F(Skyblaze, PausesWhileMinimisedOrWithoutTheFocus) {
    inArtFolder();
    const int pauseFrames = 120 * framesPerSecond;
    const int minimiseAt = 3 * framesPerSecond, restoreAt = minimiseAt + pauseFrames;
    const int blurAt = restoreAt + 10, focusAt = blurAt + pauseFrames;
    int32_t clockAtPause = 0;
    const int exitCode = runFrames(
        [&](int frame, platform::Window* window) {
            const Game& game = *runningGame();
            if (frame == minimiseAt || frame == blurAt) {
                if (frame == minimiseAt)
                    headless::minimise(window);
                else
                    headless::setFocus(window, false);
                gaveInput = true;
            } else if (frame == minimiseAt + 1 || frame == blurAt + 1) {
                clockAtPause = graphics::FrameTimer::now();
                EXPECT_TRUE(graphics::FrameTimer::isHeld());
            } else if ((frame > minimiseAt + 1 && frame < restoreAt) || (frame > blurAt + 1 && frame < focusAt)) {
                if (frame % 500 == 0) {
                    EXPECT_EQ(graphics::FrameTimer::now(), clockAtPause);
                    EXPECT_EQ(game.lives, 3);
                    EXPECT_FALSE(game.gameOver);
                }
                if (frame == blurAt + 100) {
                    click(window, 300, 200);  // no shot while paused
                }
                if (frame == blurAt + 101) {
                    EXPECT_EQ(bulletsInFlight(game), 0);
                }
            } else if (frame == restoreAt) {
                headless::restore(window);
                gaveInput = true;
            } else if (frame == focusAt) {
                headless::setFocus(window, true);
                gaveInput = true;
            } else if (frame == focusAt + 2) {
                EXPECT_FALSE(graphics::FrameTimer::isHeld());
                EXPECT_GT(graphics::FrameTimer::now(), clockAtPause);
                EXPECT_LT(graphics::FrameTimer::now(), clockAtPause + 256) << "the clock went on from where it stood";
                EXPECT_EQ(game.lives, 3);
                escape(window);
            }
        },
        focusAt + 10);
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// After an uneven stretch, back at 640 by 480 a busy frame copies only the
// areas that changed, one to one.
TEST_F(Skyblaze, AfterAResizeAndBackABusyFrameCopiesOnlyItsDirtyAreas) {
    inArtFolder();
    const int resizeAt = 2 * framesPerSecond, backAt = resizeAt + 10, checkAt = backAt + 5 * framesPerSecond;
    int movesLeft = 0;
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        if (frame == resizeAt) {
            headless::resizeClient(window, 1000, 700);
            gaveInput = true;
        } else if (frame == resizeAt + 5) {
            ASSERT_FALSE(frameCopies.empty());
            for (const headless::CopyRecord& copy : frameCopies) {
                EXPECT_TRUE(copy.stretched);
                EXPECT_EQ(copy.target.right, 1000);
            }
        } else if (frame == backAt) {
            headless::resizeClient(window, 640, 480);
            gaveInput = true;
            movesLeft = 20;
        } else if (frame > backAt + 2 && movesLeft > 0) {
            // Busy: the crosshair moves every frame, and the enemies fly.
            --movesLeft;
            ASSERT_FALSE(frameCopies.empty());
            for (const headless::CopyRecord& copy : frameCopies) {
                EXPECT_FALSE(copy.stretched);
                EXPECT_LT((copy.target.right - copy.target.left) * (copy.target.bottom - copy.target.top), 640 * 480);
            }
            move(window, 100 + 10 * movesLeft, 150);
        } else if (frame == checkAt) {
            escape(window);
        }
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// F11 shows the game fullscreen at the largest whole scale, centred, and the
// pointer aims through the picture's place; Alt+Enter brings the window back.
TEST_F(Skyblaze, FullscreenCentresTheGameAndAimsThroughIt) {
    inArtFolder();
    headless::setScreenSize(1600, 1000);  // twice 640 by 480 fits: 1280 by 960 at (160, 20)
    const int exitCode = runFrames([&](int frame, platform::Window* window) {
        switch (frame) {
            case 1:
                headless::pressKey(window, platform::Key::function(11));
                gaveInput = true;
                break;
            case 2:
                EXPECT_EQ(graphics::mainWindow->picture, (graphics::Rect{160, 20, 1440, 980}));
                move(window, 160 + 2 * 100, 20 + 2 * 150);
                break;
            case 3:
                EXPECT_EQ(crosshair()->x, 100 * 256);
                EXPECT_EQ(crosshair()->y, 150 * 256);
                headless::pressKey(window, platform::Key::LeftAlt);
                headless::pressKey(window, platform::Key::Return);
                gaveInput = true;
                break;
            case 4: {
                headless::WindowInfo info;
                ASSERT_TRUE(headless::windowInfo(window, info));
                EXPECT_EQ(info.clientWidth, 640);
                EXPECT_EQ(info.clientHeight, 480);
                escape(window);
                break;
            }
            default: break;
        }
    });
    EXPECT_EQ(exitCode, 0);
    expectEverythingReleased();
}

// The scripted game, listened to on the virtual sound device: aim and fire
// once (a far hit), let four helicopters through, Escape two seconds into the
// game over. The moments are taken from the game's state step by step: what
// a frame after a step did, it did at that step's time, and a sound it cued
// starts at the first frame of sound rendered after that time.
class ListenedGame : public Skyblaze {
protected:
    struct Moment {
        int sound;
        uint64_t at;  // the frame of sound
        int frame;    // the game's
    };
    struct Heard {
        std::vector<int16_t> recording;
        std::vector<Moment> moments;
        int32_t throughX = 0;  // where the first helicopter that got through was, last seen
    };

    // One run in a folder of the artwork and every sound but the one named
    // without (SoundFile::Count for none).
    Heard listen(int without) {
        freshProcess();
        const fs::path folder = dir.path() / std::to_string(without);
        fs::create_directories(folder);
        for (const char* name : artworkFiles) fs::copy_file(fs::path(skyblaze_test::artFolder()) / name, folder / name);
        for (int i = 0; i < SoundFile::Count; ++i) {
            if (i != without) {
                fs::copy_file(fs::path(skyblaze_test::artFolder()) / soundFileNames[i], folder / soundFileNames[i]);
            }
        }
        fs::current_path(folder);
        Heard heard;
        uint64_t renderedAtLastStep = 0;
        int bullets = 0, score = 0, lives = 3, overFrame = -1;
        int32_t nearestX = 0;
        const int exitCode = runFrames([&](int frame, platform::Window* window) {
            const Game& game = *runningGame();
            auto moment = [&](int sound) { heard.moments.push_back({sound, renderedAtLastStep, frame}); };
            const int inFlight = static_cast<int>(std::count_if(std::begin(game.bullets), std::end(game.bullets),
                                                                [](const Actor& a) { return a.sprite; }));
            if (inFlight > bullets) moment(SoundFile::Shot);
            if (game.score > score) moment(SoundFile::FarBlast);
            if (game.lives < lives) {
                if (lives == 3) heard.throughX = nearestX;
                moment(SoundFile::LifeLost);
            }
            if (game.gameOver && overFrame < 0) {
                overFrame = frame;
                moment(SoundFile::NearBlast);
                moment(SoundFile::GameOver);
            }
            bullets = inFlight;
            score = game.score;
            lives = game.lives;
            int32_t nearestDepth = INT32_MAX;
            for (const Actor& enemy : game.enemies) {
                if (enemy.sprite && enemy.sprite->depth < nearestDepth) {
                    nearestDepth = enemy.sprite->depth;
                    nearestX = enemy.sprite->x;
                }
            }
            renderedAtLastStep = headless::audioFramesRendered();
            if (frame == 5) move(window, 320, 240);
            if (frame == 5 * framesPerSecond) click(window, 320, 240);
            if (overFrame >= 0 && frame == overFrame + 2 * framesPerSecond) escape(window);
        });
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(headless::audioIsOpen()) << "closed with the game";
        EXPECT_EQ(headless::audioRecordingStart(), 0u) << "the whole game is kept";
        heard.recording = headless::audioRecording();
        fs::current_path(previousFolder);
        return heard;
    }
};

// The loudness of each channel of frames [from, to).
struct Loudness {
    double left = 0, right = 0;
};
Loudness loudness(const std::vector<int16_t>& frames, uint64_t from, uint64_t to) {
    Loudness out;
    for (uint64_t f = from; f < to; ++f) {
        out.left += std::pow(frames[2 * f], 2.0);
        out.right += std::pow(frames[2 * f + 1], 2.0);
    }
    out.left = std::sqrt(out.left / static_cast<double>(to - from));
    out.right = std::sqrt(out.right / static_cast<double>(to - from));
    return out;
}

// The gain (0 to 256) that turns sample into heard as the mixer scales, or
// -1; frames where the mix clipped (clipped says which) are left out, as
// clipping is the one step of the mix that is not a sum.
int gainOf(const int16_t* sample, const int16_t* heard, size_t frames, const std::function<bool(size_t)>& clipped) {
    size_t loudest = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (!clipped(i) && std::abs(sample[i]) > std::abs(sample[loudest])) loudest = i;
    }
    if (sample[loudest] == 0) return -1;
    const int guess = heard[2 * loudest] * 256 / sample[loudest];
    for (int gain = std::max(0, guess - 2); gain <= std::min(256, guess + 2); ++gain) {
        bool all = true;
        for (size_t i = 0; i < frames && all; ++i) all = clipped(i) || heard[2 * i] == sample[i] * gain / 256;
        if (all) return gain;
    }
    return -1;
}

// Each sound is found exactly: the game without it differs from the whole
// game by nothing before its moment and by the sound itself, scaled by its
// voice's gains, from the frame of its moment on. The rotors, heard alone
// the same way, grow louder as a helicopter nears, on its side.
TEST_F(ListenedGame, EachSoundIsHeardFromTheFrameOfItsMoment) {
    const Heard whole = listen(SoundFile::Count);
    ASSERT_EQ(whole.moments.size(), 1u + 1u + 3u + 2u) << "a shot, a hit, three lives lost and the game over";
    const uint32_t rate = graphics::Mixer::defaultRate;
    for (int sound :
         {SoundFile::Shot, SoundFile::FarBlast, SoundFile::LifeLost, SoundFile::NearBlast, SoundFile::GameOver}) {
        SCOPED_TRACE(soundFileNames[sound]);
        const Heard without = listen(sound);
        ASSERT_EQ(without.recording.size(), whole.recording.size());
        std::vector<int16_t> difference(whole.recording.size());
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = static_cast<int16_t>(whole.recording[i] - without.recording[i]);
        graphics::Sound expected;
        ASSERT_EQ(graphics::loadSoundFile(
                      (fs::path(skyblaze_test::artFolder()) / soundFileNames[sound]).string().c_str(), rate, expected),
                  graphics::ErrorCode::Ok);
        uint64_t quietUntil = 0;
        for (const Moment& m : whole.moments) {
            if (m.sound != sound) continue;
            SCOPED_TRACE(::testing::Message() << "in game frame " << m.frame);
            ASSERT_GE(m.at, quietUntil);
            for (uint64_t f = quietUntil; f < m.at; ++f) {
                ASSERT_EQ(difference[2 * f], 0) << "nothing of it before its moment, frame " << f;
                ASSERT_EQ(difference[2 * f + 1], 0) << "nothing of it before its moment, frame " << f;
            }
            ASSERT_LE(m.at + expected.frameCount, difference.size() / 2);
            size_t clippedFrames = 0;
            const auto clipped = [&](size_t i) {
                for (const std::vector<int16_t>* mix : {&whole.recording, &without.recording}) {
                    for (size_t c = 0; c < 2; ++c) {
                        const int16_t v = (*mix)[2 * (m.at + i) + c];
                        if (v >= 32767 || v == -32768) return true;
                    }
                }
                return false;
            };
            for (size_t i = 0; i < expected.frameCount; ++i) clippedFrames += clipped(i) ? 1 : 0;
            EXPECT_LT(clippedFrames, expected.frameCount / 100) << "clipping is rare";
            const int left = gainOf(expected.samples, &difference[2 * m.at], expected.frameCount, clipped);
            const int right = gainOf(expected.samples, &difference[2 * m.at + 1], expected.frameCount, clipped);
            EXPECT_GT(left, 0) << "the sound itself on the left from frame " << m.at;
            EXPECT_GT(right, 0) << "and on the right";
            EXPECT_EQ(std::max(left, right), soundVolumes[sound]) << "its volume on the near side";
            quietUntil = m.at + expected.frameCount;
        }
        graphics::freeSound(expected);
    }

    const Heard noRotors = listen(SoundFile::Rotor);
    std::vector<int16_t> rotors(whole.recording.size());
    for (size_t i = 0; i < rotors.size(); ++i)
        rotors[i] = static_cast<int16_t>(whole.recording[i] - noRotors.recording[i]);
    // The first helicopter far off in the first seconds, against the one that
    // got through in the half second before it did.
    const uint64_t through = whole.moments[2].at;
    const Loudness far = loudness(rotors, rate, 2 * rate), near = loudness(rotors, through - rate / 2, through);
    EXPECT_GT(far.left + far.right, 0.0);
    EXPECT_GT(near.left + near.right, 4 * (far.left + far.right));
    // Its pan moves out with it, and two far ones hum too: the balance leans
    // its way, at least half as far as where it was last seen.
    const double side = (whole.throughX - 320 * 256) / (320.0 * 256);
    const double balance = (near.right - near.left) / std::max(near.right, near.left);
    ASSERT_GT(std::fabs(side), 0.1) << "the script's helicopter comes from one side";
    EXPECT_GT(balance / side, 0.5) << "balance " << balance << " at canvas x " << whole.throughX / 256;
    EXPECT_LE(balance / side, 1.0) << "balance " << balance << " at canvas x " << whole.throughX / 256;
    const auto silent = [](int16_t v) { return v == 0; };
    const uint64_t overAt = whole.moments.back().at;
    EXPECT_TRUE(std::all_of(rotors.begin() + 2 * (overAt + rate / framesPerSecond), rotors.end(), silent))
        << "the game over silences the rotors";
}

}  // namespace
}  // namespace skyblaze
