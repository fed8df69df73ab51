// skyblaze's rules on a stage in memory with the virtual clock and the built
// artwork: the random helpers, the camera, bullets and enemies in their slots,
// the scheduling of enemies, hits at their exact boundaries, fog, lives, score
// and the end of the game.
#include "programs/game/game_rules.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_artwork.h"
#include "graphics/display/display_reset.h"
#include "graphics/scene/button_node.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/sprite.h"
#include "platform/headless/headless_control.h"
#include "scene/scene_fixtures.h"

namespace skyblaze {
namespace {

using graphics::Node;

// The program's random sequence as a fresh process draws it.
struct ReferenceRandom {
    // Starting from 1, the first three draws are 16838, 5758 and 10113. The unsigned
    // multiplication wraps at 32 bits, which is part of the sequence, so the type must stay
    // uint32_t.
    uint32_t state = 1;
    int32_t next() {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

// Before the stage: the stage reads the clock when it is made.
struct VirtualClock {
    // Resetting the core services also puts the random sequence back to its start, which is what
    // lets a test run a ReferenceRandom beside the game.
    VirtualClock() {
        platform::headless::reset();
        graphics::resetCoreServicesForTests();
        platform::headless::setTickCount(0);
    }
    ~VirtualClock() { platform::headless::reset(); }
};

class Rules : public ::testing::Test {
protected:
    // The artwork has to be in place before resetScene, which puts up the life icons, the gun and
    // the score from it. Nothing here draws a random number, so the first enemy still gets the
    // first draw.
    void SetUp() override {
        ASSERT_TRUE(art.ok) << "the built artwork in " << skyblaze_test::artFolder();
        game.art = art.artwork();
        game.makeCamera();
        game.resetScene(&stage);
    }

    // The first millisecond at which FrameTimer reads tick t.
    static void atTick(int32_t t) { platform::headless::setTickCount(static_cast<uint32_t>((t * 1000 + 255) / 256)); }

    // An actor of the slot table moved to a world point, sprite included.
    void place(Actor& actor, float x, float y, float z) {
        // World position and sprite position are separate state, so both are written. The time of
        // the last move is left alone: an update at the same tick then moves the actor by nothing
        // and judges exactly the point given here.
        actor.posX = x;
        actor.posY = y;
        actor.posZ = z;
        actor.sprite->moveTo(game.projectPoint(graphics::Vector3{x, y, z}));
    }
    Actor& newBullet(float x, float y, float z) {
        EXPECT_TRUE(game.fireBullet(320, 240));
        Actor* last = nullptr;
        // Takes the highest occupied slot, which is the new bullet as long as no older one sits
        // above it. The tests that call this have one bullet in flight at a time.
        for (Actor& bullet : game.bullets)
            if (bullet.sprite) last = &bullet;
        place(*last, x, y, z);
        return *last;
    }
    Actor* newEnemy(float x, float y, float z) {
        Actor* before[enemySlots];
        // Notes which slots are taken before spawning, so that the new enemy can be told from
        // older ones whichever slot it lands in. With a full table the result is null.
        for (int i = 0; i < enemySlots; ++i) before[i] = game.enemies[i].sprite ? &game.enemies[i] : nullptr;
        if (!game.spawnEnemy()) return nullptr;
        for (int i = 0; i < enemySlots; ++i) {
            if (game.enemies[i].sprite && !before[i]) {
                place(game.enemies[i], x, y, z);
                return &game.enemies[i];
            }
        }
        return nullptr;
    }

    int liveNodes(const std::function<bool(Node*)>& match) const {
        int count = 0;
        for (Node* node = stage.firstNode; node; node = node->next) {
            // A deleted node is only flagged and stays linked until the stage removes it, so
            // flagged nodes must not be counted.
            if (!(node->nodeFlags & Node::PendingDelete) && match(node)) ++count;
        }
        return count;
    }
    int spritesOf(const graphics::ImageList* frames) const {
        return liveNodes([&](Node* node) {
            auto* sprite = dynamic_cast<graphics::Sprite*>(node);
            // Sprites are told apart by the sheet they play from, compared by address: bullets,
            // enemies and the two kinds of blast each use their own sheet.
            return sprite && sprite->frames == frames;
        });
    }
    int gameOverPanels() const {
        return liveNodes([](Node* node) {
            auto* button = dynamic_cast<graphics::ButtonNode*>(node);
            return button && button->key == restartKey;
        });
    }
    int lifeIconNodes() const {
        const graphics::RasterImage* icon = art.spriteSheet->imageAt(SpriteFrame::LifeIcon);
        return liveNodes([&](Node* node) {
            auto* image = dynamic_cast<graphics::ImageNode*>(node);
            return image && image->image == icon;
        });
    }

    // Members are made in this order and destroyed in reverse, so the clock must stay first: the
    // platform is reset before the stage exists and again only after the stage and the game are
    // gone.
    VirtualClock clock;
    skyblaze_test::LoadedArtwork art;
    scenetest::MemoryStage stage{640, 480, graphics::DirtyMode::MergeUnion};
    Game game;
};

TEST(RandomHelpers, FollowTheProgramsSequence) {
    graphics::resetCoreServicesForTests();
    ReferenceRandom reference;
    int32_t r = reference.next();
    // Limits and result are in 256ths, so 768 to 1536 means 3.0 to 6.0. The first draw, 16838,
    // gives 4.5416, which times 256 is 1162.64 and is cut to 1162.
    EXPECT_EQ(randomFixed(768, 1536), static_cast<Fixed>(std::trunc((3.0 + r * (3.0 / 32768)) * 256)));
    r = reference.next();
    const float t = -20.0f + 40.0f / 32768.0f * static_cast<float>(r);
    // The cut goes towards zero for negative values too: the second draw, 5758, gives -12.9712,
    // which is -3320.625 in 256ths and becomes -3320, not -3321.
    EXPECT_EQ(randomFixedOf(-20.0f, 20.0f), static_cast<Fixed>(std::trunc(t * 256.0f)));
    // Bounds: lo itself for a draw of 0, never hi.
    for (int i = 0; i < 2000; ++i) {
        // Even the largest draw, 32767, stays below the upper limit: it gives 122877 where the
        // limit is 122880.
        const Fixed v = randomFixed(160 * 256, 480 * 256);
        ASSERT_GE(v, 160 * 256);
        ASSERT_LT(v, 480 * 256);
    }
}

TEST(RandomHelpers, FormatDigitsWritesLeadingZerosAndNoTerminator) {
    const struct {
        int32_t value;
        int n;
        const char* text;
    } cases[] = {{120, 5, "00120"}, {0, 5, "00000"}, {99999, 5, "99999"}, {7, 1, "7"}, {4321, 4, "4321"}};
    for (const auto& c : cases) {
        // The x filling shows a write past the asked digits: the character after the last digit
        // must still be x.
        char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        formatDigits(buffer, c.value, c.n);
        EXPECT_EQ(std::string(buffer, c.n), c.text) << c.value;
        EXPECT_EQ(buffer[c.n], 'x') << "no terminating zero";
    }
}

TEST_F(Rules, CameraSeesStraightAheadAtTheCanvasCentre) {
    // Positions on the canvas are in 256ths of a pixel and depth in 256ths of a world unit, so 10
    // units ahead is 2560. A point at height 2 lands in the middle, so that is the camera's
    // height.
    const graphics::NodePosition p = game.projectPoint(graphics::Vector3{0.0f, 2.0f, -10.0f});
    EXPECT_EQ(p.x, 82048);  // 320.5 pixels
    EXPECT_EQ(p.y, 61312);  // 239.5
    EXPECT_EQ(p.depth, 2560);
    // Two units lower than the point above, yet the depth is just the 4 units of distance times
    // 256.
    EXPECT_EQ(game.projectPoint(graphics::Vector3{0.0f, 0.0f, -4.0f}).depth, 1024);
}

TEST_F(Rules, SceneStartsWithThreeLivesTheGunAndNoActors) {
    EXPECT_EQ(game.lives, 3);
    EXPECT_FALSE(game.gameOver);
    EXPECT_EQ(lifeIconNodes(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(game.lifeIcons[i], nullptr);
        EXPECT_EQ(game.lifeIcons[i]->x, 60 * 256);
        // The icons stack upwards from the bottom of the canvas, at rows 472, 432 and 392.
        EXPECT_EQ(game.lifeIcons[i]->y, (472 - 40 * i) * 256);
        EXPECT_EQ(game.lifeIcons[i]->depth, 512);
    }
    ASSERT_NE(game.gun, nullptr);
    EXPECT_EQ(game.gun->image, art.gunSheet->imageAt(4));
    EXPECT_EQ(game.gun->depth, 2560);
    ASSERT_NE(game.scoreButton, nullptr);
    EXPECT_STREQ(game.scoreText, "00000");
    EXPECT_EQ(game.scoreButton->blendSet, &art.tintSet);
    // The limits of the wait between enemies are in clock ticks, 256 to the second: 3 and 6
    // seconds.
    EXPECT_EQ(game.spawnMin, 768);
    EXPECT_EQ(game.spawnMax, 1536);
}

// Before any mouse move the aim is 0 although the gun shows its straight-ahead image.
TEST_F(Rules, TheFirstBulletLeavesFromTheFarLeftMuzzle) {
    // Tick 100 is set as 391 milliseconds, the first that reads as it: 391 * 256 / 1000 is
    // 100.096, while 390 would still read 99.
    atTick(100);
    ASSERT_TRUE(game.fireBullet(100, 100));
    const Actor& bullet = game.bullets[0];
    ASSERT_NE(bullet.sprite, nullptr);
    EXPECT_EQ(bullet.posX, -0.5f);
    EXPECT_EQ(bullet.posY, 1.15f);
    EXPECT_EQ(bullet.posZ, -4.0f);
    // The click's distance from the canvas centre sets the direction. Here it is (100 - 320) / 22
    // = -10 across and (240 - 100) / 28 + 1 = 6 up.
    EXPECT_EQ(bullet.velX, (100.0f - 320.0f) / 22.0f);
    EXPECT_EQ(bullet.velY, (240.0f - 100.0f) / 28.0f + 1.0f);
    EXPECT_EQ(bullet.velZ, -20.0f);
    EXPECT_EQ(bullet.movedAt, 100);
    EXPECT_EQ(bullet.sprite->depth, 1024);
    EXPECT_EQ(bullet.sprite->focal, 3840);
    EXPECT_EQ(bullet.sprite->image, art.spriteSheet->imageAt(1));
}

TEST_F(Rules, BulletsFlyUntilAHundredUnitsAway) {
    ASSERT_TRUE(game.fireBullet(320, 240));
    Actor& bullet = game.bullets[0];
    atTick(256);  // one second: 20 units further
    game.updateBullets();
    // From the muzzle at -4 the bullet goes 20 units in the second. It also climbs 1 unit, from
    // 1.15 to 2.15, because even a shot at the centre has an upward speed of 1.
    EXPECT_FLOAT_EQ(bullet.posZ, -24.0f);
    EXPECT_FLOAT_EQ(bullet.posY, 2.15f);
    EXPECT_EQ(bullet.sprite->depth, 6144);
    place(bullet, 0, 0, -100.0f);
    game.updateBullets();
    EXPECT_NE(bullet.sprite, nullptr) << "exactly 100 units is still in range";
    place(bullet, 0, 0, -100.1f);
    // The pointer is kept because the update empties the slot, while the node itself stays on the
    // stage with its flag set.
    Node* sprite = bullet.sprite;
    game.updateBullets();
    EXPECT_EQ(bullet.sprite, nullptr);
    EXPECT_TRUE(sprite->nodeFlags & Node::PendingDelete);
}

TEST_F(Rules, SlotsFullFireAndSpawnNothing) {
    for (int i = 0; i < bulletSlots; ++i) ASSERT_TRUE(game.fireBullet(320, 240)) << i;
    EXPECT_FALSE(game.fireBullet(320, 240));
    EXPECT_EQ(spritesOf(art.spriteSheet.get()), bulletSlots);
    for (int i = 0; i < enemySlots; ++i) ASSERT_TRUE(game.spawnEnemy()) << i;
    // A full table is reported by the return value alone; the enemies already flying are left as
    // they are.
    EXPECT_FALSE(game.spawnEnemy());
    EXPECT_EQ(spritesOf(art.enemySheet.get()), enemySlots);
}

TEST_F(Rules, EnemiesComeFromTheRandomSequenceAtTheirScheduledTimes) {
    ReferenceRandom reference;
    atTick(1000);
    game.scheduleEnemies();
    ASSERT_NE(game.enemies[0].sprite, nullptr);
    // The order of draws is part of the rule: across, then height, then the wait. With 16838 and
    // 5758 the enemy starts at x = 141/256 and y = 1262/256, both cut to 256ths before use.
    const float x = static_cast<float>(static_cast<Fixed>(
                        std::trunc((-20.0f + 40.0f / 32768.0f * static_cast<float>(reference.next())) * 256.0f))) /
                    256.0f;
    const float y = static_cast<float>(static_cast<Fixed>(
                        std::trunc((3.0f + 11.0f / 32768.0f * static_cast<float>(reference.next())) * 256.0f))) /
                    256.0f;
    EXPECT_EQ(game.enemies[0].posX, x);
    EXPECT_EQ(game.enemies[0].posY, y);
    EXPECT_EQ(game.enemies[0].posZ, -200.0f);
    EXPECT_EQ(game.enemies[0].velZ, 15.0f);
    EXPECT_EQ(game.enemies[0].sprite->focal, 2560);
    EXPECT_EQ(game.enemiesSpawned, 1);
    EXPECT_EQ(game.spawnMin, 743);
    EXPECT_EQ(game.spawnMax, 1511);
    const int32_t r = reference.next();
    // The wait is drawn from limits already shortened by this enemy, 743 to 1511 instead of 768 to
    // 1536. The third draw, 10113, gives 980 ticks, so the next enemy is due at 1980.
    const double wait = 743 / 256.0 + r * ((1511 / 256.0 - 743 / 256.0) / 32768.0);
    EXPECT_EQ(game.spawnAt, 1000 + static_cast<int32_t>(std::trunc(wait * 256.0)));

    // Not before spawnAt, and then at once.
    atTick(game.spawnAt - 1);
    game.scheduleEnemies();
    EXPECT_EQ(game.enemiesSpawned, 1);
    atTick(game.spawnAt);
    game.scheduleEnemies();
    EXPECT_EQ(game.enemiesSpawned, 2);
    // Each enemy is half a unit per second faster than the one before.
    EXPECT_EQ(game.enemies[1].velZ, 15.5f);
}

TEST_F(Rules, WaitsShrinkForTwentyOneEnemiesAndThenStay) {
    for (int n = 1; n <= 30; ++n) {
        // Emptying the table every round keeps slot 0 free, so the newest enemy is the one read
        // below and a full table never holds up the schedule.
        for (Actor& enemy : game.enemies) enemy.sprite = nullptr;  // the stage still owns them
        atTick(game.spawnAt);
        game.scheduleEnemies();
        ASSERT_EQ(game.enemiesSpawned, n);
        // The limits stop at 768 - 25 * 21 = 243 and 1536 - 25 * 21 = 1011, but the speed has no
        // such stop: the thirtieth enemy flies at 29 / 2 + 15 = 29.5.
        const int shrinks = std::min(n, 21);
        EXPECT_EQ(game.spawnMin, 768 - 25 * shrinks) << n;
        EXPECT_EQ(game.spawnMax, 1536 - 25 * shrinks) << n;
        EXPECT_EQ(game.enemies[0].velZ, (n - 1) / 2.0f + 15.0f);
    }
    EXPECT_EQ(game.spawnMin, 243);
    EXPECT_EQ(game.spawnMax, 1011);
}

TEST_F(Rules, AFullEnemyTableKeepsSpawnAtUntilASlotIsFree) {
    for (int i = 0; i < enemySlots; ++i) ASSERT_TRUE(game.spawnEnemy());
    // Long overdue at tick 1000. A failed spawn must leave the due time, the count and the limits
    // untouched, so that the enemy comes as soon as a slot is free.
    game.spawnAt = 500;
    atTick(1000);
    game.scheduleEnemies();
    EXPECT_EQ(game.spawnAt, 500);
    // Still 0 after the spawns above, because the count belongs to scheduleEnemies and not to
    // spawnEnemy.
    EXPECT_EQ(game.enemiesSpawned, 0);
    EXPECT_EQ(game.spawnMin, 768);

    game.enemies[5].sprite->nodeFlags |= Node::PendingDelete;
    game.enemies[5].sprite = nullptr;
    atTick(1001);
    game.scheduleEnemies();
    EXPECT_NE(game.enemies[5].sprite, nullptr);
    EXPECT_EQ(game.enemiesSpawned, 1);
    // Only the lower bound is checked: the wait counts from the tick of the actual spawn, 1001,
    // and not from the missed time 500.
    EXPECT_GE(game.spawnAt, 1001 + 743);
}

TEST_F(Rules, DistantEnemiesSitInTheFogAndNearOnesShowTheirNearFrames) {
    const struct {
        float z;
        int fogTable;  // -1: near frames
    } cases[] = {{-200.0f, 6}, {-100.0f, 2}, {-45.0f, 0}, {-40.0f, 0}, {-39.9f, -1}, {-8.0f, -1}};
    for (const auto& c : cases) {
        // Enemy and update share the same tick, so the enemy does not move and -40 and -39.9 are
        // judged exactly on either side of the change of frames.
        Actor* enemy = newEnemy(0, 5, c.z);
        ASSERT_NE(enemy, nullptr);
        game.updateEnemies();
        if (c.fogTable >= 0) {
            EXPECT_EQ(enemy->sprite->remapTable, art.fogSet.tables[c.fogTable]) << c.z;
            EXPECT_EQ(enemy->sprite->sequence.first, enemyFarRun.first) << c.z;
        } else {
            EXPECT_EQ(enemy->sprite->sequence.first, enemyNearRun.first) << c.z;
            EXPECT_EQ(enemy->sprite->sequence.stop, enemyNearRun.stop) << c.z;
        }
        enemy->sprite->nodeFlags |= Node::PendingDelete;
        enemy->sprite = nullptr;
    }
}

// x differences truncate to whole units below 3.5, y differences below 2,
// depths must be nearer than 4 units.
TEST_F(Rules, HitsAtTheirExactBoundaries) {
    // For example 3.9 across is cut to 3 and hits, while 4.0 stays 4 and misses; 1.9 up is cut to
    // 1 and hits. Depth is not cut, so 3.99 hits and 4.0 misses. Seven cases hit, which makes 700
    // points, too few for an extra life.
    const struct {
        float dx, dy, dz;
        bool hit;
    } cases[] = {
        {3.9f, 0, 0, true},   {4.0f, 0, 0, false},  {-3.9f, 0, 0, true}, {-4.0f, 0, 0, false},
        {0, 1.9f, 0, true},   {0, 2.0f, 0, false},  {0, -1.9f, 0, true}, {0, -2.0f, 0, false},
        {0, 0, -3.99f, true}, {0, 0, -4.0f, false}, {0, 0, 3.99f, true}, {3.9f, 1.9f, 3.99f, true},
    };
    int expectedScore = 0;
    for (const auto& c : cases) {
        Actor* enemy = newEnemy(2.0f, 6.0f, -50.0f);
        ASSERT_NE(enemy, nullptr);
        Actor& bullet = newBullet(2.0f + c.dx, 6.0f + c.dy, -50.0f + c.dz);
        // Read before the check, because a hit takes the sprite out of the enemy's slot and the
        // blast has to appear at the same place.
        const graphics::NodePosition blastAt{enemy->sprite->x, enemy->sprite->y, enemy->sprite->depth};
        game.checkHits();
        const std::string what = std::to_string(c.dx) + ", " + std::to_string(c.dy) + ", " + std::to_string(c.dz);
        if (c.hit) {
            expectedScore += 100;
            EXPECT_EQ(bullet.sprite, nullptr) << what;
            EXPECT_EQ(enemy->sprite, nullptr) << what;
            ASSERT_EQ(spritesOf(art.largeBlastSheet.get()), 1) << what;
            for (Node* node = stage.firstNode; node; node = node->next) {
                auto* blast = dynamic_cast<graphics::Sprite*>(node);
                if (!blast || blast->frames != art.largeBlastSheet.get()) continue;
                EXPECT_EQ(blast->x, blastAt.x);
                EXPECT_EQ(blast->y, blastAt.y);
                EXPECT_EQ(blast->depth, blastAt.depth);
                EXPECT_EQ(blast->focal, 10240);
                EXPECT_TRUE(blast->spriteFlags & graphics::Sprite::PlayOnce);
            }
        } else {
            EXPECT_NE(bullet.sprite, nullptr) << what;
            EXPECT_NE(enemy->sprite, nullptr) << what;
            EXPECT_EQ(spritesOf(art.largeBlastSheet.get()), 0) << what;
        }
        EXPECT_EQ(game.score, expectedScore) << what;
        // After a miss both actors are still in their slots and would take part in the next case,
        // so they are removed here; after a hit the slots are already empty.
        for (Actor* actor : {&bullet, enemy}) {
            if (!actor->sprite) continue;
            actor->sprite->nodeFlags |= Node::PendingDelete;
            actor->sprite = nullptr;
        }
        stage.tick();
        // The blast of a hit belongs to no slot and has to be found on the stage. Setting the flag
        // leaves the links alone, so the walk can go on; the tick that follows clears it away
        // before the next case counts blasts.
        for (Node* node = stage.firstNode; node; node = node->next) {
            if (dynamic_cast<graphics::Sprite*>(node)) node->nodeFlags |= Node::PendingDelete;
        }
        stage.tick();
    }
}

TEST_F(Rules, ABulletDestroysOneEnemyOfTwoInReach) {
    Actor* first = newEnemy(0, 5, -30);
    Actor* second = newEnemy(1, 5, -30);
    // Half a unit from both enemies, so either could be hit. The hit uses up the bullet, and only
    // one score of 100 is given.
    Actor& bullet = newBullet(0.5f, 5, -30);
    game.checkHits();
    EXPECT_EQ(bullet.sprite, nullptr);
    EXPECT_EQ(first->sprite, nullptr) << "the first enemy slot is tried first";
    EXPECT_NE(second->sprite, nullptr);
    EXPECT_EQ(game.score, 100);
}

TEST_F(Rules, EveryThousandPointsGiveALifeUpToSeven) {
    for (int i = 0; i < 9; ++i) game.addScore(100);
    EXPECT_EQ(game.lives, 3);
    EXPECT_STREQ(game.scoreText, "00900");
    game.addScore(100);
    EXPECT_EQ(game.score, 1000);
    EXPECT_STREQ(game.scoreText, "01000");
    EXPECT_EQ(game.lives, 4);
    ASSERT_NE(game.lifeIcons[3], nullptr);
    EXPECT_EQ(game.lifeIcons[3]->y, (472 - 120) * 256);
    EXPECT_EQ(lifeIconNodes(), 4);
    // 4000 more points cross four thousands, but 2000, 3000 and 4000 already bring the lives from
    // 4 to 7, so 5000 adds nothing.
    for (int i = 0; i < 40; ++i) game.addScore(100);
    EXPECT_EQ(game.score, 5000);
    EXPECT_EQ(game.lives, 7);
    EXPECT_EQ(lifeIconNodes(), 7) << "no eighth icon";
}

TEST_F(Rules, TheScoreStopsAt99999AndGivesNoMoreLives) {
    // The next 100 points would make 100000, which does not fit the five digits shown. The score
    // is held at 99999, and the thousand that was not reached gives no life.
    game.score = 99900;
    game.addScore(100);
    EXPECT_EQ(game.score, 99999);
    EXPECT_STREQ(game.scoreText, "99999");
    EXPECT_EQ(game.lives, 3);
    game.addScore(100);
    EXPECT_EQ(game.score, 99999);
    EXPECT_EQ(game.lives, 3);
}

// The three icons go one by one; the fourth enemy through ends the game, and
// a fifth getting through in the same frame changes nothing more.
TEST_F(Rules, TheFourthEnemyThroughEndsTheGameOnce) {
    for (int lost = 1; lost <= 3; ++lost) {
        // Icons go from the highest index down, 2, 1, 0. The pointer is saved first because losing
        // the life empties the entry.
        Node* icon = game.lifeIcons[3 - lost];
        ASSERT_NE(newEnemy(0, 5, -6.5f), nullptr);
        game.updateEnemies();
        EXPECT_EQ(game.lives, 3 - lost);
        EXPECT_EQ(game.lifeIcons[3 - lost], nullptr);
        EXPECT_TRUE(icon->nodeFlags & Node::PendingDelete);
        EXPECT_FALSE(game.gameOver);
        // The clock stands still through this loop, so the blasts of earlier lives have not played
        // out and are still counted.
        EXPECT_EQ(spritesOf(art.smallBlastSheet.get()), lost) << "a ground blast per life";
        EXPECT_NE(game.gun, nullptr);
        stage.tick();
    }
    EXPECT_EQ(lifeIconNodes(), 0);

    Node* gun = game.gun;
    // They take slots in the order made here, and the update walks the slots in that order: the
    // fourth ends the game before the fifth and the far one are looked at.
    Actor* fourth = newEnemy(0, 5, -6.5f);
    Actor* fifth = newEnemy(3, 5, -6.0f);
    Actor* far = newEnemy(0, 5, -150.0f);
    ASSERT_TRUE(fourth && fifth && far);
    const graphics::RasterImage* farLook = far->sprite->image;
    game.updateEnemies();
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(fourth->sprite, nullptr);
    EXPECT_EQ(game.gun, nullptr);
    EXPECT_TRUE(gun->nodeFlags & Node::PendingDelete);
    EXPECT_EQ(gameOverPanels(), 1);
    EXPECT_EQ(spritesOf(art.smallBlastSheet.get()), 4);
    EXPECT_EQ(spritesOf(art.largeBlastSheet.get()), 1) << "the gun's own blast";
    EXPECT_NE(fifth->sprite, nullptr) << "the walk stopped at the enemy that ended the game";
    EXPECT_EQ(far->sprite->image, farLook);

    // The rules stay stopped, and a further loss does not run the sequence again.
    game.runRules();
    // Called directly, past the stopped rules, to show that loseLife itself does nothing once the
    // game is over.
    game.loseLife();
    EXPECT_EQ(gameOverPanels(), 1);
    EXPECT_EQ(spritesOf(art.largeBlastSheet.get()), 1);
    EXPECT_NE(fifth->sprite, nullptr);
    for (Node* node = stage.firstNode; node; node = node->next) {
        auto* panel = dynamic_cast<graphics::ButtonNode*>(node);
        if (!panel || panel->key != restartKey) continue;
        EXPECT_EQ(panel->x, 280 * 256);
        EXPECT_EQ(panel->y, 240 * 256);
        EXPECT_EQ(panel->depth, 256);
        EXPECT_EQ(panel->blendSet, &art.tintSet);
        EXPECT_EQ(panel->buttonKind, graphics::ButtonKind::Click);
    }
}

// The rules tell the sound each moment, where it happens: the shot from the
// muzzle, the hit at the blast, the extra life at every 1000 points while a
// life can be had, each life lost, and the game over once.
TEST_F(Rules, EveryMomentOfTheGameIsCuedWhereItHappens) {
    struct Heard {
        Cue cue;
        graphics::NodePosition at;
    };
    std::vector<Heard> heard;
    // The hook gets its state only through this pointer, so the list must outlive every cue of the
    // test.
    game.cueContext = &heard;
    game.cueHook = [](void* context, Cue cue, const graphics::NodePosition& at) {
        static_cast<std::vector<Heard>*>(context)->push_back(Heard{cue, at});
    };
    auto expectOnly = [&](Cue cue, const char* what) {
        ASSERT_EQ(heard.size(), 1u) << what;
        EXPECT_EQ(heard[0].cue, cue) << what;
    };

    newBullet(0, 5, -30);
    expectOnly(Cue::Shot, "a shot");
    // The cue comes while the bullet is being fired, before newBullet moves it, so the place heard
    // is the muzzle for aim 0 and not the point asked for.
    const graphics::NodePosition muzzle = game.projectPoint(graphics::Vector3{bulletStartX[0], bulletStartY[0], -4.0f});
    EXPECT_EQ(heard[0].at.x, muzzle.x);
    EXPECT_EQ(heard[0].at.depth, 1024);
    heard.clear();

    Actor* enemy = newEnemy(0, 5, -30);
    ASSERT_NE(enemy, nullptr);
    const graphics::NodePosition blast{enemy->sprite->x, enemy->sprite->y, enemy->sprite->depth};
    game.checkHits();
    expectOnly(Cue::Hit, "a hit");
    EXPECT_EQ(heard[0].at.x, blast.x);
    EXPECT_EQ(heard[0].at.depth, blast.depth);
    heard.clear();

    // The hit above already gave 100, so this makes 900 and the next 100 reaches the first
    // thousand.
    game.addScore(800);
    EXPECT_TRUE(heard.empty()) << "900 points";
    game.addScore(100);
    expectOnly(Cue::ExtraLife, "1000 points");
    heard.clear();
    // One life for each call, at 2000, 3000 and 4000 points, which brings the lives from 4 to 7.
    for (int i = 0; i < 3; ++i) game.addScore(1000);
    EXPECT_EQ(game.lives, 7);
    EXPECT_EQ(heard.size(), 3u);
    heard.clear();
    game.addScore(1000);
    EXPECT_TRUE(heard.empty()) << "no eighth life, no sound";

    // Seven losses take the lives from 7 to 0 and each is cued as a life lost. The game ends only
    // with the loss after that, which is cued as the game over alone.
    for (int i = 0; i < 7; ++i) game.loseLife();
    ASSERT_EQ(heard.size(), 7u);
    for (const Heard& h : heard) EXPECT_EQ(h.cue, Cue::LifeLost);
    heard.clear();
    game.loseLife();
    expectOnly(Cue::GameOver, "the game over");
    heard.clear();
    game.loseLife();
    EXPECT_TRUE(heard.empty()) << "once";
}

}  // namespace
}  // namespace skyblaze
