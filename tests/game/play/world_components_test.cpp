// The small components of a play: the scroll limits of the course, the count-down, the hit points
// and the checkpoint counter.
#include <gtest/gtest.h>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "game/play/count_down_component.h"
#include "game/play/hp_component.h"
#include "game/play/point_component_template.h"
#include "game/play/world_bound_component.h"

namespace pelmora {
namespace {

using engine::Vec2;

// Exercises four play components in isolation: a test creates one, sets its state, steps it by
// hand where time matters and reads it back. Two of the tests attach the component to a node,
// because there the effect crosses over: the scroll component moves its owner, and the owner steps
// the timer. The scroll table pairs window size, course size and stick position with the position
// the owner must end up at.
struct ScrollCase {
    engine::Size window;
    engine::Size world;
    Vec2 stick;
    Vec2 expected;
};

class WorldBoundTest : public ::testing::TestWithParam<ScrollCase> {};

// On an axis where the course is larger than the window, the owner goes to window centre minus
// stick, held between window minus course and 0.
TEST_P(WorldBoundTest, KeepsTheStickCentredWithinTheCourse) {
    const ScrollCase& c = GetParam();
    engine::RefPtr<engine::Node> owner = engine::Node::create();
    engine::RefPtr<WorldBoundComponent> bound = WorldBoundComponent::create();
    bound->setName("bound");
    ASSERT_TRUE(owner->addComponent(bound));
    // The limits and the centre come from these two sizes, so this has to precede the position
    // update.
    bound->setupWorld(engine::Rect(0, 0, c.world.width, c.world.height), c.window);

    bound->updateWorldPosToPosition(c.stick);
    EXPECT_FLOAT_EQ(owner->getPositionX(), c.expected.x);
    EXPECT_FLOAT_EQ(owner->getPositionY(), c.expected.y);
}

// For the stick at (900, 1900), 160 - 900 = -740 is held at 320 - 1000 = -680, and 284.5 - 1900 =
// -1615.5 at 569 - 2000 = -1431. A course 200 wide leaves (320 - 200) / 2 = 60 on either side.
INSTANTIATE_TEST_SUITE_P(
    Scroll, WorldBoundTest,
    ::testing::Values(ScrollCase{{320, 569}, {1000, 2000}, {100, 100}, {0, 0}},
                      ScrollCase{{320, 569}, {1000, 2000}, {900, 1900}, {-680, -1431}},
                      ScrollCase{{320, 569}, {1000, 2000}, {500, 1000}, {-340, -715.5f}},
                      ScrollCase{{320, 569}, {1000, 2000}, {-500, 5000}, {0, -1431}},
                      // Narrower than the window: centred whatever the stick does.
                      ScrollCase{{320, 569}, {200, 2000}, {0, 1000}, {60, -715.5f}},
                      ScrollCase{{320, 569}, {200, 2000}, {190, 1000}, {60, -715.5f}},
                      // Lower than the window: centred vertically.
                      ScrollCase{{320, 480}, {1000, 400}, {500, 10}, {-340, 40}}));

// The A and B limits do not sort alike: on x the lower one is A, on y it is B.
TEST(WorldBoundLimitsTest, RangeOfTheCourseOnATallWindow) {
    engine::RefPtr<WorldBoundComponent> bound = WorldBoundComponent::create();
    bound->setupWorld(engine::Rect(0, 0, 1000, 2000), engine::Size(320, 569));
    EXPECT_FLOAT_EQ(bound->getXLimitA(), -680.0f);
    EXPECT_FLOAT_EQ(bound->getXLimitB(), 0.0f);
    EXPECT_FLOAT_EQ(bound->getYLimitA(), 0.0f);
    EXPECT_FLOAT_EQ(bound->getYLimitB(), -1431.0f);
    EXPECT_EQ(bound->getScreenCenter(), Vec2(160.0f, 284.5f));
}

TEST(CountDownTest, RunsPastZeroWhileEnabledAndHoldsWhenDisabled) {
    engine::RefPtr<CountDownComponent> countDown = CountDownComponent::create();
    EXPECT_EQ(countDown->getRemainingTime(), 0.0f);
    countDown->setRemainingTime(0.8f);
    // 47 / 60 is about 0.783, still short of 0.8. Two more steps make about 0.817, so neither
    // check depends on how 48 / 60 rounds.
    for (int i = 0; i < 47; ++i) countDown->update(1.0f / 60.0f);
    EXPECT_GT(countDown->getRemainingTime(), 0.0f);
    for (int i = 0; i < 2; ++i) countDown->update(1.0f / 60.0f);
    EXPECT_LE(countDown->getRemainingTime(), 0.0f);
    // 47 + 2 + 60 = 109 steps in all. The tolerance absorbs the rounding that builds up over them.
    for (int i = 0; i < 60; ++i) countDown->update(1.0f / 60.0f);
    EXPECT_NEAR(countDown->getRemainingTime(), 0.8f - 109.0f / 60.0f, 1e-4f);

    countDown->setEnabled(false);
    const float held = countDown->getRemainingTime();
    countDown->update(1.0f);
    EXPECT_EQ(countDown->getRemainingTime(), held);
}

// The time step reaches the timer through the owner here, not by a direct call to update.
TEST(CountDownTest, IsSteppedWithItsOwner) {
    engine::RefPtr<engine::Node> owner = engine::Node::create();
    CountDownComponent* countDown = CountDownComponent::create();
    countDown->setName("timer");
    countDown->setRemainingTime(1.0f);
    ASSERT_TRUE(owner->addComponent(countDown));
    owner->updateComponents(0.25f);
    EXPECT_FLOAT_EQ(countDown->getRemainingTime(), 0.75f);
}

// Passing time alone must not change the hit points.
TEST(HPComponentTest, StartsEmptyUntilTheOwnerFillsIt) {
    engine::RefPtr<HPComponent> hp = HPComponent::create();
    EXPECT_EQ(hp->getMaxHP(), 0);
    EXPECT_EQ(hp->getCurrentHP(), 0);
    hp->setMaxHP(100);
    hp->setCurrentHP(100);
    hp->update(1.0f);
    EXPECT_EQ(hp->getCurrentHP(), 100);
}

TEST(PointComponentTest, StartsAtZeroWithNoMaximum) {
    engine::RefPtr<PointComponentTemplate<int>> points = PointComponentTemplate<int>::create();
    EXPECT_EQ(points->getPoint(), 0);
    EXPECT_EQ(points->getMaxPoint(), 0);
    points->setMaxPoint(3);
    points->setPoint(2);
    EXPECT_EQ(points->getMaxPoint(), 3);
    EXPECT_EQ(points->getPoint(), 2);
}

}  // namespace
}  // namespace pelmora
