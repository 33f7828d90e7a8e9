// The headless loop with an application: launch once, touches delivered on their frame, and the
// background stopping frames until the foreground.
#include "engine/platform/headless_loop.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/platform/application.h"
#include "engine/render/null_render_backend.h"

namespace {

using namespace engine;

// Runs HeadlessLoop with an application that records what reaches it as strings in one log, so
// order and frame numbers can be compared in a single check. Launching builds a scene on the
// shared Director and registers touch and key listeners for it; injected input then travels from
// the loop through the event dispatcher to those listeners. The background and foreground
// callbacks also stop and start the director's animation. The director is one per process, so the
// fixture resets it around every test.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            // The running frame is not yet in the total while input is delivered, hence the + 1: a
            // tap injected for frame 5 arrives with 4 frames counted and is logged as began@5.
            log.push_back("began@" + std::to_string(Director::getInstance()->getTotalFrames() + 1) + " " +
                          std::to_string(static_cast<int>(t->getLocation().x)));
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) {
            log.push_back("ended@" + std::to_string(Director::getInstance()->getTotalFrames() + 1));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            // Releases alone are recorded, so an injected press and release pair leaves a single
            // "back" in the log.
            if (key == KeyCode::Back) log.push_back("back");
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    int launches = 0;
    std::vector<std::string> log;
};

class HeadlessLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(HeadlessLoopTest, LaunchesOnceAndLaysOutForTheFrame) {
    TestApp app;
    HeadlessLoop loop({1080, 1920});
    // Constructing the application is enough to register it as the current instance; no launch has
    // happened yet.
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(loop.launch(app));
    EXPECT_TRUE(loop.launch(app));
    EXPECT_EQ(app.launches, 1);
    // FixedWidth keeps the design width of 320 and takes the height from the frame's aspect: 320 *
    // 1920 / 1080 = 568.9, which becomes 569 instead of the requested 480.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(320, 569));
    loop.setDrawing(true);
    loop.runFrames(1);
    EXPECT_EQ(loop.getNullBackend()->getFrameCount(), 1u);
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getContentSize(), Size(320, 569));
}

TEST_F(HeadlessLoopTest, InjectedInputArrivesOnItsFrame) {
    TestApp app;
    HeadlessLoop loop;
    loop.launch(app);
    loop.injectTap(5, 1, {100, 200});
    loop.injectKey(7, KeyCode::Back, true);
    loop.injectKey(7, KeyCode::Back, false);
    // Stops one frame short of the tap, so an early delivery would show up in the log. The next
    // three frames are 5, 6 and 7, which hold all the expected entries.
    loop.runFrames(4);
    EXPECT_TRUE(app.log.empty());
    loop.runFrames(3);
    EXPECT_EQ(app.log, (std::vector<std::string>{"began@5 100", "ended@6", "back"}));
    EXPECT_EQ(loop.getPendingInputCount(), 0u);
    EXPECT_EQ(loop.getFrame(), 7);
}

TEST_F(HeadlessLoopTest, StrayTouchPhasesAreReportedAFewTimesThenCountedOnce) {
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel level, const std::string& line) {
        // rfind with position 0 is a prefix test; it keeps warnings from other parts of the engine
        // out of the count.
        if (level >= LogLevel::Warning && line.rfind("HeadlessLoop:", 0) == 0) warnings.push_back(line);
    });
    // The counts sit around the limit of five single reports: below it, on it, just past it and
    // far past it.
    for (const int strays : {3, 5, 6, 2000}) {
        SCOPED_TRACE(strays);
        warnings.clear();
        {
            // The application and loop live in an inner scope, so a warning written while they are
            // torn down is still counted below.
            TestApp app;
            HeadlessLoop loop;
            loop.launch(app);
            // 1 + i % 50 spreads the phases over frames 1 to 50, exactly the frames run next; 2000
            // strays come to 40 per frame.
            for (int i = 0; i < strays; ++i) loop.injectTouch(1 + i % 50, EventTouch::EventCode::Moved, 7, {1, 1});
            loop.runFrames(50);
            EXPECT_TRUE(app.log.empty());
        }
        const std::size_t shown = std::min(strays, 5);
        // Past five strays one summary line is added, so 6 and 2000 strays both end at 5 + 1 = 6
        // warnings, while 3 gives 3.
        ASSERT_EQ(warnings.size(), shown + (strays > 5 ? 1 : 0));
        for (std::size_t i = 0; i < shown; ++i) EXPECT_NE(warnings[i].find("touch 7 has no beginning"), std::string::npos);
        if (strays > 5) {
            EXPECT_NE(warnings.back().find(std::to_string(strays) + " touch phases in all had no beginning"),
                      std::string::npos)
                << warnings.back();
        }
    }
    // The sink refers to the local vector, so it has to be removed before the test returns.
    setLogSink({});
}

TEST_F(HeadlessLoopTest, BackgroundStopsFramesUntilTheForeground) {
    TestApp app;
    HeadlessLoop loop;
    loop.launch(app);
    loop.runFrames(2);
    loop.enterBackground(app);
    loop.enterBackground(app);  // a repeated report changes nothing
    EXPECT_EQ(loop.runFrames(10), 0);
    EXPECT_EQ(loop.getFrame(), 2);
    loop.enterForeground(app);
    EXPECT_EQ(loop.runFrames(3), 3);
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
    // The loop stands at frame 5 here (2 + 3), so the condition becomes true after four more
    // frames.
    EXPECT_TRUE(loop.runUntil([&] { return loop.getFrame() == 9; }, 10));
}

}  // namespace
