// The play's joystick on a real scene: its size and settings from the two pictures, which touches
// it takes, the velocity a finger gives, the thumb following it, the report every frame, and the
// stick moving twice the velocity per frame only while the world plays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

class CountingDelegate : public JoyStickLayerDelegate {
public:
    // One entry is kept for each report, so the size tells how often the joystick reported and the
    // last entry what it said most recently.
    void changeVelocity(const engine::Vec2& v) override { velocities.push_back(v); }
    std::vector<engine::Vec2> velocities;
};

class JoyStickTest : public PlayFixture {
protected:
    // A scene holding only the joystick at (160, 200), above a node that counts the touches that
    // reach it.
    void showJoystick() {
        launch();
        engine::Scene* plain = engine::Scene::create();
        engine::Node* beneath = engine::Node::create();
        // The counting node lies at -1 and the joystick at 2. Touches are offered to the upper
        // node first, so the counter sees just those the joystick leaves.
        plain->addChild(beneath, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBeneath;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
        joystick = JoyStickLayer::create();
        ASSERT_NE(joystick, nullptr);
        joystick->setPosition(engine::Vec2(160, 200));
        joystick->setDelegate(&delegate);
        plain->addChild(joystick, 2, 2);
        engine::Director::getInstance()->replaceScene(plain);
        frames(2);
        // Offsets in the tests are multiples of this radius, so the cases hold for any picture
        // size. It is zero until showJoystick() has run, which is why that call comes first in
        // each test.
        radius = joystick->getJoystick()->getJoystickRadius();
    }
    void finger(engine::EventTouch::EventCode code, const engine::Vec2& offset) {
        loop->injectTouch(loop->getFrame() + 1, code, kFinger, engine::Vec2(160, 200) + offset);
        frames(1);
    }
    engine::Vec2 velocity() const { return joystick->getJoystick()->getVelocity(); }

    JoyStickLayer* joystick = nullptr;
    CountingDelegate delegate;
    float radius = 0;
    int touchesBeneath = 0;
};

TEST_F(JoyStickTest, SettingsFollowThePictures) {
    showJoystick();
    engine::Node* back = joystick->getBackgroundSprite();
    engine::Node* thumb = joystick->getThumbSprite();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_GT(radius, 0.0f);
    // Both radii are half the width of the picture's bounding box, so replacing a picture changes
    // the reach of the stick with it.
    EXPECT_FLOAT_EQ(radius, back->getBoundingBox().size.width / 2.0f);
    EXPECT_FLOAT_EQ(joystick->getJoystick()->getThumbRadius(), thumb->getBoundingBox().size.width / 2.0f);
    // Without a dead zone even a small deflection counts: a quarter of the radius gives a velocity
    // of 0.25.
    EXPECT_EQ(joystick->getJoystick()->getDeadRadius(), 0.0f);
    EXPECT_TRUE(joystick->getJoystick()->getAutoCenter());
    EXPECT_FALSE(joystick->getJoystick()->getIsDPad());
    const engine::Size size = joystick->getJoyStickSize();
    // The joystick's size leaves room for the thumb to stick out over the rim. A background 100
    // wide with a thumb 40 wide gives 100 + 20 = 120, while the node's content size stays at 100.
    EXPECT_FLOAT_EQ(size.width, back->getContentSize().width + thumb->getContentSize().width / 2.0f);
    EXPECT_FLOAT_EQ(size.height, back->getContentSize().height + thumb->getContentSize().height / 2.0f);
    EXPECT_EQ(joystick->getContentSize(), back->getContentSize());
}

struct HoldCase {
    const char* name;
    float x, y;  // where the finger goes down, in joystick radii from the centre
    bool taken;
    // For a taken touch the expected velocity is the offset in radii itself. For one not taken it
    // is zero.
    float vx, vy;
};

class JoyStickHoldTest : public JoyStickTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(JoyStickHoldTest, TakesTouchesInsideTheCircleOnly) {
    const HoldCase& c = GetParam();
    showJoystick();
    finger(engine::EventTouch::EventCode::Began, engine::Vec2(c.x, c.y) * radius);
    EXPECT_EQ(joystick->getJoystick()->isTouchHeld(), c.taken);
    // A taken touch is swallowed and the node beneath counts none. One that is refused must reach
    // that node exactly once.
    EXPECT_EQ(touchesBeneath, c.taken ? 0 : 1);
    EXPECT_NEAR(velocity().x, c.vx, 1e-5f);
    EXPECT_NEAR(velocity().y, c.vy, 1e-5f);
    // The list must hold a report before back() is used, as back() on an empty vector is
    // undefined.
    ASSERT_FALSE(delegate.velocities.empty());
    EXPECT_NEAR(delegate.velocities.back().x, c.vx, 1e-5f);
    EXPECT_NEAR(delegate.velocities.back().y, c.vy, 1e-5f);
}

// The circle is open at its edge: (0.6, 0.8) has length 1 and is refused just like (1, 0). (0.9,
// 0.9) lies inside the square around the circle, but its length is about 1.27, so a test against
// the box alone would wrongly take it.
INSTANTIATE_TEST_SUITE_P(Places, JoyStickHoldTest,
                         ::testing::Values(HoldCase{"HalfRight", 0.5f, 0.0f, true, 0.5f, 0.0f},
                                           HoldCase{"Centre", 0.0f, 0.0f, true, 0.0f, 0.0f},
                                           HoldCase{"Diagonal", 0.3f, -0.4f, true, 0.3f, -0.4f},
                                           HoldCase{"OnTheRim", 1.0f, 0.0f, false, 0.0f, 0.0f},
                                           HoldCase{"OnTheRimDiagonally", 0.6f, 0.8f, false, 0.0f, 0.0f},
                                           HoldCase{"Outside", 0.0f, 1.2f, false, 0.0f, 0.0f},
                                           HoldCase{"InTheCornerOfTheBox", 0.9f, 0.9f, false, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoyStickTest, AFingerOutsideTheCircleSteersAtFullDeflectionAndLettingGoStops) {
    showJoystick();
    using Code = engine::EventTouch::EventCode;
    // The finger has to go down inside the circle to be held. Only then may it wander outside and
    // still steer.
    finger(Code::Began, engine::Vec2(0.2f * radius, 0));
    // Three radii down is cut to length 1 with the direction kept, so the velocity is (0, -1) and
    // not (0, -3).
    finger(Code::Moved, engine::Vec2(0, -3.0f * radius));
    EXPECT_NEAR(velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(velocity().y, -1.0f, 1e-5f);
    frames(1);
    // The thumb is on the rim, where the base's step put it.
    EXPECT_NEAR(joystick->getThumbSprite()->getPositionY(), -radius, 1e-3f);
    EXPECT_NEAR(joystick->getThumbSprite()->getPositionX(), 0.0f, 1e-3f);
    finger(Code::Ended, engine::Vec2(0, -3.0f * radius));
    // The comparison is exact because letting go gives a plain zero. The report of the same frame
    // already carries it, and the thumb is back in the middle.
    EXPECT_EQ(velocity(), engine::Vec2());
    EXPECT_EQ(delegate.velocities.back(), engine::Vec2());
    EXPECT_EQ(joystick->getThumbSprite()->getPosition(), engine::Vec2());
}

TEST_F(JoyStickTest, ReportsEveryFrameEvenWithoutAFinger) {
    showJoystick();
    // The frames run by showJoystick() have already reported, so the list is emptied to make
    // twelve frames give exactly twelve entries.
    delegate.velocities.clear();
    frames(12);
    ASSERT_EQ(delegate.velocities.size(), 12u);
    for (const engine::Vec2& v : delegate.velocities) EXPECT_EQ(v, engine::Vec2());
}

TEST_F(JoyStickTest, SwitchedOffItTakesNoTouchAndDoesNotCentre) {
    showJoystick();
    using Code = engine::EventTouch::EventCode;
    finger(Code::Began, engine::Vec2(0.5f * radius, 0));
    joystick->setTouchEnabled(false);
    EXPECT_NEAR(velocity().x, 0.5f, 1e-5f);  // not centred by switching off
    // The held finger moves to the other side, but a joystick switched off does not hear it: the
    // velocity stays at 0.5 and does not become -0.5.
    finger(Code::Moved, engine::Vec2(-0.5f * radius, 0));
    EXPECT_NEAR(velocity().x, 0.5f, 1e-5f);
    finger(Code::Ended, engine::Vec2(-0.5f * radius, 0));
    // A second finger goes down on the very centre. The first was taken while the joystick was on,
    // so the single touch counted beneath is this one.
    loop->injectTouch(loop->getFrame() + 1, Code::Began, kTapFinger, engine::Vec2(160, 200));
    frames(1);
    EXPECT_EQ(touchesBeneath, 1);
}

TEST_F(JoyStickTest, AFingerLiftedWhileSwitchedOffDoesNotSteerOnAndANewOneIsTaken) {
    showJoystick();
    using Code = engine::EventTouch::EventCode;
    finger(Code::Began, engine::Vec2(0.5f * radius, 0));
    joystick->setTouchEnabled(false);
    finger(Code::Ended, engine::Vec2(0.5f * radius, 0));  // never heard
    // Switching on again drops the finger held before. Its lift was missed, so otherwise the old
    // 0.5 would steer on and no new finger could be told from it.
    joystick->setTouchEnabled(true);
    EXPECT_EQ(velocity(), engine::Vec2());
    EXPECT_FALSE(joystick->getJoystick()->isTouchHeld());
    finger(Code::Began, engine::Vec2(0, 0.25f * radius));
    EXPECT_TRUE(joystick->getJoystick()->isTouchHeld());
    EXPECT_NEAR(velocity().y, 0.25f, 1e-5f);
    EXPECT_EQ(touchesBeneath, 0);
}

TEST_F(PlayFixture, JoystickMovesTheStickTwiceItsVelocityOnlyWhileThePlayRuns) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    const engine::Vec2 start = stick()->getPosition();
    frames(15);
    holdJoystick(engine::Vec2(0.5f, 0));  // the world still waits for the item pop-up
    frames(10);
    EXPECT_EQ(stick()->getPosition(), start);
    // The finger is lifted before the items are chosen, so the hold that follows is a new touch
    // made while the world plays.
    releaseJoystick();
    chooseItemsAndPlay();
    holdJoystick(engine::Vec2(0.5f, 0));
    // The position is read after the finger is down, so any frame spent on putting it there is not
    // part of the measured way. Then 0.5 x 2 = 1 point a frame gives 10 points in ten frames.
    const float x = stick()->getPositionX();
    frames(10);
    EXPECT_NEAR(stick()->getPositionX(), x + 10.0f, 1e-3f);  // one point a frame
    holdJoystick(engine::Vec2(0, -1));
    const float y = stick()->getPositionY();
    frames(5);
    // Full deflection down moves 1 x 2 = 2 points a frame, so five frames give 10.
    EXPECT_NEAR(stick()->getPositionY(), y - 10.0f, 1e-3f);
    releaseJoystick();
    const engine::Vec2 stopped = stick()->getPosition();
    frames(5);
    EXPECT_EQ(stick()->getPosition(), stopped);
}

}  // namespace
}  // namespace pelmora::scene_test
