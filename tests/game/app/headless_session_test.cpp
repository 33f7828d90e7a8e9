// Headless runs with a script: touches by frame, the background and foreground moves, video
// reports, the joystick velocity and the end of the run.
#include "game/app/headless_session.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/platform/application.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "tests/game/app/test_frames.h"

namespace pelmora {
namespace {

// Runs sessions without a window: a parsed script goes to a session, which feeds its events to the
// loop frame by frame, and the tests look at what came out. The application turns touches and
// lifecycle calls into log lines, the press cases record which button callbacks fired, and the
// joystick cases read the velocity. The session counts script frames and the loop counts engine
// frames; the two part while the application is in the background. The director and the
// directional input are shared singletons, so the fixture resets both around each test.
class RecordingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            log.push_back("began " + where(t));
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { log.push_back("moved " + where(t)); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { log.push_back("ended " + where(t)); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return true;
    }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        engine::Director::getInstance()->startAnimation();
    }
    // The number after the @ is the count of engine frames finished before the current one, so a
    // touch in the very first frame would read @0. Coordinates are cut to whole numbers.
    std::string where(engine::Touch* t) const {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y)) + " @" +
               std::to_string(engine::Director::getInstance()->getTotalFrames());
    }
    std::vector<std::string> log;
};

class HeadlessSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::DirectionalInput::getInstance()->releaseAll();
        loop = std::make_unique<engine::HeadlessLoop>(engine::Size(640, 960));
        engine::Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        ASSERT_TRUE(loop->launch(app));
    }
    void TearDown() override {
        loop.reset();
        engine::DirectionalInput::getInstance()->releaseAll();
        engine::Director::getInstance()->reset();
    }
    // Uses EXPECT because a gtest ASSERT can only return from a void function. A text that does
    // not parse therefore marks the test as failed, but the test still goes on.
    InputScript script(const char* text) {
        auto r = InputScript::parse(text, "test");
        EXPECT_TRUE(r.ok());
        return std::move(r.script);
    }

    RecordingApplication app;
    std::unique_ptr<engine::HeadlessLoop> loop;
};

// The tap goes down in frame 2 and lifts in frame 3, logged as @1 and @2. After frame 4 the engine
// has finished four frames and stands still, so the lift scripted for frame 6 is held and arrives
// in frame 8 as @4, behind the foreground entry. Frame 12 still runs although it holds the quit,
// and the tap of frame 20 is never reached.
TEST_F(HeadlessSessionTest, FeedsEachEventInItsFrameAndCountsFramesInTheBackground) {
    std::vector<bool> videos;
    HeadlessSession session(*loop, app,
                            script("2 tap 100 200\n"
                                   "4 down 10 20\n4 move 30 40\n"
                                   "5 background\n"
                                   "6 up 30 40   # lifted while away: arrives after the return\n"
                                   "8 foreground\n"
                                   "9 video 1\n9 video 0\n"
                                   "12 quit\n"
                                   "20 tap 1 1\n"),
                            {[&](bool watched) { videos.push_back(watched); }});
    EXPECT_EQ(session.run(std::nullopt), 12);
    EXPECT_TRUE(session.isQuitRequested());
    // Frames 5, 6 and 7 were in the background: the engine ran 9 of the 12.
    EXPECT_EQ(loop->getFrame(), 9);
    EXPECT_EQ(app.log, (std::vector<std::string>{"began 100,200 @1", "ended 100,200 @2", "began 10,20 @3",
                                                 "moved 30,40 @3", "background", "foreground", "ended 30,40 @4"}));
    EXPECT_EQ(videos, (std::vector<bool>{true, false}));
}

// The limit of 10 comes before the quit of frame 50, so no quit is recorded. With neither limit
// nor quit, the frame of the last event ends the run, and an empty script still runs one frame.
// Each session counts from its own start: the second returns 7 although the shared loop has
// already run ten frames.
TEST_F(HeadlessSessionTest, EndsAtTheFrameLimitOrAfterTheScript) {
    HeadlessSession limited(*loop, app, script("3 tap 5 5\n50 quit\n"), {});
    EXPECT_EQ(limited.run(10), 10);
    EXPECT_FALSE(limited.isQuitRequested());

    HeadlessSession untilScriptEnds(*loop, app, script("7 down 1 1\n"), {});
    EXPECT_EQ(untilScriptEnds.run(std::nullopt), 7);

    HeadlessSession noScript(*loop, app, InputScript(), {});
    EXPECT_EQ(noScript.run(std::nullopt), 1);
}

TEST_F(HeadlessSessionTest, StepsOneFrameAtATimeUntilTheScriptsEnd) {
    // A page runs the script one animation frame at a time; the end is the script's last frame as it
    // was at the start, however many lines have been fed in since.
    HeadlessSession session(*loop, app, script("2 tap 4 4\n5 down 1 1\n"), {});
    EXPECT_EQ(session.getScriptEnd(), 5);
    int steps = 0;
    while (session.step(session.getScriptEnd())) ++steps;
    // step answers true for each frame it runs, so the true answers add up to the script's end.
    // The call after that answers false and leaves the loop at 5.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(session.getFrame(), 5);
    EXPECT_FALSE(session.step(session.getScriptEnd()));
    EXPECT_EQ(loop->getFrame(), 5);

    HeadlessSession quits(*loop, app, script("3 quit\n9 tap 1 1\n"), {});
    steps = 0;
    while (quits.step(quits.getScriptEnd())) ++steps;
    // The frame that holds the quit still answers true; the next call does not, though the script
    // has a later line.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(quits.isQuitRequested());
}

// A joy line holds until the next one: the velocity set in frame 1 is still there after frame 2.
// The second run takes the same session up where it stopped and so meets the line of frame 3.
TEST_F(HeadlessSessionTest, JoyLinesSetTheDirectionalInputToTheirVelocity) {
    HeadlessSession session(*loop, app, script("1 joy 0.5 -0.25\n3 joy 0 0\n"), {});
    session.run(2);
    const engine::Vec2 v = engine::DirectionalInput::getInstance()->getVelocity();
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, -0.25f, 1e-5);
    session.run(3);
    EXPECT_EQ(engine::DirectionalInput::getInstance()->getVelocity(), engine::Vec2());
}

// "press NAME" taps the centre of the one visible, enabled button showing NAME, wherever the
// layout put it; a press that finds no such button stops the run with an error naming the line.
struct PressCase {
    // Becomes part of the test's name through the generator below, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    const char* script;
    std::vector<std::string> pressed;  // "BUTTON @FRAME" for every button that fired
    const char* error;                 // part of the error, or "" for none
    int framesRun;
};

class HeadlessSessionPress : public HeadlessSessionTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HeadlessSessionPress, TapsTheNamedButtonOrNamesTheLine) {
    const PressCase& c = GetParam();
    loop->runFrames(1);  // the launch's scene starts running
    testing::addTestFrames({"btn_start.png", "btn_help.png", "btn_twin.png", "btn_off.png"});
    std::vector<std::string> pressed;
    const auto button = [&](const char* frame, engine::Vec2 at) {
        auto* item = engine::MenuItemSprite::create(
            engine::Sprite::createWithSpriteFrameName(frame), engine::Sprite::createWithSpriteFrameName(frame),
            [&pressed, frame](engine::Ref*) {
                pressed.push_back(std::string(frame) + " @" +
                                  std::to_string(engine::Director::getInstance()->getTotalFrames()));
            });
        item->setPosition(at);
        return item;
    };
    // Frames are 20 x 10 and anchored in the middle: each button covers +-10, +-5 around its place.
    engine::MenuItemSprite* start = button("btn_start.png", {250, 400});
    engine::MenuItemSprite* help = button("btn_help.png", {30, 20});
    engine::MenuItemSprite* off = button("btn_off.png", {160, 240});
    off->setEnabled(false);
    // Two items share btn_twin.png, so a press by that name has two candidates. The menu sits at
    // the origin to keep the buttons at the places given above.
    engine::Menu* menu = engine::Menu::create(start, help, off, button("btn_twin.png", {100, 100}),
                                              button("btn_twin.png", {200, 100}));
    menu->setPosition({0, 0});
    engine::Director::getInstance()->getRunningScene()->addChild(menu);

    HeadlessSession session(*loop, app, script(c.script), {});
    EXPECT_EQ(session.run(std::nullopt), c.framesRun);
    EXPECT_EQ(pressed, c.pressed);
    if (*c.error) {
        ASSERT_EQ(session.getErrors().size(), 1u);
        EXPECT_EQ(session.getErrors()[0].rfind("test:2: press ", 0), 0u) << session.getErrors()[0];
        EXPECT_NE(session.getErrors()[0].find(c.error), std::string::npos) << session.getErrors()[0];
    } else {
        // The streamed errors[0] is evaluated only if the check fails, which means only when the
        // list has an entry.
        EXPECT_TRUE(session.getErrors().empty()) << session.getErrors()[0];
    }
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// In two_buttons the press of frame 3 lifts in frame 4, when 1 + 3 = 4 engine frames are finished,
// hence @4. In the error cases the tap at 1, 1 misses every button, and the run stops in frame 3
// without reaching the quit of frame 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessSessionPress,
    ::testing::Values(
        // The item fires when the finger lifts, in the engine frame after the one it went down in
        // (counted as the log above counts them, with one frame run before the session began).
        PressCase{"two_buttons", "# presses\n3 press btn_start.png\n6 press btn_help.png\n9 quit\n",
                  {"btn_start.png @4", "btn_help.png @7"}, "", 9},
        PressCase{"unknown", "1 tap 1 1\n3 press btn_stop.png\n9 quit\n", {},
                  "no visible, enabled button shows \"btn_stop.png\" (showing: btn_start.png", 3},
        PressCase{"disabled", "1 tap 1 1\n3 press btn_off.png\n9 quit\n", {}, "btn_off.png (disabled)", 3},
        PressCase{"ambiguous", "1 tap 1 1\n3 press btn_twin.png\n9 quit\n", {},
                  "2 visible, enabled buttons show \"btn_twin.png\"", 3}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A round trip: the stick position worked out for a velocity, put through the real input, has to
// give that velocity back. The local DirectionalInput keeps the shared one out of the test.
TEST(HeadlessSessionStick, UndoesTheDeadZoneAndClampsToFullDeflection) {
    engine::DirectionalInput input;
    for (const engine::Vec2 want : {engine::Vec2(0.01f, 0), engine::Vec2(0.3f, 0.4f), engine::Vec2(-1, 0)}) {
        const engine::Vec2 raw = HeadlessSession::stickForVelocity(want);
        input.setStick(raw.x, raw.y);
        EXPECT_NEAR(input.getVelocity().x, want.x, 1e-5);
        EXPECT_NEAR(input.getVelocity().y, want.y, 1e-5);
    }
    // The vector 3, 4 has length 5 and comes back with length 1. Zero has no direction to scale
    // and stays exactly zero.
    const engine::Vec2 clamped = HeadlessSession::stickForVelocity({3, 4});
    EXPECT_NEAR(clamped.length(), 1.0f, 1e-6);
    EXPECT_EQ(HeadlessSession::stickForVelocity({0, 0}), engine::Vec2());
}

}  // namespace
}  // namespace pelmora
