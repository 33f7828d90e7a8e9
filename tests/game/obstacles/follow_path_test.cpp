// Path following: constant speed from point to point, the switch within the change-path range,
// overshooting fast owners, loops, one-point paths, and a disabled path freezing its owner.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/follow_path_component.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
constexpr float kStep = 1.0f / 60.0f;

class FollowPathTest : public ::testing::Test {
protected:
    // Each call replaces the owner with a new node at the origin, so a path pointer from an
    // earlier call should not be used afterwards. rangeSQ is squared: pass 9 for a range of 3
    // points.
    FollowPathComponent* attach(const std::vector<Vec2>& points, float speed, bool loop, float rangeSQ) {
        owner = engine::Node::create();
        FollowPathComponent* path = FollowPathComponent::create();
        path->setupPath(points);
        path->setSpeed(speed);
        path->setLoop(loop);
        path->setChangePathRangeSQ(rangeSQ);
        path->setName("follow_path");
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(owner->addComponent(path));
        return path;
    }
    engine::RefPtr<engine::Node> owner;
};

TEST_F(FollowPathTest, MovesAtItsSpeedAndSwitchesWhenFirstWithinRange) {
    FollowPathComponent* path = attach({Vec2{100, 0}, Vec2{100, 100}}, 60, false, 9);
    int switchedAt = 0;
    float remainingBefore = 0.0f;
    for (int step = 1; step <= 120 && switchedAt == 0; ++step) {
        // Taken before the step, so when the loop ends it still holds the distance from just
        // before the switch.
        remainingBefore = 100.0f - owner->getPositionX();
        owner->updateComponents(kStep);
        if (step == 60) {
            EXPECT_NEAR(owner->getPositionX(), 60.0f, 1e-3f);
            EXPECT_EQ(owner->getPositionY(), 0.0f);
        }
        if (path->getCurrentTarget() == 1) switchedAt = step;
    }
    ASSERT_NE(switchedAt, 0);
    EXPECT_LT(100.0f - owner->getPositionX(), 3.0f);
    EXPECT_GE(remainingBefore, 3.0f - 1e-4f) << "the step before was still 3 points or more away";
    // At 1 point a step, step 97 leaves 3 points, right on the edge of the range, so rounding may
    // move the switch by a step.
    EXPECT_NEAR(switchedAt, 97, 1);
}

TEST_F(FollowPathTest, OnePointPathEndsWithinRangeOrKeepsAimingWhenLooping) {
    FollowPathComponent* once = attach({Vec2{10, 0}}, 60, false, 1);
    // The point is 10 steps away at most, so 60 steps leave ample time to finish and stay stopped.
    for (int i = 0; i < 60; ++i) owner->updateComponents(kStep);
    EXPECT_TRUE(once->isFinished());
    EXPECT_EQ(once->getCurrentTarget(), FollowPathComponent::kNoTarget);
    const Vec2 stopped = owner->getPosition();
    owner->updateComponents(kStep);
    EXPECT_EQ(owner->getPosition(), stopped);

    FollowPathComponent* looping = attach({Vec2{10, 0}}, 60, true, 1);
    for (int i = 0; i < 60; ++i) owner->updateComponents(kStep);
    EXPECT_FALSE(looping->isFinished());
    // With one point the loop leads back to index 0, so the target index does not change on
    // arrival.
    EXPECT_EQ(looping->getCurrentTarget(), 0u);
    EXPECT_LT(owner->getPosition().distance(Vec2{10, 0}), 1.0f + 1e-4f);
}

TEST_F(FollowPathTest, DisabledPathFreezesItsOwnerUntilEnabledAgain) {
    FollowPathComponent* path = attach({Vec2{100, 0}}, 60, false, 1);
    for (int i = 0; i < 10; ++i) owner->updateComponents(kStep);
    const Vec2 held = owner->getPosition();
    path->setEnabled(false);
    // Calls the component directly instead of going through the owner, so the freeze has to come
    // from the component's own enabled check.
    for (int i = 0; i < 10; ++i) path->update(kStep);
    EXPECT_EQ(owner->getPosition(), held);
    path->setEnabled(true);
    owner->updateComponents(kStep);
    EXPECT_GT(owner->getPositionX(), held.x);
}

struct FinishedCase {
    std::vector<Vec2> points;
    bool loop;
    bool finished;
};

class FinishedTest : public FollowPathTest, public ::testing::WithParamInterface<FinishedCase> {};

// No step is run, so this checks the state straight after set-up. An empty path counts as finished
// at once, unless it loops; a path with a point still ahead does not.
TEST_P(FinishedTest, OnlyARunOutPathWithoutLoopIsFinished) {
    FollowPathComponent* path = attach(GetParam().points, 60, GetParam().loop, 1);
    EXPECT_EQ(path->isFinished(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Paths, FinishedTest,
                         ::testing::Values(FinishedCase{{}, false, true}, FinishedCase{{}, true, false},
                                           FinishedCase{{Vec2{5, 5}}, false, false},
                                           FinishedCase{{Vec2{5, 5}}, true, false}));

// Three points a step: the corner at (100, 0) is passed at x 102 unless the range catches it.
TEST_F(FollowPathTest, StepsNeverClampSoATightRangeMakesAFastOwnerHuntForever) {
    // The range is half a point, since 0.25 is its square. The owner goes from x 99 to 102, being
    // 1 and then 2 points away, so neither stop is close enough to switch.
    FollowPathComponent* path = attach({Vec2{100, 0}, Vec2{100, 100}}, 180, false, 0.25f);
    float furthest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        owner->updateComponents(kStep);
        furthest = std::max(furthest, owner->getPositionX());
    }
    // Reaching the corner takes about 34 steps; the rest of the 200 are spent stepping back and
    // forth across it, still aiming at the first point.
    EXPECT_EQ(path->getCurrentTarget(), 0u);
    EXPECT_GT(furthest, 100.5f);
}

// Uses the course fixture because it drives a real enemy, whereas the tests above move a bare
// node.
class FollowPathEnemyTest : public testing::CourseTest {};

TEST_F(FollowPathEnemyTest, FastEnemyOvershootsNoFurtherThanAStepAndGoesRoundItsLoop) {
    engine::RefPtr<EnemySprite> enemy = EnemySprite::create();
    enemy->setPosition(Vec2{0, 0});
    enemy->setupFollowPath({Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 0}}, true, 180);
    auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
    ASSERT_NE(path, nullptr);
    // Three frames at 180 points a second are 9 points, squared 81. That is wider than a 3-point
    // step, so the enemy cannot jump across the range as the owner with the tight range does.
    ASSERT_FLOAT_EQ(path->getChangePathRangeSQ(), 81.0f);

    std::vector<std::size_t> targets{path->getCurrentTarget()};
    for (int i = 0; i < 600; ++i) {
        enemy->update(kStep);
        const Vec2 p = enemy->getPosition();
        // The path's corners span 0 to 100 on both axes; the margin of 3 is one step of travel.
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 103.0f);
        EXPECT_GE(p.y, -3.0f);
        EXPECT_LE(p.y, 103.0f);
        // Records the target only when it changes, so the list holds the starting index followed
        // by one entry for each switch.
        if (path->getCurrentTarget() != targets.back()) targets.push_back(path->getCurrentTarget());
    }
    // About 341 points a lap at 3 points a step: five laps in ten seconds.
    ASSERT_GE(targets.size(), 15u);
    // Targets must come round as 0, 1, 2, 0 and so on, which also shows that no point is skipped
    // when the loop wraps.
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], i % 3) << "switch " << i;
    EXPECT_FALSE(path->isFinished());
}

}  // namespace
}  // namespace pelmora
