// The host's callbacks into the game: the rewarded video's outcome reaches "Video_Completed"
// listeners through the running scene's actions after 0.1 s, each event with its own flag.
#include "game/bridge/native_callbacks.h"

#include <gtest/gtest.h>

#include "engine/base/value.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/host/host_call_service.h"
#include "engine/input/event_custom.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_custom.h"

namespace pelmora::bridge {
namespace {

// Checks when the host's reports turn into custom events and what data these carry, by recording
// each event heard while the director is stepped by hand. SetUp resets the director and adds a
// listener for each event name. A test then starts a scene if it needs one, calls a callback and
// runs frames of 0.05 s, so that two frames make up the delay.
class NativeCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        listen(kVideoCompletedEvent);
        listen(kShareHintEvent);
        listen(kTweetRewardEvent);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // The lambda keeps the pointer and not the text, so only names that outlive the listener may
    // be passed.
    void listen(const char* name) {
        director()->getEventDispatcher()->addCustomEventListener(name, [this, name](engine::EventCustom* e) {
            heard.push_back(name);
            const auto* flag = static_cast<const engine::Value*>(e->getUserData());
            // The type is checked before the value is read, so data of another kind shows as -2
            // and cannot pass for a false flag.
            flags.push_back(flag ? (flag->getType() == engine::Value::Type::Boolean ? int(flag->asBool()) : -2) : -1);
        });
    }
    void startScene() {
        director()->runWithScene(engine::Scene::create());
        // A frame of zero length lets the new scene become the running one without using up any
        // delay time.
        director()->mainLoop(0.0f);
        ASSERT_NE(director()->getRunningScene(), nullptr);
    }
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }

    std::vector<std::string> heard;
    std::vector<int> flags;  // 1 true, 0 false, -1 no data, -2 not a bool
};

TEST_F(NativeCallbacksTest, VideoCompletedArrivesAfterTheDelayWithItsFlag) {
    startScene();
    dispatchVideoCompleted(true);
    EXPECT_TRUE(heard.empty());  // never inside the host's call
    frames(1);                   // 0.05 s
    EXPECT_TRUE(heard.empty());
    frames(1);  // 0.1 s
    ASSERT_EQ(heard, std::vector<std::string>{kVideoCompletedEvent});
    EXPECT_EQ(flags, std::vector<int>{1});
    frames(10);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NativeCallbacksTest, EachReportCarriesItsOwnFlag) {
    startScene();
    registerNativeCallbacks();
    engine::HostCallService& service = engine::HostCallService::getInstance();
    ASSERT_TRUE(service.callNativeMethod("Incentive/IncentiveActivity", "videoAdCompleted", {int32_t{1}}));
    // One frame sets the reports apart. The first is due after the second frame and the other two
    // after the third, so all three wait at the same time, and a flag shared between them would be
    // overwritten.
    frames(1);
    videoAdCompleted(0);
    videoAdCompleted(7);  // anything but 1 is not watched
    frames(4);
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0}));
}

TEST_F(NativeCallbacksTest, WithoutARunningSceneNothingHappens) {
    dispatchVideoCompleted(true);
    tweetCompleted(true);
    frames(5);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NativeCallbacksTest, APausedEngineHoldsTheEventUntilItResumes) {
    startScene();
    director()->pause();
    videoAdCompleted(1);
    // Ten frames are 0.5 s, five times the delay, but paused time does not count. The two frames
    // after resuming are what completes it.
    frames(10);
    EXPECT_TRUE(heard.empty());
    director()->resume();
    frames(2);
    EXPECT_EQ(flags, std::vector<int>{1});
}

TEST_F(NativeCallbacksTest, HintIsDispatchedAtOnceAndTweetAfterTheDelay) {
    startScene();
    hintNormCompleted(false);
    tweetCompleted(false);
    frames(3);
    // For these two a false outcome sends no event at all, unlike the video, whose event is sent
    // either way and carries the flag.
    EXPECT_TRUE(heard.empty());
    hintNormCompleted(true);
    EXPECT_EQ(heard, std::vector<std::string>{kShareHintEvent});
    tweetCompleted(true);
    EXPECT_EQ(heard.size(), 1u);
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{kShareHintEvent, kTweetRewardEvent}));
    EXPECT_EQ(flags, (std::vector<int>{-1, -1}));
}

TEST_F(NativeCallbacksTest, WindowSizeIsTheEnginesInDesignPoints) {
    director()->setFrameSize(engine::Size(1080, 1920));
    director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
    registerNativeCallbacks();
    EXPECT_EQ(windowSizeX(), 320.0f);
    // Fixed width maps 1080 to 320, a factor of 3.375. The height 1920 / 3.375 is 568.9, and the
    // expected 569 is that value as a whole number of points.
    EXPECT_EQ(windowSizeY(), 569.0f);
    engine::HostCallService& service = engine::HostCallService::getInstance();
    EXPECT_EQ(std::get<float>(*service.callNativeMethod("Pelmora/Pelmora", "windowSizeY")), 569.0f);
    EXPECT_TRUE(service.callNativeMethod("GameUtils/Rewards/HintHelper", "hintNormCompleted", {true}));
    EXPECT_EQ(heard, std::vector<std::string>{kShareHintEvent});
}

}  // namespace
}  // namespace pelmora::bridge
