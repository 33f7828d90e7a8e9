// Generators: releases at the interval, what a released enemy looks like and carries, and the
// world taking a released enemy off the course in the frame its path runs out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/physics_shape_cache.h"
#include "game/play/count_down_component.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/follow_path_component.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;

// Places generators in a course world and runs it frame by frame. Released enemies are followed
// through the world's `getEnemy8` list, its child nodes and its physics bodies, which an enemy
// does not all leave at the same moment.
class EnemyGeneratorTest : public CourseTest {
protected:
    // A generator configured the way the stage builder does it, with its machine at (150, 300)
    // and its enemies starting at (200, 300), each fitted into 64 x 64 points.
    EnemyGenerator* placeGenerator(GameWorld* w, int type, const std::vector<Vec2>& path, bool loop, float speed,
                                   float interval) {
        EnemyGenerator* generator = EnemyGenerator::create();
        b2Body* body = ObstacleBody::createStatic(w->getB2World(), Vec2{150, 300}, generator);
        generator->setupType(type);
        generator->setB2Body(body);
        generator->setPath(path);
        generator->setupInterval(interval);
        generator->setPathLoop(loop);
        generator->setPathSpeed(speed);
        generator->setWorld(w);
        generator->setStartPos(Vec2{200, 300});
        generator->setEnemySize(engine::Size(64, 64));
        generator->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        generator->setPosition(Vec2{150, 300});
        w->addChild(generator, 11, 11);
        // The world keeps its generators in a list of their own besides the child nodes, so a
        // generator placed by hand has to be entered in both.
        w->getEnemyGenerators().push_back(generator);
        // Half the width is the radius in points, and 32 points make one physics unit. The box is
        // measured after the type and the other settings are in place.
        ObstacleBody::addCircle(body, generator->getBoundingBox().size.width * 0.5f / 32.0f);
        return generator;
    }
    // Puts the stick far from the generator at (150, 300), so that it does not meet the enemies
    // during a test.
    GameWorld* quietWorld() {
        GameWorld* w = makeWorld();
        placeStick(Vec2{700, 1700});
        return w;
    }
};

TEST_F(EnemyGeneratorTest, NothingIsReleasedBeforeAnIntervalIsSet) {
    engine::RefPtr<EnemyGenerator> generator = EnemyGenerator::create();
    CountDownComponent* timer = generator->getTimer();
    ASSERT_EQ(generator->getComponent("timer"), timer);
    EXPECT_FALSE(timer->isEnabled());
    EXPECT_EQ(timer->getRemainingTime(), 2147483648.0f);
    // The step must be large to prove anything: floats just below 2147483648 are 128 apart, so
    // taking off less than 64 would round back to the same value. A step of 100 would show if the
    // disabled timer counted.
    generator->update(100.0f);
    EXPECT_EQ(timer->getRemainingTime(), 2147483648.0f);
}

// Watches the size of the list after each frame to find the release frames. With 2 s between
// releases and 60 frames a second, 400 frames hold three of them, near 120, 240 and 360.
TEST_F(EnemyGeneratorTest, ReleasesEveryIntervalAtTheStartWithoutAPathTheyStay) {
    GameWorld* w = quietWorld();
    placeGenerator(w, EnemySprite::Mine, {}, true, 0, 2.0f);
    w->start();

    std::vector<int> releasedAt;
    for (int frame = 1; frame <= 400; ++frame) {
        const std::size_t before = w->getEnemy8().size();
        frames(1);
        if (w->getEnemy8().size() != before) releasedAt.push_back(frame);
    }
    ASSERT_EQ(releasedAt.size(), 3u);
    EXPECT_NEAR(releasedAt[0], 120, 1);
    // The allowed error grows by a frame with each release, because an interval starts afresh when
    // the last one ends and small delays add up.
    EXPECT_NEAR(releasedAt[1], 240, 2);
    EXPECT_NEAR(releasedAt[2], 360, 3);

    for (EnemySprite* enemy : w->getEnemy8()) {
        EXPECT_EQ(enemy->getParent(), w);
        EXPECT_EQ(enemy->getTag(), EnemyGenerator::kTagReleasedEnemy);
        EXPECT_EQ(enemy->getPosition(), (Vec2{200, 300}));
        // The enemy is fitted into 64 points, twice its unscaled size. The circle's radius follows
        // from the fitted size: 64 / 2 / 32 = 1.
        EXPECT_FLOAT_EQ(enemy->getScale(), 2.0f);
        // An empty path gives the enemy no path component at all, which is why it stays at the
        // start.
        EXPECT_EQ(enemy->getComponent("follow_path"), nullptr);
        b2Body* body = enemy->getB2Body();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(physics::getBodyNode(body), enemy);
        EXPECT_FLOAT_EQ(body->GetPosition().x, 200.0f / 32.0f);
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 1.0f);
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_EQ(fixture->GetFilterData().categoryBits, physics::kCategoryObstacle);
        EXPECT_EQ(fixture->GetFilterData().maskBits, physics::kMaskObstacle);
    }
}

// The path is 30 points long at 60 points a second, so it runs out after about half a second. The
// enemy then leaves the list and loses its body at once, but remains a child of the world until it
// has faded.
TEST_F(EnemyGeneratorTest, FinishedEnemyLeavesTheListAndThePhysicsInTheSameFrameThenFades) {
    GameWorld* w = quietWorld();
    placeGenerator(w, EnemySprite::Mine, {Vec2{200, 330}}, false, 60, 1.0f);
    w->start();
    // Counted before the first release, so that any difference later comes from the enemy's own
    // body.
    const int bodiesBefore = w->getB2World()->GetBodyCount();

    ASSERT_GT(framesUntil([&] { return !w->getEnemy8().empty(); }), 0);
    // Holds a reference, because the test goes on reading the enemy and its path component after
    // the world has let go of it.
    engine::RefPtr<EnemySprite> enemy = w->getEnemy8().front();
    EXPECT_EQ(w->getB2World()->GetBodyCount(), bodiesBefore + 1);
    auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
    ASSERT_NE(path, nullptr);

    int frame = 0;
    // Also stops when another enemy is at the front, since the generator keeps releasing one a
    // second. The limit of 120 frames keeps a path that never finishes from hanging the test.
    while (!w->getEnemy8().empty() && w->getEnemy8().front() == enemy.get() && frame < 120) {
        EXPECT_FALSE(path->isFinished()) << "an enemy in the list never has a finished path after a frame";
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(path->isFinished());
    EXPECT_NEAR(frame, 28, 2);
    EXPECT_EQ(enemy->getStatus(), EnemySprite::Dead);
    EXPECT_EQ(enemy->getB2Body(), nullptr);
    EXPECT_EQ(w->getB2World()->GetBodyCount(), bodiesBefore);
    EXPECT_EQ(enemy->getParent(), w);

    // Partway through the fade the opacity lies strictly between its two ends; after 32 frames in
    // all the node is gone from the world.
    frames(15);
    EXPECT_LT(enemy->getOpacity(), 255);
    EXPECT_GT(enemy->getOpacity(), 0);
    frames(17);
    EXPECT_EQ(enemy->getParent(), nullptr);
}

// The generator and the enemy it releases show different pictures although they share one type.
TEST_F(EnemyGeneratorTest, LineOfTypeEightLooksLikeAStampHalfAndReleasesTypeEight) {
    GameWorld* w = quietWorld();
    EnemyGenerator* generator = placeGenerator(w, EnemySprite::Type8, {Vec2{400, 300}}, true, 30, 0.5f);
    EXPECT_TRUE(shows(generator, "main_enemy_9_1.png"));
    EXPECT_EQ(generator->getType(), EnemySprite::Type8);
    w->start();
    // One frame more than the 0.5 s interval, which is enough for the first release and too short
    // for a second.
    frames(31);
    ASSERT_EQ(w->getEnemy8().size(), 1u);
    EnemySprite* enemy = w->getEnemy8().front();
    EXPECT_EQ(enemy->getType(), EnemySprite::Type8);
    EXPECT_TRUE(shows(enemy, "main_enemy_8_1.png"));
    EXPECT_TRUE(enemy->isFollowPathEnabled());
    // The path leads right from x = 200 to x = 400, so any progress shows in x.
    EXPECT_GT(enemy->getPositionX(), 200.0f);
}

// Loads a square shape under the name `main_enemy_2` and releases a Gear, which must pick it up.
// The filter is replaced by the obstacles' own, while the shape and the sensor flag stay as the
// definition has them.
TEST_F(EnemyGeneratorTest, ReleasedShapedEnemyTakesItsBodyDefinitionWithTheObstacleFilter) {
    // A body definition whose fixture claims another category and is not a sensor.
    const std::filesystem::path plist =
        std::filesystem::temp_directory_path() / ("pelmora_bodies_" + std::to_string(::getpid()) + ".plist");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the cache reads it.
    std::ofstream(plist) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
<key>bodies</key><dict><key>main_enemy_2</key><dict>
  <key>anchorpoint</key><string>{0.5,0.5}</string>
  <key>fixtures</key><array><dict>
    <key>filter_categoryBits</key><integer>1</integer><key>filter_maskBits</key><integer>65535</integer>
    <key>filter_groupIndex</key><integer>0</integer>
    <key>friction</key><real>0.2</real><key>density</key><real>0</real><key>restitution</key><real>0</real>
    <key>isSensor</key><false/>
    <key>fixture_type</key><string>POLYGON</string>
    <key>polygons</key><array><array><string>{-16,-16}</string><string>{16,-16}</string><string>{16,16}</string><string>{-16,16}</string></array></array>
  </dict></array>
</dict></dict></dict></plist>
)";
    // The cache is shared by the whole process: it is emptied here to drop shapes loaded earlier,
    // and again at the end so that this square does not reach later tests.
    engine::PhysicsShapeCache::getInstance()->removeAllShapes();
    ASSERT_TRUE(engine::PhysicsShapeCache::getInstance()->addShapesWithFile(plist.string(), 1.0f));

    GameWorld* w = quietWorld();
    EnemyGenerator* generator = placeGenerator(w, EnemySprite::Gear, {}, true, 0, 0.5f);
    generator->setEnemySize(engine::Size(32, 32));
    w->start();
    frames(31);
    ASSERT_EQ(w->getEnemy8().size(), 1u);
    b2Fixture* fixture = w->getEnemy8().front()->getB2Body()->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, physics::kCategoryObstacle);
    EXPECT_EQ(fixture->GetFilterData().maskBits, physics::kMaskObstacle);
    EXPECT_FALSE(fixture->IsSensor()) << "the definition decides";

    engine::PhysicsShapeCache::getInstance()->removeAllShapes();
    std::filesystem::remove(plist);
}

}  // namespace
}  // namespace pelmora
