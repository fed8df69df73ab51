// skyblaze's rules: bullets and enemies as actors in a small 3D world, drawn as
// perspective sprites on the game's stage; hits, explosions, lives and score.
// The program frame (skyblaze.h) owns the artwork and the stage and calls these
// once per frame; the tests drive them on a stage in memory.
#pragma once

#include <cstdint>

#include "graphics/3d/camera.h"
#include "graphics/3d/vector3.h"
#include "graphics/core/fixed.h"
#include "graphics/scene/node.h"
#include "graphics/scene/sprite.h"

namespace graphics {
class BitmapFont;
class ButtonNode;
class ColorRemapSet;
class ImageList;
class ImageNode;
class Stage;
}  // namespace graphics

namespace skyblaze {

using graphics::Fixed;

inline constexpr int bulletSlots = 16;
inline constexpr int enemySlots = 12;
inline constexpr int maxLives = 7;
inline constexpr int32_t maxScore = 99999;
inline constexpr int gunImages = 9;
// The key the game-over panel sends: upper-case R, the restart key.
inline constexpr int16_t restartKey = 82;

// Frames of the sprite sheet.
namespace SpriteFrame {
inline constexpr int Crosshair = 0;
inline constexpr int FirstBullet = 1;
inline constexpr int ScorePanel = 4;
inline constexpr int LifeIcon = 5;
inline constexpr int GameOverPanel = 6;
inline constexpr int Count = 7;
}  // namespace SpriteFrame

// The gun's image by canvas column / 32, from far left (0) to far right (8).
inline constexpr int8_t gunColumnTable[20] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8};
// Where a bullet leaves the muzzle, by gun image.
inline constexpr float bulletStartX[gunImages] = {-0.5f, -0.4f, -0.3f, -0.2f, 0.0f, 0.2f, 0.3f, 0.4f, 0.5f};
inline constexpr float bulletStartY[gunImages] = {1.15f, 1.25f, 1.3f, 1.35f, 1.35f, 1.4f, 1.3f, 1.25f, 1.15f};

inline constexpr graphics::AnimSequence bulletRun{1, 4, 4.0f};
inline constexpr graphics::AnimSequence enemyFarRun{0, 2, 8.0f};
inline constexpr graphics::AnimSequence enemyNearRun{2, 4, 8.0f};
inline constexpr graphics::AnimSequence largeBlastRun{0, 15, 7.5f};
inline constexpr graphics::AnimSequence smallBlastRun{0, 6, 6.0f};

// One bullet or enemy slot; a free slot has no sprite.
struct Actor {
    graphics::Sprite* sprite = nullptr;
    float posX = 0, posY = 0, posZ = 0;  // world units
    float velX = 0, velY = 0, velZ = 0;  // world units per second
    int32_t movedAt = 0;                 // FrameTimer time of the last move
};

// What the rules draw with; the program owns all of it for the whole run.
struct Artwork {
    const graphics::ImageList* spriteSheet = nullptr;
    const graphics::ImageList* gunSheet = nullptr;
    const graphics::ImageList* enemySheet = nullptr;
    const graphics::ImageList* largeBlastSheet = nullptr;
    const graphics::ImageList* smallBlastSheet = nullptr;
    const graphics::BitmapFont* gameFont = nullptr;
    const graphics::ColorRemapSet* tintSet = nullptr;
    const graphics::ColorRemapSet* fogSet = nullptr;
};

// lo up to, not including, hi (Fixed bounds), from the program's random sequence.
Fixed randomFixed(Fixed lo, Fixed hi);
// lo up to, not including, hi (float bounds), answered as a Fixed value.
Fixed randomFixedOf(float lo, float hi);
// n decimal digits of value, most significant first, with leading zeros; no terminating zero.
void formatDigits(char* buffer, int32_t value, int n);

// The moments the rules give the program's sound, each with where it happens
// on the canvas (Fixed x and y, and the depth).
enum class Cue : uint8_t { Shot, Hit, LifeLost, ExtraLife, GameOver };
using CueHook = void (*)(void* context, Cue cue, const graphics::NodePosition& at);

// The game state. stage must be set before the scene is made (makeScoreDisplay,
// resetLives, makeGun, resetEnemies); the stage owns every node the rules make,
// so a restart deletes the stage and makes the scene again.
class Game {
public:
    // The view of the world: made once, at start-up.
    void makeCamera();
    graphics::NodePosition projectPoint(const graphics::Vector3& world) const;
    void updateActor(Actor& actor);

    void makeGun();
    bool fireBullet(int32_t mx, int32_t my);
    void updateBullets();

    void resetEnemies();
    bool spawnEnemy();
    void scheduleEnemies();
    void updateEnemies();

    void checkHits();

    void makeLifeIcon(int i);
    void resetLives();
    void gainLife();
    void loseLife();
    void groundBlast();
    void playerDeath();

    void makeScoreDisplay();
    void addScore(int32_t points);

    // One frame of the rules in their order; they stop as soon as the game is over.
    void runRules();
    // Makes the rules' part of the scene on stage: score, lives, gun, no enemies.
    void resetScene(graphics::Stage* newStage);

    Artwork art;
    graphics::Stage* stage = nullptr;
    graphics::Camera camera;

    Actor bullets[bulletSlots];
    Actor enemies[enemySlots];
    int32_t score = 0;
    char scoreText[6] = {'0', '0', '0', '0', '0', 0};
    graphics::ButtonNode* scoreButton = nullptr;
    int32_t lives = 0;
    graphics::ImageNode* lifeIcons[maxLives] = {};
    graphics::ImageNode* gun = nullptr;
    int32_t gunFrame = 0;  // kept across restarts
    bool gameOver = false;
    int32_t enemiesSpawned = 0;
    int32_t spawnAt = 0;  // kept across restarts
    int32_t spawnMin = 0;
    int32_t spawnMax = 0;
    // Called at each cue when set; the program's sound listens here.
    CueHook cueHook = nullptr;
    void* cueContext = nullptr;

private:
    void cue(Cue what, const graphics::NodePosition& at) const {
        if (cueHook != nullptr) cueHook(cueContext, what, at);
    }
    graphics::Sprite* makeSprite(const graphics::NodePosition& at, const graphics::ImageList* frames,
                                 const graphics::AnimSequence& run, bool playOnce, int32_t focal);
    void freeSlot(Actor& actor);
};

}  // namespace skyblaze
