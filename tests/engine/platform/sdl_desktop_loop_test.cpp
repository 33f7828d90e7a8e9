// The desktop loop on SDL's dummy video driver: it opens its window, runs the launch and a bounded
// number of frames, turns pushed mouse, key and window events into touches, the back key and the
// background/foreground entry points, and says plainly when no display exists.
#include "engine/platform/sdl_desktop_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/platform/application.h"

namespace {

using engine::Director;
using engine::SdlDesktopLoop;

// Runs the real SdlDesktopLoop, window included, with hooks or an Application standing at the
// game's end. Since run returns only when the loop is over, anything that needs the open window,
// such as pushing events, happens inside the launch callback, and results gathered in locals are
// checked afterwards. The fixture selects the dummy video driver and resets the shared Director
// before each test. It does both again afterwards because some tests change the driver variable.
class DesktopLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before run; the
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::getInstance()->reset();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
};

TEST_F(DesktopLoop, RunsTheLaunchThenTheAskedNumberOfFrames) {
    int launches = 0;
    SdlDesktopLoop::Options options;
    options.maxFrames = 4;
    SdlDesktopLoop::Hooks hooks;
    hooks.didFinishLaunching = [&] {
        ++launches;
        // The loop tells the director the device frame before the game lays itself out.
        EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(640, 960));
        Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    };
    // The frame total is compared as a difference, so the check does not depend on where the
    // counter stands after the reset.
    unsigned long long before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(SdlDesktopLoop::run(options, hooks), 0);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 4u);
    // The scene outlives the window for a last screenshot or report.
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    // Unlike the scene, the renderer is no longer attached to the director once run has returned.
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
}

TEST_F(DesktopLoop, AFailedLaunchEndsWithAnError) {
    SdlDesktopLoop::Options options;
    // The bound matters even for a launch that fails: if the false result were ignored, the test
    // would end after a frame and report a wrong exit code instead of running on.
    options.maxFrames = 1;
    SdlDesktopLoop::Hooks hooks;
    hooks.didFinishLaunching = [] { return false; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SdlDesktopLoop::run(options, hooks), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not start"), std::string::npos) << err;
}

TEST_F(DesktopLoop, PushedEventsBecomeTouchesKeysAndLifecycleCalls) {
    std::vector<engine::Vec2> began;
    std::vector<engine::KeyCode> keys;
    std::vector<std::string> lifecycle;
    SdlDesktopLoop::Options options;
    options.maxFrames = 3;
    SdlDesktopLoop::Hooks hooks;
    hooks.didFinishLaunching = [&] {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        director->runWithScene(engine::Scene::create());
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
            began.push_back(t->getLocation());
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touch, -1);
        auto* keyboard = engine::EventListenerKeyboard::create();
        keyboard->onKeyReleased = [&](engine::KeyCode key, engine::Event*) { keys.push_back(key); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, -1);

        // The centre of the window, wherever the dummy display made it open.
        SDL_Window* window = SDL_GetWindowFromID(1);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // Taken from the window's actual size: at 640 x 960 the click is at (320, 480), and with
        // 320 design points across 640 pixels that is (160, 240).
        e.button.x = w / 2;
        e.button.y = h / 2;
        // SDL copies a pushed event into its queue, so these locals may go out of scope. The loop
        // handles the events after the launch, in the order they were pushed.
        SDL_PushEvent(&e);
        SDL_Event k{};
        // The key-up is sent without a key-down, which suffices because the listener above records
        // releases only.
        k.type = SDL_KEYUP;
        k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&k);
        // Focus loss has to come after the click and the key, as input is dropped while the game
        // is in the background.
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
        // Copying the event keeps its type, so only the window event code has to change.
        SDL_Event gained = lost;
        gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&gained);
        return true;
    };
    hooks.didEnterBackground = [&] { lifecycle.push_back("background"); };
    hooks.willEnterForeground = [&] { lifecycle.push_back("foreground"); };
    EXPECT_EQ(SdlDesktopLoop::run(options, hooks), 0);
    // Asserted, not merely expected, because the next lines read the first element.
    ASSERT_EQ(began.size(), 1u);
    // A tolerance of one point leaves room for the integer halving above when the window has an
    // odd size: 485 / 2 gives 242, half a pixel off the centre.
    EXPECT_NEAR(began[0].x, 160.0f, 1.0f);
    EXPECT_NEAR(began[0].y, 240.0f, 1.0f);
    EXPECT_EQ(keys, std::vector<engine::KeyCode>{engine::KeyCode::Back});
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DesktopLoop, WithoutADisplayItSaysSoInOneLineAndFails) {
    // Replaces the dummy driver with a name SDL does not know, so starting video fails; the
    // fixture's teardown puts the dummy driver back.
    setenv("SDL_VIDEODRIVER", "no_such_display_driver", 1);
    bool launched = false;
    SdlDesktopLoop::Hooks hooks;
    // The assignment is also the return value: it notes that the hook was reached and would report
    // a successful launch.
    hooks.didFinishLaunching = [&] { return launched = true; };
    ::testing::internal::CaptureStderr();
    int code = SdlDesktopLoop::run({}, hooks);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_FALSE(launched);
    EXPECT_NE(err.find("cannot open a window"), std::string::npos) << err;
    // Exactly one newline keeps the message to one line, while the check above leaves the rest of
    // its wording open.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace

namespace {

// Counts the calls to each entry point. During launch it queues a minimise followed by a restore,
// so one full trip to the background and back is waiting when the frames begin.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        Director::getInstance()->runWithScene(engine::Scene::create());
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_MINIMIZED;
        SDL_PushEvent(&lost);
        SDL_Event back = lost;
        back.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&back);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

TEST_F(DesktopLoop, DrivesTheApplicationsEntryPoints) {
    CountingApp app;
    SdlDesktopLoop::Options options;
    options.maxFrames = 2;
    // This overload takes an Application in place of hooks. The minimise and restore pair must
    // produce one call each way, as the focus pair does in the hook test.
    EXPECT_EQ(SdlDesktopLoop::run(app, options), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

}  // namespace

namespace {

// Without any display SDL would open an invisible window; the loop refuses instead.
TEST_F(DesktopLoop, NoDisplayVariablesAndNoDriverAskedIsNoDisplay) {
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the environment changes;
    // afterwards the pointer only tells whether the variable was set.
    std::string savedDisplay = display ? display : "";
    // The fixture's dummy driver counts as a driver asked for, so it has to go along with both
    // display variables to reach the refusal.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    int code = SdlDesktopLoop::run({}, {});
    std::string err = ::testing::internal::GetCapturedStderr();
    // Restored only if it was set before, so that an unset variable does not come back as an empty
    // one.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "Pelmora: cannot open a window, no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
}

}  // namespace

namespace {

// The audio player opens its own part of SDL before or during launch; closing the window must not
// pull sound out from under it.
TEST_F(DesktopLoop, ClosingTheWindowLeavesTheAudioSubsystemRunning) {
    // The dummy audio driver lets the test run on machines without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Plays the part of the audio player: audio is started by someone other than the loop, before
    // the loop runs.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SdlDesktopLoop::Options options;
    options.maxFrames = 1;
    SdlDesktopLoop::Hooks hooks;
    hooks.didFinishLaunching = [] {
        Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    };
    EXPECT_EQ(SdlDesktopLoop::run(options, hooks), 0);
    // SDL_WasInit returns the flags that are still running. Audio must remain and video must be
    // gone, which rules out a plain SDL_Quit at the end of the loop, since that shuts down every
    // subsystem.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Pairs with the start above, so audio does not stay open for later tests.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
