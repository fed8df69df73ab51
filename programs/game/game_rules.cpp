// The rules of skyblaze, in the order a frame runs them.
#include "programs/game/game_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "graphics/colour/colour_remap.h"
#include "graphics/core/image_list.h"
#include "graphics/core/random.h"
#include "graphics/display/frame_timer.h"
#include "graphics/scene/button_node.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/stage.h"

namespace skyblaze {

using graphics::NodePosition;
using graphics::Vector3;

namespace {

// Moves bullets and enemies in world units and projects each to a canvas point with a Fixed depth,
// which the range, fog and hit tests then read. A slot is in use while its sprite pointer is set;
// the stage owns the sprite itself. After makeCamera, resetScene builds the nodes on a fresh stage
// and runRules advances them a frame. Enemies that get through cost lives, hits score, and both
// reach the cue hook.
constexpr Fixed whole(int pixels) { return graphics::toFixed(pixels); }

// Node depths, in Fixed units.
constexpr Fixed gunDepth = 2560;
constexpr Fixed panelDepth = 512;
constexpr Fixed gameOverDepth = 256;
constexpr Fixed groundBlastDepth = 2048;
constexpr Fixed deathBlastDepth = 1280;
// Focal distances of the perspective sprites.
constexpr int32_t bulletFocal = 3840;
constexpr int32_t enemyFocal = 2560;
constexpr int32_t blastFocal = 10240;
// A bullet farther than 100 units is gone; an enemy nearer than 7 got through,
// nearer than 40 shows its near frames, and farther than that sits in the fog.
constexpr Fixed bulletRange = 25600;
constexpr Fixed throughDepth = 1792;
constexpr Fixed nearDepth = 10240;
constexpr int fogTables = 8;
constexpr float bulletStartZ = -4.0f;
constexpr float enemyStartZ = -200.0f;
// Hits: nearer than 4 units in depth, and whole-unit differences below these.
constexpr Fixed hitDepth = 1024;
constexpr float hitX = 3.5f;
constexpr float hitY = 2.0f;
constexpr int32_t pointsPerHit = 100;
constexpr int32_t pointsPerLife = 1000;

Fixed truncatedFixed(double value) { return static_cast<Fixed>(std::trunc(value * 256.0)); }

}  // namespace

// The draw is scaled by the span over 32768: with bounds 768 and 1536, a draw of 16384 gives 3 +
// 1.5 = 4.5, answered as 1152.
Fixed randomFixed(Fixed lo, Fixed hi) {
    const double low = lo / 256.0;
    const double t = low + graphics::nextRandom() * ((hi / 256.0 - low) / 32768.0);
    return truncatedFixed(t);
}

Fixed randomFixedOf(float lo, float hi) {
    const float t = lo + (hi - lo) / 32768.0f * static_cast<float>(graphics::nextRandom());
    return static_cast<Fixed>(std::trunc(t * 256.0f));
}

// power starts at the first digit's place, 10000 for n = 5, so 42 comes out as 00042. The value
// must be non-negative and have at most n digits, or other characters than digits appear.
void formatDigits(char* buffer, int32_t value, int n) {
    int32_t power = 1;
    for (int k = 1; k < n; ++k) power *= 10;
    for (int k = n; k >= 1; --k) {
        const int32_t digit = value / power;
        *buffer++ = static_cast<char>('0' + digit);
        value -= digit * power;
        power /= 10;
    }
}

void Game::makeCamera() {
    camera.position = Vector3{0.0f, 2.0f, 0.0f};
    camera.angleX = camera.angleY = camera.angleZ = 0;
    camera.fieldOfView = 1.5708f;
    camera.width = 640;
    camera.height = 480;
    camera.aspect = 0.75f;
    camera.computeView();
}

// Every actor stays in front of the camera, so the projection always succeeds.
NodePosition Game::projectPoint(const Vector3& world) const {
    graphics::ScreenPoint point;
    camera.project(camera.toCamera(world), point);
    return NodePosition{point.x, point.y, -static_cast<Fixed>(std::trunc(world.z * 256.0f))};
}

void Game::updateActor(Actor& actor) {
    const int32_t now = graphics::FrameTimer::now();
    // The clock counts 256 to the second, so movement does not depend on the frame rate: at velZ
    // -20, 8 ticks move the actor 0.625 units. The program holds the clock during a pause, so no
    // jump follows one.
    const float dt = static_cast<float>(now) / 256.0f - static_cast<float>(actor.movedAt) / 256.0f;
    actor.movedAt = now;
    actor.posX += actor.velX * dt;
    actor.posY += actor.velY * dt;
    actor.posZ += actor.velZ * dt;
    actor.sprite->moveTo(projectPoint(Vector3{actor.posX, actor.posY, actor.posZ}));
}

graphics::Sprite* Game::makeSprite(const NodePosition& at, const graphics::ImageList* frames,
                                   const graphics::AnimSequence& run, bool playOnce, int32_t focal) {
    auto* sprite = new (std::nothrow) graphics::Sprite(stage, at, frames, run, playOnce);
    if (sprite != nullptr) sprite->setFocal(focal);
    return sprite;
}

// The stage destroys the sprite at its next tick.
void Game::freeSlot(Actor& actor) {
    actor.sprite->nodeFlags |= graphics::Node::PendingDelete;
    // Clearing the pointer frees the slot at once: the loops skip it, and a new actor may take it
    // before the old sprite is destroyed.
    actor.sprite = nullptr;
}

void Game::makeGun() {
    gun = new (std::nothrow)
        graphics::ImageNode(stage, NodePosition{whole(320), whole(476), gunDepth}, art.gunSheet->imageAt(4));
    for (Actor& bullet : bullets) bullet.sprite = nullptr;
}

bool Game::fireBullet(int32_t mx, int32_t my) {
    Actor* slot = std::find_if(std::begin(bullets), std::end(bullets), [](const Actor& a) { return !a.sprite; });
    if (slot == std::end(bullets)) return false;
    const Vector3 start{bulletStartX[gunFrame], bulletStartY[gunFrame], bulletStartZ};
    const NodePosition at = projectPoint(start);
    graphics::Sprite* sprite = makeSprite(at, art.spriteSheet, bulletRun, false, bulletFocal);
    if (sprite == nullptr) return false;
    slot->sprite = sprite;
    slot->posX = start.x;
    slot->posY = start.y;
    slot->posZ = start.z;
    // Column 540 gives (540 - 320) / 22 = 10 units a second sideways. Rows grow downward but world
    // y grows upward, so the next line subtracts the other way round: row 100 gives 140 / 28 + 1 =
    // 6.
    slot->velX = (static_cast<float>(mx) - 320.0f) / 22.0f;
    slot->velY = (240.0f - static_cast<float>(my)) / 28.0f + 1.0f;
    slot->velZ = -20.0f;
    slot->movedAt = graphics::FrameTimer::now();
    cue(Cue::Shot, at);
    return true;
}

void Game::updateBullets() {
    for (Actor& bullet : bullets) {
        if (!bullet.sprite) continue;
        updateActor(bullet);
        if (bullet.sprite->depth > bulletRange) freeSlot(bullet);
    }
}

// Puts the gap between spawns back to 3 to 6 seconds. The pointers are dropped without flagging
// the sprites, because those belonged to the old stage and went with it; makeGun does the same for
// bullets.
void Game::resetEnemies() {
    enemiesSpawned = 0;
    spawnMin = 768;
    spawnMax = 1536;
    for (Actor& enemy : enemies) enemy.sprite = nullptr;
}

bool Game::spawnEnemy() {
    Actor* slot = std::find_if(std::begin(enemies), std::end(enemies), [](const Actor& a) { return !a.sprite; });
    if (slot == std::end(enemies)) return false;
    const float x = static_cast<float>(randomFixedOf(-20.0f, 20.0f)) / 256.0f;
    const float y = static_cast<float>(randomFixedOf(3.0f, 14.0f)) / 256.0f;
    const Vector3 start{x, y, enemyStartZ};
    graphics::Sprite* sprite = makeSprite(projectPoint(start), art.enemySheet, enemyFarRun, false, enemyFocal);
    if (sprite == nullptr) return false;
    slot->sprite = sprite;
    slot->posX = start.x;
    slot->posY = start.y;
    slot->posZ = start.z;
    slot->velX = 0;
    slot->velY = 0;
    // Each enemy is half a unit a second faster than the one before: 15 for the first, 19.5 for
    // the tenth. scheduleEnemies raises the count only after a successful spawn.
    slot->velZ = static_cast<float>(enemiesSpawned / 2.0 + 15.0);
    slot->movedAt = graphics::FrameTimer::now();
    return true;
}

// With every slot taken, spawnAt stays, so an enemy comes in the first frame
// that finds a slot free again.
void Game::scheduleEnemies() {
    if (graphics::FrameTimer::now() < spawnAt || !spawnEnemy()) return;
    ++enemiesSpawned;
    // Both bounds shrink together, so the spread stays 3 seconds. The lower one falls 21 times,
    // from 768 to 243, and the upper one ends at 1011.
    if (spawnMin > 256) {
        spawnMin -= 25;
        spawnMax -= 25;
    }
    spawnAt = graphics::FrameTimer::now() + randomFixed(spawnMin, spawnMax);
}

// The enemy that ends the game stops the walk: another one getting through in
// the same frame must not run the game-over sequence again.
void Game::updateEnemies() {
    for (Actor& enemy : enemies) {
        if (!enemy.sprite) continue;
        updateActor(enemy);
        graphics::Sprite* sprite = enemy.sprite;
        const Fixed d = sprite->depth;
        if (d < throughDepth) {
            freeSlot(enemy);
            loseLife();
            if (gameOver) return;
        } else if (d < nearDepth) {
            // Waiting for the first far frame lets the far run finish its cycle. Once a near frame
            // shows, the test fails, so the near run is not restarted in every frame.
            if (sprite->image == art.enemySheet->imageAt(enemyFarRun.first)) sprite->setSequence(enemyNearRun, true);
        } else {
            // One table per 24 units beyond 40: a new enemy at 200 units has d = 51200, and 40960
            // / 24 = 1706, which >> 8 makes 6. The clamp keeps anything farther on the last table.
            const int k = std::clamp(((d - nearDepth) / 24) >> 8, 0, fogTables - 1);
            sprite->remapTable = art.fogSet->tables[k];
        }
    }
}

void Game::checkHits() {
    for (Actor& bullet : bullets) {
        if (!bullet.sprite) continue;
        for (Actor& enemy : enemies) {
            if (!enemy.sprite) continue;
            const Fixed depthGap = bullet.sprite->depth - enemy.sprite->depth;
            if (!(depthGap > -hitDepth && depthGap < hitDepth)) continue;
            // Truncation makes the limit a whole unit: a gap of 3.9 becomes 3 and hits, while 4.0
            // misses. In y, 1.9 hits and 2.0 misses.
            if (!(std::fabs(std::trunc(bullet.posX - enemy.posX)) < hitX)) continue;
            if (!(std::fabs(std::trunc(bullet.posY - enemy.posY)) < hitY)) continue;
            // Taken before freeSlot clears the pointers it reads. Adding the stage's origin gives
            // the canvas position that makeSprite and the cue take.
            const NodePosition blast{enemy.sprite->x + stage->originX, enemy.sprite->y + stage->originY,
                                     enemy.sprite->depth};
            freeSlot(bullet);
            freeSlot(enemy);
            makeSprite(blast, art.largeBlastSheet, largeBlastRun, true, blastFocal);
            cue(Cue::Hit, blast);
            addScore(pointsPerHit);
            // The bullet's sprite is null now, so testing it against another enemy would
            // dereference a null pointer.
            break;
        }
    }
}

void Game::makeLifeIcon(int i) {
    lifeIcons[i] =
        new (std::nothrow) graphics::ImageNode(stage, NodePosition{whole(60), whole(472 - 40 * i), panelDepth},
                                               art.spriteSheet->imageAt(SpriteFrame::LifeIcon));
}

void Game::resetLives() {
    lives = 3;
    std::fill(std::begin(lifeIcons), std::end(lifeIcons), nullptr);
    for (int i = 0; i < 3; ++i) makeLifeIcon(i);
    gameOver = false;
}

void Game::gainLife() {
    if (lives >= maxLives) return;
    makeLifeIcon(lives);
    ++lives;
    cue(Cue::ExtraLife, NodePosition{whole(60), whole(472 - 40 * (lives - 1)), panelDepth});
}

void Game::loseLife() {
    if (gameOver) return;
    // lives counts spares: starting from 3 with none gained, three enemies may get through and the
    // fourth ends the game.
    if (lives == 0) {
        playerDeath();
        auto* panel = new (std::nothrow) graphics::ButtonNode(
            stage, NodePosition{whole(280), whole(240), gameOverDepth}, art.spriteSheet, SpriteFrame::GameOverPanel,
            graphics::ButtonLabel{}, graphics::ButtonKind::Click, restartKey);
        if (panel != nullptr) panel->blendSet = art.tintSet;
        gameOver = true;
        cue(Cue::GameOver, NodePosition{whole(320), whole(440), deathBlastDepth});
        return;
    }
    --lives;
    if (lifeIcons[lives] != nullptr) lifeIcons[lives]->nodeFlags |= graphics::Node::PendingDelete;
    lifeIcons[lives] = nullptr;
    groundBlast();
    cue(Cue::LifeLost, NodePosition{whole(60), whole(472 - 40 * lives), panelDepth});
}

void Game::groundBlast() {
    const Fixed x = randomFixed(whole(160), whole(480));
    makeSprite(NodePosition{x, whole(420), groundBlastDepth}, art.smallBlastSheet, smallBlastRun, true, blastFocal);
}

void Game::playerDeath() {
    groundBlast();
    makeSprite(NodePosition{whole(320), whole(440), deathBlastDepth}, art.largeBlastSheet, largeBlastRun, true,
               blastFocal);
    if (gun != nullptr) gun->nodeFlags |= graphics::Node::PendingDelete;
    gun = nullptr;
}

void Game::makeScoreDisplay() {
    score = 0;
    formatDigits(scoreText, 0, 5);
    scoreButton = new (std::nothrow) graphics::ButtonNode(
        stage, NodePosition{whole(388), whole(388), panelDepth}, art.spriteSheet, SpriteFrame::ScorePanel,
        graphics::ButtonLabel{scoreText, -1, -1, art.gameFont}, graphics::ButtonKind::Click, 0);
    if (scoreButton != nullptr) scoreButton->blendSet = art.tintSet;
}

void Game::addScore(int32_t points) {
    score = std::min(score + points, maxScore);
    // A life comes only when the total lands exactly on a multiple of 1000, which steps of 100 do
    // at every tenth hit. The capped 99999 leaves 999, so it gives none.
    if (score % pointsPerLife == 0) gainLife();
    formatDigits(scoreText, score, 5);
    if (scoreButton != nullptr) scoreButton->setText(scoreText);
}

// Bullets and enemies both move before checkHits compares them. gameOver is tested at each step
// because updateEnemies can set it; from then on the actors are no longer moved.
void Game::runRules() {
    if (!gameOver) updateBullets();
    if (!gameOver) updateEnemies();
    if (!gameOver) checkHits();
    if (!gameOver) scheduleEnemies();
}

// The stage pointer is set first because the makers below put their nodes on it. Nothing here
// deletes earlier nodes, so the caller must have deleted the old stage.
void Game::resetScene(graphics::Stage* newStage) {
    stage = newStage;
    makeScoreDisplay();
    resetLives();
    makeGun();
    resetEnemies();
}

}  // namespace skyblaze
