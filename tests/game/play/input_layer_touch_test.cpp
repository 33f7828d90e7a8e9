// The touch layer of a running play: which half a touch is on, when a change is reported, how far
// a finger moved, what the joystick keeps from it, and the markers of the all-at-once mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/touch_point.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

// Writes down every report, one line each.
class RecordingDelegate : public TouchDelegate {
public:
    static const char* name(TouchStatus s) {
        switch (s) {
            case TouchStatus::TouchNone: return "none";
            case TouchStatus::TouchLeft: return "left";
            case TouchStatus::TouchRight: return "right";
        }
        return "?";
    }
    // The prefixes keep the two status reports apart: a test can then see that "set" comes with
    // every move while "change" comes only when the half is a different one.
    void setTouchStatus(TouchStatus s) override { calls.push_back(std::string("set ") + name(s)); }
    void changeTouchStatus(TouchStatus s) override { calls.push_back(std::string("change ") + name(s)); }
    void changeTouchMoved(const engine::Vec2& d) override {
        // The casts cut towards zero, so -5.0 is written as -5 and a distance below one point as
        // 0. The tests use whole-point moves for this reason.
        calls.push_back("moved " + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)));
    }
    void touchBegan(const engine::Vec2&) override { calls.push_back("began"); }
    void touchMoved(const engine::Vec2&) override { calls.push_back("move"); }
    void touchEnded(const engine::Vec2&) override { calls.push_back("ended"); }
    void touchesBegan(const std::vector<engine::Touch*>& t, engine::Event*) override {
        calls.push_back("raw began " + std::to_string(t.size()));
    }
    void touchesEnded(const std::vector<engine::Touch*>& t, engine::Event*) override {
        calls.push_back("raw ended " + std::to_string(t.size()));
    }
    std::vector<std::string> calls;
};

class InputLayerTest : public PlayFixture {
protected:
    void startRunning() {
        launch();
        ASSERT_NE(startPlay(kCorridor, false), nullptr);
        chooseItemsAndPlay();
        input = scene()->getInputLayer();
        ASSERT_NE(input, nullptr);
        // The recorder is attached only after the item choice, so its list starts empty and holds
        // nothing from the taps that set the play going.
        input->setTouchDelegate(&recorder);
    }
    void touch(engine::EventTouch::EventCode code, const engine::Vec2& p, int id = kTapFinger) {
        // The touch is queued for the next frame and that frame is run at once, so its reports are
        // already in the recorder when this returns.
        loop->injectTouch(loop->getFrame() + 1, code, id, p);
        frames(1);
    }
    RecordingDelegate recorder;
    InputLayer* input = nullptr;
};

TEST_F(InputLayerTest, TheMiddleOfTheScreenIsTheLeftHalf) {
    startRunning();
    using Code = engine::EventTouch::EventCode;
    // 160 is the last x that counts as left. The second touch, half a point further at 160.5, is
    // already right.
    touch(Code::Began, {160.0f, 300.0f});
    EXPECT_EQ(input->getTouchStatus(), TouchStatus::TouchLeft);
    touch(Code::Ended, {160.0f, 300.0f});
    touch(Code::Began, {160.5f, 300.0f});
    EXPECT_EQ(input->getTouchStatus(), TouchStatus::TouchRight);
    touch(Code::Ended, {160.5f, 300.0f});
    // Each begin and each end gives three reports in a fixed order: the touch itself, the status
    // set, then the change. Lifting the finger goes back to none, so the second touch reports a
    // change again.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "set left", "change left", "ended", "set none",
                                                         "change none", "began", "set right", "change right",
                                                         "ended", "set none", "change none"}));
}

TEST_F(InputLayerTest, AChangeIsReportedOnlyAtTheCrossingAndMovesMeasureFromTheLastMove) {
    startRunning();
    using Code = engine::EventTouch::EventCode;
    touch(Code::Began, {100.0f, 300.0f});
    touch(Code::Moved, {120.0f, 300.0f});  // the first move ever measures nothing
    // This move passes x = 160, so "change right" stands between the set and the distance. The
    // distance is 200 - 120 = 80 and 310 - 300 = 10.
    touch(Code::Moved, {200.0f, 310.0f});
    // Still on the right half: the status is set again but no change is reported, only the
    // distance 250 - 200 = 50.
    touch(Code::Moved, {250.0f, 310.0f});
    touch(Code::Ended, {250.0f, 310.0f});
    // A new touch measures its first move from where the last one moved.
    touch(Code::Began, {240.0f, 300.0f});
    // The last move was at (250, 310), so this one measures 245 - 250 = -5 and 305 - 310 = -5.
    // Measured from where this touch began, at (240, 300), it would be 5,5.
    touch(Code::Moved, {245.0f, 305.0f});
    touch(Code::Ended, {245.0f, 305.0f});
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"began",      "set left",   "change left", "move",      "set left",
                                        "moved 0,0",  "move",       "set right",   "change right", "moved 80,10",
                                        "move",       "set right",  "moved 50,0",  "ended",     "set none",
                                        "change none", "began",     "set right",   "change right", "move",
                                        "set right",  "moved -5,-5", "ended",      "set none",  "change none"}));
    // Lifting the finger does not reset the last position, which is what lets the next touch
    // measure from it.
    EXPECT_EQ(input->getLastPosition(), engine::Vec2(245.0f, 305.0f));
}

TEST_F(InputLayerTest, TouchesTheJoystickTakesNeverReachTheLayer) {
    startRunning();
    // The layer's origin is the joystick's centre. Converting it to world space puts the finger on
    // the joystick wherever the scene has placed it.
    const engine::Vec2 centre = scene()->getJoyStickLayer()->convertToWorldSpace(engine::Vec2());
    using Code = engine::EventTouch::EventCode;
    touch(Code::Began, centre);
    touch(Code::Moved, centre + engine::Vec2(10, 0));
    touch(Code::Ended, centre + engine::Vec2(10, 0));
    // A touch the joystick takes when it begins stays with it to the end, so the move and the lift
    // leave no report either.
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(InputLayerTest, NothingIsReportedOnceThePlayIsOver) {
    startRunning();
    // The flag is set before the finger goes down, so the whole touch falls after the end of the
    // play and not even a return to none is reported.
    scene()->setIsGameOver(true);
    using Code = engine::EventTouch::EventCode;
    touch(Code::Began, {100.0f, 300.0f});
    touch(Code::Ended, {100.0f, 300.0f});
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(InputLayerTest, AllAtOnceFollowsTheLatestFingerWithMarkers) {
    startRunning();
    // The mode is switched on a layer already in use. The delegate set before stays attached and
    // hears the touches of the new mode.
    input->setTouchMode(engine::Layer::TouchMode::AllAtOnce);
    using Code = engine::EventTouch::EventCode;
    touch(Code::Began, {50.0f, 300.0f}, 0);
    touch(Code::Began, {250.0f, 300.0f}, 1);
    ASSERT_EQ(input->getTouchPoints().size(), 2u);
    EXPECT_EQ(input->getTouchPoints().at(0)->getTouchColor(), engine::Color3B::YELLOW);
    EXPECT_EQ(input->getTouchPoints().at(1)->getTouchColor(), engine::Color3B::BLUE);
    EXPECT_EQ(input->getTouchPoints().at(1)->getTouchPos(), engine::Vec2(250.0f, 300.0f));
    // The order runs from the oldest finger to the newest. The last entry decides the status, here
    // finger 1 at x = 250, which is right.
    EXPECT_EQ(input->getTouchOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(input->getTouchStatus(), TouchStatus::TouchRight);
    // The latest finger lifts: the one still down counts again, as begun.
    touch(Code::Ended, {250.0f, 300.0f}, 1);
    // Only the lifted finger's marker goes. Finger 0 at x = 50 now decides, so the status returns
    // to left without passing through none.
    EXPECT_EQ(input->getTouchPoints().size(), 1u);
    EXPECT_EQ(input->getTouchStatus(), TouchStatus::TouchLeft);
    touch(Code::Ended, {50.0f, 300.0f}, 0);
    EXPECT_TRUE(input->getTouchPoints().empty());
    EXPECT_EQ(input->getTouchStatus(), TouchStatus::TouchNone);
    // The raw report comes first each time and counts one touch, as the fingers come on separate
    // frames. When finger 1 lifts, "began" follows the raw end instead of "ended", which is kept
    // for the last finger.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"raw began 1", "began", "set left", "change left", "raw began 1", "began",
                                        "set right", "change right", "raw ended 1", "began", "set left",
                                        "change left", "raw ended 1", "ended", "set none", "change none"}));
    EXPECT_EQ(InputLayer::colorForTouchId(2), engine::Color3B::GREEN);
    EXPECT_EQ(InputLayer::colorForTouchId(3), engine::Color3B::RED);
    EXPECT_EQ(InputLayer::colorForTouchId(4), (engine::Color3B{255, 0, 255}));
}

TEST_F(InputLayerTest, AllAtOnceTapStartsAWaitingPlay) {
    launch();
    GameScene* play = startPlay(kCorridor, true);
    ASSERT_NE(play, nullptr);
    InputLayer* layer = play->getInputLayer();
    layer->setTouchMode(engine::Layer::TouchMode::AllAtOnce);
    EXPECT_FALSE(layer->getIsArmed());
    using Code = engine::EventTouch::EventCode;
    // Both touches get the same frame number because no frame runs between the two calls, so they
    // arrive together. The touch() helper would put them on separate frames.
    loop->injectTouch(loop->getFrame() + 1, Code::Began, 0, {100.0f, 300.0f});
    loop->injectTouch(loop->getFrame() + 1, Code::Began, 1, {200.0f, 300.0f});
    frames(1);
    loop->injectTouch(loop->getFrame() + 1, Code::Ended, 1, {200.0f, 300.0f});
    frames(1);
    EXPECT_FALSE(play->getIsGameStart());  // one finger is still down
    // The lift of the last finger is what starts the play. The same lift arms the layer, which was
    // not armed before the touches.
    loop->injectTouch(loop->getFrame() + 1, Code::Ended, 0, {100.0f, 300.0f});
    frames(1);
    EXPECT_TRUE(play->getIsGameStart());
    EXPECT_TRUE(layer->getIsArmed());
}

}  // namespace
}  // namespace pelmora::scene_test
