// Plain enemies: their looks by type, the constant turn with the body turning along, the path
// set-up, death, and an enemy stopping for good when it runs into the stick.
#include <gtest/gtest.h>

#include <cmath>

#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/follow_path_component.h"
#include "game/play/hp_component.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;

// Tests that need a body or a running world use placeEnemy(). Those that only check looks or path
// settings create a loose enemy and hold it in a RefPtr, because no world takes it in.
class EnemySpriteTest : public CourseTest {
protected:
    // An enemy on the course with a circle body, as the stage builder places a mine.
    EnemySprite* placeEnemy(GameWorld* w, const Vec2& p, float radiusPoints = 16.0f) {
        EnemySprite* enemy = EnemySprite::create();
        b2Body* body = ObstacleBody::createStatic(w->getB2World(), p, enemy);
        enemy->setB2Body(body);
        // Shapes are sized in physics units of 32 points, so the default radius of 16 becomes 0.5.
        ObstacleBody::addCircle(body, radiusPoints / 32.0f);
        w->addChild(enemy, 10, 10);
        // The body is already attached here, so setting the position moves the body along with the
        // sprite.
        enemy->setPosition(p);
        return enemy;
    }
};

struct TypeCase {
    int type;
    const char* frame;
};

class EnemyTypeTest : public EnemySpriteTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EnemyTypeTest, ShowsTheFrameOfItsType) {
    engine::RefPtr<EnemySprite> enemy = EnemySprite::create();
    // A new enemy shows the type 1 frame before any set-up. The row for type 1 therefore cannot
    // tell whether setupType() changed the picture; the other rows do that.
    ASSERT_TRUE(shows(enemy, "main_enemy_1.png"));
    enemy->setupType(GetParam().type);
    EXPECT_EQ(enemy->getType(), GetParam().type);
    EXPECT_TRUE(shows(enemy, GetParam().frame));
}

INSTANTIATE_TEST_SUITE_P(Types, EnemyTypeTest,
                         ::testing::Values(TypeCase{1, "main_enemy_1.png"}, TypeCase{2, "main_enemy_2.png"},
                                           TypeCase{3, "main_enemy_3_1.png"}, TypeCase{5, "main_enemy_5.png"},
                                           TypeCase{8, "main_enemy_8_1.png"}, TypeCase{10, "main_enemy_10.png"},
                                           TypeCase{11, "main_enemy_11.png"}));

TEST_F(EnemySpriteTest, ConstantTurnTurnsTheBodyWithTheSprite) {
    GameWorld* w = makeWorld();
    EnemySprite* enemy = placeEnemy(w, Vec2{160, 240});
    // The speed is in degrees a second, so 60 frames of a sixtieth make a quarter turn. The test
    // does not call start(): the turn runs from the frames alone.
    enemy->setupRotation(90.0f);
    EXPECT_TRUE(enemy->isRotationEnabled());
    frames(60);
    EXPECT_NEAR(enemy->getRotation(), 90.0f, 1e-3f);
    // The body's angle is in radians and has the opposite sign to the sprite's rotation: 90
    // degrees becomes minus half pi.
    EXPECT_NEAR(enemy->getB2Body()->GetAngle(), -1.5707963f, 1e-4f);
    // 160 points / 32 = 5, so turning has not shifted the body.
    EXPECT_NEAR(enemy->getB2Body()->GetPosition().x, 5.0f, 1e-6f);

    // A speed of 0 switches the turn off but does not turn the enemy back: it keeps the 90 degrees
    // it had reached.
    enemy->setupRotation(0.0f);
    EXPECT_FALSE(enemy->isRotationEnabled());
    frames(30);
    EXPECT_NEAR(enemy->getRotation(), 90.0f, 1e-3f);
}

TEST_F(EnemySpriteTest, RotationMovesOnlyAnEnabledBodyButPositionAlwaysDoes) {
    GameWorld* w = makeWorld();
    EnemySprite* enemy = placeEnemy(w, Vec2{64, 64});
    b2Body* body = enemy->getB2Body();
    // While the body is disabled, setRotation() turns only the sprite. The next setPosition()
    // writes both position and angle, so the body catches up with the 45 degrees it missed.
    body->SetEnabled(false);
    enemy->setRotation(45.0f);
    EXPECT_EQ(body->GetAngle(), 0.0f);
    enemy->setPosition(Vec2{96, 32});
    EXPECT_FLOAT_EQ(body->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 1.0f);
    EXPECT_NEAR(body->GetAngle(), -45.0f * 0.017453292f, 1e-6f);
}

struct RangeCase {
    float speed;
    // A squared distance in points, as the path component stores it.
    float rangeSQ;
};

class ChangePathRangeTest : public EnemySpriteTest, public ::testing::WithParamInterface<RangeCase> {};

// The range is three frames of travel, with a floor of 1 point, and is then squared. Speed 120
// gives 3 * 120 / 60 = 6 points, so 36. Speed 20 lands exactly on the floor, and speed 10 would
// give half a point but is raised to 1.
TEST_P(ChangePathRangeTest, IsThreeFramesOfTravelAndAtLeastOnePoint) {
    engine::RefPtr<EnemySprite> enemy = EnemySprite::create();
    enemy->setupFollowPath({Vec2{10, 10}, Vec2{20, 20}}, false, GetParam().speed);
    auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
    // Stops the test here if the component is absent or of another class, since the checks below
    // dereference it.
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(enemy->isFollowPathEnabled());
    EXPECT_FLOAT_EQ(path->getChangePathRangeSQ(), GetParam().rangeSQ);
    EXPECT_EQ(path->getSpeed(), GetParam().speed);
    EXPECT_FALSE(path->getLoop());
}

INSTANTIATE_TEST_SUITE_P(Speeds, ChangePathRangeTest,
                         ::testing::Values(RangeCase{20, 1}, RangeCase{10, 1}, RangeCase{120, 36}, RangeCase{600, 900}));

TEST_F(EnemySpriteTest, EmptyPathOrZeroSpeedRemovesThePath) {
    engine::RefPtr<EnemySprite> enemy = EnemySprite::create();
    enemy->setupFollowPath({Vec2{10, 10}}, true, 30);
    ASSERT_NE(enemy->getComponent("follow_path"), nullptr);
    enemy->setupFollowPath({}, true, 30);
    EXPECT_EQ(enemy->getComponent("follow_path"), nullptr);
    EXPECT_FALSE(enemy->isFollowPathEnabled());

    // The path is set up again first so that the zero speed has something to remove; without this
    // the last check would pass on the empty path's result.
    enemy->setupFollowPath({Vec2{10, 10}}, true, 30);
    enemy->setupFollowPath({Vec2{10, 10}}, true, 0);
    EXPECT_EQ(enemy->getComponent("follow_path"), nullptr);
}

TEST_F(EnemySpriteTest, DeadEnemyStopsForGoodAndASecondDeathChangesNothing) {
    GameWorld* w = makeWorld();
    EnemySprite* enemy = placeEnemy(w, Vec2{100, 100});
    enemy->setupRotation(90);
    enemy->setupFollowPath({Vec2{200, 100}}, false, 60);
    // One step at 60 points a second moves the enemy by about a point, which shows that it was
    // under way before it died.
    enemy->update(1.0f / 60.0f);
    const Vec2 moved = enemy->getPosition();
    EXPECT_GT(moved.x, 100.0f);

    enemy->dead();
    EXPECT_EQ(enemy->getStatus(), EnemySprite::Dead);
    EXPECT_FALSE(enemy->isRotationEnabled());
    // A whole second would carry a live enemy some 60 points further, so even a partly working
    // path would show.
    enemy->update(1.0f);
    EXPECT_EQ(enemy->getPosition(), moved);

    // A later action survives a second dead(): it does nothing at all.
    enemy->setupRotation(30);
    enemy->dead();
    EXPECT_TRUE(enemy->isRotationEnabled());
}

TEST_F(EnemySpriteTest, EnemyThatRunsIntoTheStickStopsWhereItHit) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    // With no turn the stick stays level, which keeps its end at a fixed x for the distance check
    // below.
    w->getPlayer()->setRotateSpeed(0.0f);
    EnemySprite* enemy = placeEnemy(w, Vec2{300, 200});
    w->getJustRotateEnemies().push_back(enemy);
    enemy->setupRotation(90);
    // The target lies well past the stick, so reaching the end of the path cannot be what stops
    // the enemy.
    enemy->setupFollowPath({Vec2{0, 200}}, false, 60);
    w->start();

    int frame = 0;
    // From x 300 to the contact near 266 takes about 34 frames. The cap of 120 only ends the loop
    // if no hit comes, and the ASSERT after it then reports that.
    while (enemy->getStatus() == EnemySprite::Alive && frame < 120) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(enemy->getStatus(), EnemySprite::Dead);
    // The stick's end is at x 250 and the enemy's disc has a radius of 16.
    EXPECT_NEAR(enemy->getPositionX(), 266.0f, 2.0f);
    EXPECT_EQ(w->getPlayer()->getHpComp()->getCurrentHP(), 0);

    const Vec2 stoppedAt = enemy->getPosition();
    const float turnedTo = enemy->getRotation();
    // Half a second would add 30 points of travel and 45 degrees of turn, so the exact comparisons
    // below catch either one still running.
    frames(30);
    EXPECT_EQ(enemy->getPosition(), stoppedAt);
    EXPECT_EQ(enemy->getRotation(), turnedTo);
}

}  // namespace
}  // namespace pelmora
