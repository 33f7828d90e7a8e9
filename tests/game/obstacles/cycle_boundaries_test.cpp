// Where each obstacle's pauses end when the time spent lands exactly on the interval: the gate
// waits until the time is past it, the stamp and the growing disc end on reaching it, and a
// generator starts each new interval afresh. Steps of a quarter second keep the sums exact.
#include <gtest/gtest.h>

#include <vector>

#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite11.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/obstacle_body.h"
#include "game/obstacles/stamp_sprite.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;

constexpr float kQuarter = 0.25f;

// The phase after each of `steps` steps.
template <typename Step, typename Phase>
std::vector<int> phases(int steps, Step step, Phase phase) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
        step();
        seen.push_back(phase());
    }
    return seen;
}

TEST_F(CourseTest, GatePauseEndsOnlyOnceItsTimeIsPast) {
    engine::RefPtr<GateSprite> gate = GateSprite::create();
    ASSERT_NE(gate.get(), nullptr);
    // Speeds that reach either limit in one step.
    gate->setGrowSpeed(1000.0f);
    gate->setShrinkSpeed(1000.0f);
    gate->setMaxStickHeight(100.0f);
    gate->setMinStickHeight(10.0f);
    gate->setStopIntervalAtMax(0.5f);
    gate->setStopIntervalAtMin(0.25f);
    const std::vector<int> seen = phases(7, [&] { gate->update(kQuarter); }, [&] { return gate->getGateStatus(); });
    EXPECT_EQ(seen, (std::vector<int>{GateSprite::StickWaitAtMax, GateSprite::StickWaitAtMax,
                                      GateSprite::StickWaitAtMax,  // 0.5 s waited: not yet past
                                      GateSprite::StickShrinking, GateSprite::StickWaitAtMin,
                                      GateSprite::StickWaitAtMin,  // 0.25 s waited: not yet past
                                      GateSprite::StickGrowing}));
}

TEST_F(CourseTest, StampPausesEndOnReachingTheirTime) {
    engine::RefPtr<StampSprite> stamp = StampSprite::create();
    ASSERT_NE(stamp.get(), nullptr);
    stamp->setMoveDistance(100.0f);
    stamp->setStopIntervalA(0.5f);
    stamp->setStopIntervalB(0.25f);
    stamp->setStampSpeed(10000.0f);
    stamp->setReleaseSpeed(10000.0f);
    const std::vector<int> seen = phases(5, [&] { stamp->update(kQuarter); }, [&] { return stamp->getStampStatus(); });
    EXPECT_EQ(seen, (std::vector<int>{StampSprite::StampOpen, StampSprite::StampPressing, StampSprite::StampClosed,
                                      StampSprite::StampReleasing, StampSprite::StampOpen}));
}

TEST_F(CourseTest, GrowingDiscPausesEndOnReachingTheirTime) {
    GameWorld* w = makeWorld();
    EnemySprite11* disc = EnemySprite11::create();
    ASSERT_NE(disc, nullptr);
    b2Body* body = ObstacleBody::createStatic(w->getB2World(), Vec2{500, 500}, disc);
    disc->setB2Body(body);
    ObstacleBody::addCircle(body, 40.0f / 32.0f);
    disc->setPosition(Vec2{500, 500});
    w->addChild(disc, 5, 5);
    disc->setScaleMin(10.0f);
    disc->setScaleMax(40.0f);
    disc->setScaleMinSpeed(10000.0f);
    disc->setScaleMaxSpeed(10000.0f);
    disc->setScaleMinDelay(0.5f);
    disc->setScaleMaxDelay(0.25f);
    const std::vector<int> seen =
        phases(6, [&] { disc->update(kQuarter); }, [&] { return disc->getEnemy11Status(); });
    EXPECT_EQ(seen, (std::vector<int>{EnemySprite11::WaitAtMin, EnemySprite11::WaitAtMin, EnemySprite11::Growing,
                                      EnemySprite11::WaitAtMax, EnemySprite11::Shrinking, EnemySprite11::WaitAtMin}));
}

TEST_F(CourseTest, GeneratorStartsEachIntervalAfreshWithoutTheOvershoot) {
    GameWorld* w = makeWorld();
    EnemyGenerator* generator = EnemyGenerator::create();
    ASSERT_NE(generator, nullptr);
    b2Body* body = ObstacleBody::createStatic(w->getB2World(), Vec2{150, 300}, generator);
    generator->setB2Body(body);
    generator->setWorld(w);
    generator->setStartPos(Vec2{200, 300});
    generator->setEnemySize(engine::Size(32, 32));
    generator->setPosition(Vec2{150, 300});
    w->addChild(generator, 11, 11);
    generator->setupInterval(0.5f);

    // 0.5 - 0.375 - 0.375 overshoots by 0.25, which the next interval does not inherit.
    std::vector<int> released;
    for (int i = 1; i <= 6; ++i) {
        generator->update(0.375f);
        released.push_back(static_cast<int>(w->getEnemy8().size()));
    }
    EXPECT_EQ(released, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

}  // namespace
}  // namespace pelmora
