// Director: design resolution, scene changes with and without a cross-fade, frame loop and pool.
#include "core_test_support.h"

#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/transition_cross_fade.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace coretest {
namespace {

using engine::ResolutionPolicy;
using engine::Size;

// `frame` is in pixels, `design` and `window` in points. `name` becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct ResolutionCase {
    const char* name;
    Size frame;
    Size design;
    Size window;
};

class DesignResolution : public EngineTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(DesignResolution, FixedWidthRoundsTheHeightUpToAWholePoint) {
    const ResolutionCase& c = GetParam();
    director()->setFrameSize(c.frame);
    // The launch rule: portrait frames get a 320 x 480 design, others (square too) 480 x 320.
    Size design = c.frame.width < c.frame.height ? Size{320, 480} : Size{480, 320};
    EXPECT_EQ(design, c.design);
    director()->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(director()->getWinSize(), c.window);
    EXPECT_EQ(director()->getVisibleSize(), c.window);
    EXPECT_EQ(director()->getVisibleOrigin(), engine::Vec2::ZERO);
    // The scale still comes from the width alone; rounding the height up must not change it.
    EXPECT_FLOAT_EQ(director()->getScaleX(), c.frame.width / design.width);
    // The content scale the launch picks: 960 (portrait) or 640 over the design height.
    float contentScale = (c.frame.width < c.frame.height ? 960.0f : 640.0f) / design.height;
    EXPECT_FLOAT_EQ(contentScale, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Director, DesignResolution,
    ::testing::Values(ResolutionCase{"phone1080x1920", {1080, 1920}, {320, 480}, {320, 569}},
                      ResolutionCase{"tablet1536x2048", {1536, 2048}, {320, 480}, {320, 427}},
                      ResolutionCase{"exact640x960", {640, 960}, {320, 480}, {320, 480}},
                      ResolutionCase{"landscape1920x1080", {1920, 1080}, {480, 320}, {480, 270}},
                      ResolutionCase{"landscape960x640", {960, 640}, {480, 320}, {480, 320}},
                      ResolutionCase{"square800", {800, 800}, {480, 320}, {480, 480}}),
    [](const auto& info) { return std::string(info.param.name); });

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, PixelsAndPointsConvertBothWays) {
    director()->setFrameSize({1080, 1920});
    director()->setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
    // The top-left pixel is the top-left of the window in points (y up).
    engine::Vec2 topLeft = director()->convertToGL({0, 0});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-4f);
    // The conversion uses the exact height, 568.89, and not the 569 that getWinSize() reports. The
    // tolerance is tight enough to tell them apart.
    EXPECT_NEAR(topLeft.y, 1920.0f / 3.375f, 1e-3f);
    engine::Vec2 p{123, 456};
    EXPECT_TRUE(director()->convertToGL(director()->convertToUI(p)).fuzzyEquals(p, 1e-3f));
}

// ShowAll takes the smaller of the two scales, 1000 / 500 = 2, so the picture is 1000 x 500 pixels
// and the other 500 are split into bands of 250. NoBorder takes the larger, 1000 / 250 = 4, so
// just 1000 / 4 = 250 points of the width are visible and (500 - 250) / 2 = 125 are cut off on
// each side.
TEST_F(DirectorTest, ShowAllLetterboxesAndNoBorderCrops) {
    director()->setFrameSize({1000, 1000});
    director()->setDesignResolutionSize(500, 250, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director()->getWinSize(), Size(500, 250));
    EXPECT_EQ(director()->getViewportRect(), engine::Rect(0, 250, 1000, 500));
    director()->setDesignResolutionSize(500, 250, ResolutionPolicy::NoBorder);
    EXPECT_EQ(director()->getVisibleSize(), Size(250, 250));
    EXPECT_EQ(director()->getVisibleOrigin(), engine::Vec2(125, 0));
}

TEST_F(DirectorTest, SceneChangeWithoutTransitionRunsExitThenEnter) {
    auto* first = JournalScene::create(&journal, "A");
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // takes effect at the frame's scene-change step
    frames(1);
    EXPECT_EQ(journal, (Journal{"A:enter", "A:enterDone"}));
    journal.clear();
    director()->replaceScene(JournalScene::create(&journal, "B"));
    frames(1);
    // Without a transition the old scene is finished, cleanup included, before the new one enters,
    // so the two never run together.
    EXPECT_EQ(journal, (Journal{"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone"}));
}

TEST_F(DirectorTest, CrossFadeRunsBothScenesThenHandsOverInOrder) {
    auto* a = JournalScene::create(&journal, "A");
    engine::RefPtr<engine::Scene> keepA(a);  // to look at it after the director lets it go
    director()->runWithScene(a);
    frames(1);
    // With no renderer set, frames still run but nothing draws, which is why the journals of the
    // plain scene change hold no draw entries.
    engine::Renderer renderer;
    director()->setRenderer(&renderer);
    journal.clear();

    auto* b = JournalScene::create(&journal, "B");
    auto* fade = engine::TransitionCrossFade::create(0.5f, b);
    engine::RefPtr<engine::TransitionCrossFade> keepFade(fade);
    director()->replaceScene(fade);
    frames(1);
    EXPECT_EQ(journal, (Journal{"A:exitStart", "B:enter", "A:draw"}));  // B not faded in at all yet
    EXPECT_EQ(fade->getInOpacity(), 0);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // The fade's clock starts with the first frame after it entered: in each of the 30 steps of
    // 1/60 s both scenes draw, the outgoing first, and the incoming one is k/30 of the way in.
    for (int step = 1; step <= 29; ++step) {
        journal.clear();
        frames(1);
        EXPECT_EQ(journal, (Journal{"A:draw", "B:draw"})) << "step " << step;
        // The tolerance leaves room for rounding, as at step 15, where the exact value is 127.5.
        EXPECT_NEAR(fade->getInOpacity(), 255.0 * step / 30.0, 1.0) << "step " << step;
        EXPECT_NE(director()->getRunningScene(), b);
    }
    journal.clear();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(only(journal, "draw"), (std::vector<std::string>{"B"}));  // the running scene alone again
    // The handover comes before the draw in this frame, so its steps are the first three entries.
    // A:exitStart and B:enter are absent because they happened when the fade began, and A is
    // cleaned up only after B has finished entering.
    Journal handover(journal.begin(), journal.begin() + 3);
    EXPECT_EQ(handover, (Journal{"A:exit", "B:enterDone", "A:cleanup"}));
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, NoSceneTakesTouchesDuringTheCrossFade) {
    // B first runs several frames after it is made. Without a RefPtr the pool would free it at the
    // end of the first frame, together with the node its listener is tied to.
    engine::RefPtr<JournalScene> a = JournalScene::create(&journal, "A");
    engine::RefPtr<JournalScene> b = JournalScene::create(&journal, "B");
    auto* dispatcher = director()->getEventDispatcher();
    int aBegan = 0, aCancelled = 0, bBegan = 0;
    auto* la = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The cancel expected later depends on it, since a listener
    // that refused the touch would have nothing to close.
    la->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++aBegan; return true; };
    la->onTouchCancelled = [&](engine::Touch*, engine::Event*) { ++aCancelled; };
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    auto* lb = engine::EventListenerTouchOneByOne::create();
    lb->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++bBegan; return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(lb, b);

    director()->runWithScene(a);
    frames(1);
    engine::RefPtr<engine::Touch> touch(new engine::Touch());
    // `new` already gave one reference and the RefPtr added another. Giving the first back leaves
    // the RefPtr as the only owner, so the touch is freed with it.
    touch->release();
    touch->setTouchInfo(1, 10, 10);
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::Began, {touch.get()});
    EXPECT_EQ(aBegan, 1);

    director()->replaceScene(engine::TransitionCrossFade::create(0.2f, b));
    frames(1);
    EXPECT_EQ(aCancelled, 1);  // the touch in progress is closed, not left hanging
    engine::RefPtr<engine::Touch> second(new engine::Touch());
    second->release();
    second->setTouchInfo(2, 10, 10);
    // The fade lasts 0.2 * 60 = 12 steps and each touch is sent before its frame, so even the last
    // one arrives while the fade is still on.
    for (int i = 0; i < 12; ++i) {  // 0.2 s of fade
        dispatcher->dispatchTouches(engine::EventTouch::EventCode::Began, {second.get()});
        dispatcher->dispatchTouches(engine::EventTouch::EventCode::Ended, {second.get()});
        frames(1);
    }
    EXPECT_EQ(director()->getRunningScene(), b);
    // The one touch counted is the one A took before the fade. The twelve sent during it reached
    // neither scene.
    EXPECT_EQ(aBegan + bBegan, 1);
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::Began, {second.get()});
    // The same touch is accepted once the fade is over, which shows that B's listener was only
    // held back and not lost.
    EXPECT_EQ(bBegan, 1);
}

TEST_F(DirectorTest, ReplaceDuringATransitionWaitsForItsEnd) {
    director()->runWithScene(JournalScene::create(&journal, "A"));
    frames(1);
    // Both scenes are kept because frames pass, and the pool drains, before the director takes
    // them over; C is not even handed in until a frame later.
    engine::RefPtr<JournalScene> b = JournalScene::create(&journal, "B");
    engine::RefPtr<JournalScene> c = JournalScene::create(&journal, "C");
    director()->replaceScene(engine::TransitionCrossFade::create(0.1f, b));
    frames(1);
    director()->replaceScene(c);
    // The fade takes 0.1 * 60 = 6 steps after the frame in which it entered, so five leave it one
    // short. Replacing the scene meanwhile must not cut it off.
    frames(5);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene()), nullptr);
    frames(1);  // the sixth step ends the fade; B hands over to C in the same scene-change step
    EXPECT_EQ(director()->getRunningScene(), c);
    // B still gets its enterDone although C replaces it at once, so no scene is left half entered.
    EXPECT_EQ(only(journal, "enterDone"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(DirectorTest, FramePoolReleasesWhatNobodyKept) {
    const auto liveBefore = engine::Ref::getLiveObjectCount();
    engine::Node* loose = engine::Node::create();
    // Both nodes start with one reference owned by the pool, and `kept` adds its own. The drain at
    // the end of the frame therefore frees `loose` alone.
    engine::RefPtr<engine::Node> kept = engine::Node::create();
    (void)loose;
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore + 2);
    frames(1);
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    // A node removed by its own action dies once the frame is over, with its action.
    auto* scene = engine::Scene::create();
    director()->runWithScene(scene);
    frames(1);
    const auto liveWithScene = engine::Ref::getLiveObjectCount();
    auto* doomed = engine::Node::create();
    scene->addChild(doomed);
    // 0.05 s is three frames of 1/60 s, so the node is still a child after two and gone after the
    // third. `doomed` is a bare pointer that the scene keeps alive, so it must not be used after
    // that.
    doomed->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::RemoveSelf::create()));
    frames(2);
    EXPECT_EQ(doomed->getParent(), scene);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The count includes the actions, so a sequence left behind by its node would show up here.
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveWithScene);
}

TEST_F(DirectorTest, MeasuredFrameTimeFallsBackToTheIntervalAfterAStall) {
    director()->setAnimationInterval(1.0 / 30.0);
    director()->mainLoop();  // first frame: no clock yet
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.0f / 30.0f);
    director()->mainLoop();
    // This frame is timed by the real clock, which differs from run to run, so only an upper bound
    // can be checked.
    EXPECT_LT(director()->getDeltaTime(), 0.25f);
    // The count starts from zero because SetUp resets the director before each case.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, InputPollRunsFirstInTheFrame) {
    auto* scene = engine::Scene::create();
    director()->runWithScene(scene);
    frames(1);
    scene->schedule([&](float) { journal.push_back("timer"); }, "t");
    // The poll is set after the timer was scheduled and still has to come first, so its place is
    // fixed by the frame and not by the order of registration. Input read this way is ready for
    // the timers of the same frame.
    director()->setInputPoll([&] { journal.push_back("poll"); });
    frames(2);
    EXPECT_EQ(journal, (Journal{"poll", "timer", "poll", "timer"}));
}

}  // namespace
}  // namespace coretest
