// SDL events into engine input: mouse and fingers as touches in design points, the back key, the
// directional input and the background/foreground moves, fed with hand-made SDL events.
#include "engine/platform/sdl_event_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::EventTouch;
using engine::KeyCode;
using engine::Vec2;
using Code = EventTouch::EventCode;

// Feeds hand-made SDL events straight into SdlEventTranslator::handle, with no window or event
// queue involved. Results leave by two routes: the sink callbacks, which the fixture appends to
// touches, keys and moves, and the DirectionalInput, which tests query directly. The lists are
// kept in order of arrival and grow through a test, so checks go by index and running size. Unless
// a test sets its own geometry, a 640 x 960 window shows a 320 x 480 design, so design x is x / 2
// and design y is 480 - y / 2.
struct Recorded {
    Code code;
    int id;
    Vec2 at;
};

class Translator : public ::testing::Test {
protected:
    Translator() : translator(makeSink(), directions) {
        translator.setGeometry(Vec2(640, 960), engine::ViewMapping::fit(320, 480, 640, 960));
    }

    // The callbacks capture the fixture, which owns the translator as well, so they stay valid for
    // as long as it can call them.
    engine::SdlEventTranslator::Sink makeSink() {
        engine::SdlEventTranslator::Sink sink;
        sink.touch = [this](Code code, int id, Vec2 at) { touches.push_back({code, id, at}); };
        sink.key = [this](KeyCode key, bool pressed) { keys.emplace_back(key, pressed); };
        sink.enterBackground = [this] { moves.push_back("background"); };
        sink.enterForeground = [this] { moves.push_back("foreground"); };
        sink.resized = [this] { moves.push_back("resized"); };
        sink.quit = [this] { moves.push_back("quit"); };
        return sink;
    }

    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the helper fills the member that belongs to the event type:
        // motion for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        translator.handle(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        translator.handle(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        translator.handle(e);
    }
    void key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        translator.handle(e);
    }
    // Here which is the axis and instance the controller it belongs to. The default of 3 is the id
    // that the removal event in the stick test refers to.
    void axis(Uint8 which, Sint16 value, SDL_JoystickID instance = 3) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = instance;
        e.caxis.axis = which;
        e.caxis.value = value;
        translator.handle(e);
    }

    engine::DirectionalInput directions;
    std::vector<Recorded> touches;
    std::vector<std::pair<KeyCode, bool>> keys;
    std::vector<std::string> moves;
    // Declared last so that it is built after the directional input and the lists its sink writes
    // to, and destroyed before them.
    engine::SdlEventTranslator translator;
};

TEST_F(Translator, MouseDragIsTouchZeroInDesignPoints) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    mouse(SDL_MOUSEMOTION, 320, 480);
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);  // a second press while held is not a new touch
    mouse(SDL_MOUSEBUTTONUP, 640, 960);
    // This second release has no press left to end, so six mouse events make three touches.
    mouse(SDL_MOUSEBUTTONUP, 640, 960);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].code, Code::Began);
    // Window y grows downwards and design y upwards, so the window's top left corner is (0, 480)
    // and its bottom right corner is (320, 0).
    EXPECT_EQ(touches[0].at, Vec2(0, 480));
    EXPECT_EQ(touches[1].code, Code::Moved);
    EXPECT_EQ(touches[1].at, Vec2(160, 240));
    EXPECT_EQ(touches[2].code, Code::Ended);
    EXPECT_EQ(touches[2].at, Vec2(320, 0));
    for (const Recorded& t : touches) EXPECT_EQ(t.id, 0);
}

TEST_F(Translator, OtherButtonsAndSynthesisedMouseEventsAreIgnored) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    // SDL marks mouse events it makes out of touches with this id. The fingers already arrive as
    // events of their own, so accepting these too would report each touch twice.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(touches.empty());
}

TEST_F(Translator, LetterboxedWindowMapsThroughThePicture) {
    // The scale is the smaller of 1000 / 320 and 960 / 480, that is 2. The picture is then 640
    // wide with bars of (1000 - 640) / 2 = 180, so window point (180, 960) is its lower left
    // corner.
    translator.setGeometry(Vec2(1000, 960), engine::ViewMapping::fit(320, 480, 1000, 960));
    mouse(SDL_MOUSEBUTTONDOWN, 180, 960);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].at, Vec2(0, 0));
}

TEST_F(Translator, FingersGetSmallIdsReusedAfterLift) {
    // SDL's finger ids can be any number; the engine sees small ones counted from 1, as 0 belongs
    // to the mouse.
    finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 1002, 0.5f, 1.0f);
    finger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    // Finger 1001 has lifted and freed id 1, while 1002 still holds 2, so the new finger gets 1.
    finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f);
    finger(SDL_FINGERMOTION, 9999, 0.0f, 0.0f);  // never went down: dropped
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[0].at, Vec2(160, 240));
    EXPECT_EQ(touches[1].id, 2);
    // 0.25 * 640 = 160 pixels gives x = 80; 0.75 * 960 = 720 pixels gives y = 480 - 360 = 120.
    EXPECT_EQ(touches[1].at, Vec2(80, 120));
    EXPECT_EQ(touches[2].code, Code::Moved);
    EXPECT_EQ(touches[2].at, Vec2(160, 0));
    EXPECT_EQ(touches[3].code, Code::Ended);
    EXPECT_EQ(touches[3].id, 1);
    EXPECT_EQ(touches[4].id, 1);  // the freed id comes back
    // Fingers 1002 and 1003 are still down; the unknown 9999 was not added.
    EXPECT_EQ(translator.getActiveTouchCount(), 2u);
}

TEST_F(Translator, LosingFocusCancelsTouchesAndGoesToTheBackgroundOnce) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    EXPECT_TRUE(directions.isActive());
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events can report the same departure, so the second must not send the game to the
    // background again.
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(moves, std::vector<std::string>{"background"});
    EXPECT_FALSE(directions.isActive());  // the key-up would never come
    // Two began entries and one cancellation for each, mouse and finger alike.
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[2].code, Code::Cancelled);
    EXPECT_EQ(touches[3].code, Code::Cancelled);
    EXPECT_EQ(translator.getActiveTouchCount(), 0u);

    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // dropped while away
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(touches.size(), 4u);
    EXPECT_TRUE(keys.empty());

    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(moves, (std::vector<std::string>{"background", "foreground"}));
    // Counts as a new touch only because the cancellation also forgot the held button; otherwise
    // it would be dropped as a second press.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    EXPECT_EQ(touches.size(), 5u);
}

TEST_F(Translator, EscapeIsTheBackKeyAndArrowsOrWasdSteer) {
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1);  // auto-repeat
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    // Return has no engine key here, nor has F4 below, so neither adds an entry.
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Back, true}, {KeyCode::Back, false}}));
    keys.clear();
    key(SDL_KEYDOWN, SDL_SCANCODE_F5);
    key(SDL_KEYDOWN, SDL_SCANCODE_F5, 1);  // auto-repeat
    key(SDL_KEYUP, SDL_SCANCODE_F5);
    key(SDL_KEYDOWN, SDL_SCANCODE_F4);
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::F5, true}, {KeyCode::F5, false}}));
    keys.clear();

    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    key(SDL_KEYDOWN, SDL_SCANCODE_D);
    EXPECT_NEAR(directions.getVelocity().x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(directions.getVelocity().y, 0.70710678f, 1e-6f);
    // With W gone, D alone gives full length again, not the 0.707 it contributed to the diagonal.
    key(SDL_KEYUP, SDL_SCANCODE_W);
    EXPECT_EQ(directions.getVelocity(), Vec2(1, 0));
    // Released first, as a held D would turn the next direction into a diagonal.
    key(SDL_KEYUP, SDL_SCANCODE_D);
    key(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    EXPECT_EQ(directions.getVelocity(), Vec2(0, -1));
}

TEST_F(Translator, LeftStickSteersWithYUp) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(directions.getVelocity(), Vec2(1, 0));
    // Each event carries a single axis and the other keeps its last value, so X is centred before
    // Y is tried alone.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's stick Y is negative when pushed up, so the sign is turned. The negative end reaches
    // one step further than the positive one, yet must still give exactly 1.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
    EXPECT_EQ(directions.getVelocity(), Vec2(0, 1));
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick does not steer
    EXPECT_EQ(directions.getVelocity(), Vec2(0, 1));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Names the controller that moved the stick. Without the release on removal its last
    // deflection would keep steering, as no further axis event would come.
    removed.cdevice.which = 3;
    translator.handle(removed);
    EXPECT_FALSE(directions.isActive());
}

TEST_F(Translator, QuitCloseAndResize) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translator.handle(quit);
    window(SDL_WINDOWEVENT_SIZE_CHANGED);
    window(SDL_WINDOWEVENT_CLOSE);
    // Closing the window and SDL's own quit event end in the same callback.
    EXPECT_EQ(moves, (std::vector<std::string>{"quit", "resized", "quit"}));
}

}  // namespace
