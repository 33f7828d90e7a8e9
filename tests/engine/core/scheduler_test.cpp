// Scheduler: the order of one frame, interval timers with repeat and delay, pause by target.
#include "core_test_support.h"

#include "engine/actions/actions.h"
#include "engine/core/scheduler.h"

#include <functional>
#include <thread>

namespace coretest {
namespace {

using engine::Scheduler;

// Steps a scheduler frame by frame and checks what runs, in which order and on which frame. Some
// tests drive a local Scheduler by calling update() with a chosen time step; the others go through
// the director, which adds actions and drawing to the same frame. Callbacks leave their mark in
// the shared journal, a counter or a list of frame numbers. Local ints serve as targets, where
// their address is what tells one target from another.
class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, OneFrameRunsActionsThenUpdatesByPriorityThenTimers) {
    auto* scene = JournalScene::create(&journal, "scene");
    auto* late = JournalNode::create(&journal, "late");
    auto* early = JournalNode::create(&journal, "early");
    auto* plain = JournalNode::create(&journal, "plain");
    // The three share one z, so they draw in this order of arrival, whatever their update
    // priority.
    for (auto* n : {late, early, plain}) scene->addChild(n);
    director()->runWithScene(scene);
    engine::Renderer renderer;
    director()->setRenderer(&renderer);
    frames(1);
    journal.clear();

    // Scheduled in an order that differs from the expected one on purpose.
    plain->schedule([&](float) { journal.push_back("plain:timer"); }, 0.0f, "tick");
    late->scheduleUpdateWithPriority(5);
    plain->scheduleUpdate();
    early->scheduleUpdateWithPriority(-5);
    late->runAction(engine::CallFunc::create([&] { journal.push_back("late:action"); }));
    frames(1);

    // Lower priorities run first: -5, then 0 for the plain scheduleUpdate, then 5. The action
    // precedes even the -5 update, and the timer follows the 5.
    EXPECT_EQ(journal, (Journal{"late:action", "early:update", "plain:update", "late:update", "plain:timer",
                                "scene:draw", "late:draw", "early:draw", "plain:draw"}));
}

struct TimerCase {
    const char* name;
    float interval;
    // Firings after the first: 2 means three in total, 0 means one.
    unsigned repeat;
    // When above zero, it takes the place of the interval before the first firing: 0.25 s with a
    // delay of 1 s fires at frame 60, then at 75 and 90.
    float delay;
    std::vector<int> expectedFrames;  // frames (1-based, 1/60 s each) on which the timer fires
};

class TimerTable : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnExactFrames) {
    const TimerCase& c = GetParam();
    Scheduler scheduler;
    int frame = 0;
    std::vector<int> fired;
    int target = 0;
    // The callback reads frame by reference, so the loop must advance this variable and not one of
    // its own.
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "t");
    // 1/60 has no exact float value, so the summed time can miss a whole second by a hair; the
    // expected frames allow no slip for that.
    for (frame = 1; frame <= 130; ++frame) scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, c.expectedFrames);
    // A finite timer must remove itself after its last firing; an endless one stays scheduled and
    // is left out.
    if (c.repeat != Scheduler::REPEAT_FOREVER) {
        EXPECT_FALSE(scheduler.isScheduled("t", &target));
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(TimerCase{"halfSecondForever", 0.5f, Scheduler::REPEAT_FOREVER, 0.0f, {30, 60, 90, 120}},
                      TimerCase{"onceAfterOneSecond", 0.0f, 0, 1.0f, {60}},
                      TimerCase{"delayThenTwoRepeats", 0.25f, 2, 1.0f, {60, 75, 90}},
                      TimerCase{"everyFrameThreeTimes", 0.0f, 2, 0.0f, {1, 2, 3}},
                      TimerCase{"oneSecondTwice", 1.0f, 1, 0.0f, {60, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, PausedTargetSkipsItsUpdatesAndTimersUntilResumed) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int aCalls = 0, bCalls = 0;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { ++aCalls; });
    scheduler.schedule([&](float) { ++bCalls; }, &b, 0.0f, false, "b");
    scheduler.pauseTarget(&a);
    scheduler.update(0.1f);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    scheduler.resumeTarget(&a);
    scheduler.update(0.1f);
    // The update missed during the pause is not made up for: one call, not two.
    EXPECT_EQ(aCalls, 1);
}

TEST_F(SchedulerTest, ChangesDuringAnUpdateTakeEffectSafely) {
    Scheduler scheduler;
    int self = 0, victim = 0, newcomer = 0;
    scheduler.scheduleUpdate(&self, 0, false, [&](float) {
        journal.push_back("self");
        // The running callback is unscheduled here yet still uses its captures below, so the
        // scheduler must keep it alive until it returns.
        scheduler.unscheduleUpdate(&self);    // removes itself
        scheduler.unscheduleUpdate(&victim);  // and one that has not run yet this frame
        // Priority -10 would come before self, but this pass is already under way, so the newcomer
        // waits for the next update.
        scheduler.scheduleUpdate(&newcomer, -10, false, [&](float) { journal.push_back("newcomer"); });
    });
    scheduler.scheduleUpdate(&victim, 1, false, [&](float) { journal.push_back("victim"); });
    scheduler.update(0.1f);
    EXPECT_EQ(journal, Journal{"self"});
    scheduler.update(0.1f);
    EXPECT_EQ(journal, (Journal{"self", "newcomer"}));
}

TEST_F(SchedulerTest, ReschedulingAKeyFromItsCallbackChangesTheInterval) {
    // A timer that alternates between 4 s and 1 s by rescheduling itself.
    Scheduler scheduler;
    int target = 0;
    int frame = 0;
    std::vector<int> fired;
    float interval = 4.0f;
    // A named std::function lets the lambda pass itself on to schedule().
    std::function<void(float)> callback = [&](float) {
        fired.push_back(frame);
        interval = interval > 1.0f ? 1.0f : 4.0f;
        // The same target and key change the existing timer instead of adding a second one, and
        // the new interval counts from this firing: 240 + 60 = 300, then 300 + 240 = 540.
        scheduler.schedule(callback, &target, interval, false, "swap");
    };
    scheduler.schedule(callback, &target, interval, false, "swap");
    // 660 frames stop short of the fifth firing, due at 600 + 240 = 840.
    for (frame = 1; frame <= 660; ++frame) scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, (std::vector<int>{240, 300, 540, 600}));
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersUpdatesAndActionsButStillDraws) {
    auto* scene = JournalScene::create(&journal, "scene");
    auto* node = JournalNode::create(&journal, "node");
    scene->addChild(node);
    director()->runWithScene(scene);
    engine::Renderer renderer;
    director()->setRenderer(&renderer);
    frames(1);
    node->scheduleUpdate();
    node->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    director()->pause();
    journal.clear();
    frames(10);
    EXPECT_EQ(only(journal, "update").size(), 0u);
    EXPECT_EQ(only(journal, "draw").size(), 20u);  // scene and node, ten frames
    EXPECT_EQ(node->getPositionX(), 0.0f);
    director()->resume();
    frames(30);
    EXPECT_EQ(only(journal, "update").size(), 30u);
    // Half of the one-second move, 30 of 60. Counting the ten paused frames would give 40.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunAtTheNextUpdate) {
    Scheduler scheduler;
    int calls = 0;
    // join() ends the thread before calls is read, so a zero proves that the function was queued
    // and not run on the spot.
    std::thread([&] { scheduler.performFunctionInMainThread([&] { ++calls; }); }).join();
    EXPECT_EQ(calls, 0);
    scheduler.update(0.0f);
    EXPECT_EQ(calls, 1);

    // A paused director still delivers them.
    director()->pause();
    director()->getScheduler()->performFunctionInMainThread([&] { ++calls; });
    frames(1);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace coretest
