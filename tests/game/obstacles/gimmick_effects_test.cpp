// The spin pad's turn and its fading away, and the two one-shot hit effects.
#include <gtest/gtest.h>

#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite11.h"
#include "game/obstacles/explosion_sprite.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/miss_effect_sprite.h"
#include "game/obstacles/stamp_sprite.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using testing::CourseTest;

TEST_F(CourseTest, SpinPadTurnsCounterClockwiseOneAndAHalfTurnsASecond) {
    engine::RefPtr<GimmickSprite> pad = GimmickSprite::create();
    ASSERT_NE(pad.get(), nullptr);
    EXPECT_EQ(pad->getStatus(), 0);
    scene->addChild(pad);
    // Sixty frames of 1/60 s make one second, so 1.5 turns of 360 degrees give 540; the minus sign
    // is counter-clockwise. The angle keeps accumulating and is not wrapped at a full turn.
    frames(60);
    EXPECT_NEAR(pad->getRotation(), -540.0f, 0.01f);
    frames(60);
    EXPECT_NEAR(pad->getRotation(), -1080.0f, 0.01f);
}

TEST_F(CourseTest, UsedPadFadesAndLeavesOnTheFirstFadesEnd) {
    // The reference keeps the pad alive after the scene drops it, so its parent can still be read
    // at the end.
    engine::RefPtr<GimmickSprite> pad = GimmickSprite::create();
    scene->addChild(pad);
    pad->disappear();
    frames(15);
    // Called mid-fade, this must not restart the fade: the pad is still attached at frame 29 and
    // gone by frame 31, counted from the first call.
    pad->disappear();
    EXPECT_EQ(pad->getStatus(), 1);
    EXPECT_LT(pad->getOpacity(), 255);
    frames(14);
    EXPECT_EQ(pad->getParent(), scene.get());
    frames(2);
    EXPECT_EQ(pad->getParent(), nullptr);
}

TEST_F(CourseTest, SparkIsGoneThreeTenthsOfASecondAfterItAppears) {
    engine::RefPtr<MissEffectSprite> spark = MissEffectSprite::create();
    ASSERT_NE(spark.get(), nullptr);
    EXPECT_TRUE(shows(spark, "main_effect_spark_1.png"));
    scene->addChild(spark);
    // Six pictures over 0.3 s last 0.05 s each, so at 0.15 s the fourth has just come up.
    frames(9);
    EXPECT_TRUE(shows(spark, "main_effect_spark_4.png"));
    frames(8);
    EXPECT_EQ(spark->getParent(), scene.get());
    frames(2);
    EXPECT_EQ(spark->getParent(), nullptr);
}

TEST_F(CourseTest, ExplosionPlaysItsEightFramesThenFadesAndStays) {
    engine::RefPtr<ExplosionSprite> explosion = ExplosionSprite::create();
    ASSERT_NE(explosion.get(), nullptr);
    // The red tint must give way to white once the effect runs.
    explosion->setColor(engine::Color3B{255, 0, 0});
    explosion->startAction();
    scene->addChild(explosion);
    frames(2);
    EXPECT_EQ(explosion->getColor(), (engine::Color3B{255, 255, 255}));
    // At frame 47 the last picture is still fully opaque; by frame 57 it has faded out.
    frames(45);
    EXPECT_TRUE(shows(explosion, "main_effect_8.png"));
    EXPECT_EQ(explosion->getOpacity(), 255);
    frames(10);
    EXPECT_EQ(explosion->getOpacity(), 0);
    // Unlike the spark, the faded explosion does not remove itself from its parent.
    EXPECT_EQ(explosion->getParent(), scene.get());
}

TEST_F(CourseTest, ObstaclesWithoutTheirPicturesAreNotMade) {
    // Empties the cache that SetUp filled; the next test's SetUp registers the pictures again.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(EnemySprite::create(), nullptr);
    EXPECT_EQ(EnemySprite11::create(), nullptr);
    EXPECT_EQ(EnemyGenerator::create(), nullptr);
    EXPECT_EQ(GateSprite::create(), nullptr);
    EXPECT_EQ(StampSprite::create(), nullptr);
    EXPECT_EQ(GimmickSprite::create(), nullptr);
    EXPECT_EQ(ExplosionSprite::create(), nullptr);
    EXPECT_EQ(MissEffectSprite::create(), nullptr);
    // Nothing is checked afterwards: the loop just has to keep running after the failed creations.
    frames(2);
}

}  // namespace
}  // namespace pelmora
