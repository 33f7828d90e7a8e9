// The on-screen joystick: claim region, velocity mapping, auto-centre, swallowing, switchable
// touch, skinning, and the keyboard/controller fallback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/ext/sneaky_joystick.h"
#include "engine/ext/sneaky_joystick_skinned_base.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/directional_input.h"
#include "engine/render/display_scale.h"
#include "tests/support/touch_driver.h"

using namespace engine;
using touch_driver::Finger;

namespace {

// Drives an on-screen joystick with simulated fingers and keys and checks its velocity, its thumb
// picture and which touches it keeps. The fixture puts a skinned joystick over a node that counts
// the touches reaching it, so a claimed touch shows as a count that does not rise. Solid-colour
// sprites set the sizes from which the radii follow. Velocity answers a touch or key at once,
// while the thumb is checked after a frame has run. The mapping test at the end feeds offsets
// straight into a joystick without a scene or touches.
RefPtr<Sprite> picture(int w, int h) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, {200, 200, 200, 255}), "picture"));
}

// A joystick of radius 50 (100 x 100 background, 50 x 50 thumb) centred at (160, 100), auto-centre on.
class JoystickTest : public ::testing::Test {
protected:
    // Director and DirectionalInput are shared singletons, so both are cleared before anything is
    // built. A scale of 1 makes the 100-pixel picture 100 points wide, which the radius of 50
    // relies on.
    void SetUp() override {
        setContentScaleFactor(1.0f);
        Director::getInstance()->reset();
        DirectionalInput::getInstance()->releaseAll();
        scene_ = Scene::create();
        Node* below = Node::create();
        // z 0 puts the counting node under the joystick at z 2, so the joystick gets the first
        // chance at a touch.
        scene_->addChild(below, 0);
        underneath_.attach(below);
        base_ = SneakyJoystickSkinnedBase::create();
        base_->setBackgroundSprite(picture(100, 100));
        base_->setThumbSprite(picture(50, 50));
        joystick_ = SneakyJoystick::create();
        base_->setJoystick(joystick_);
        joystick_->setAutoCenter(true);
        base_->setPosition(centre_);
        scene_->addChild(base_, 2);
        Director::getInstance()->runWithScene(scene_);
        frame();
    }
    // A test may end with a key held, as the keyboard test does with Up, and the next one would
    // then start out steering. This runs before the members below are destroyed.
    void TearDown() override {
        DirectionalInput::getInstance()->releaseAll();
        Director::getInstance()->reset();
    }
    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }
    // Turns an offset from the joystick's centre into a touch point: at(25, 0) is (185, 100).
    Vec2 at(float dx, float dy) const { return centre_ + Vec2(dx, dy); }

    // Declared first, so it is built before the RefPtr members and destroyed after them.
    AutoreleasePool pool_;
    const Vec2 centre_{160, 100};
    RefPtr<Scene> scene_;
    RefPtr<SneakyJoystickSkinnedBase> base_;
    RefPtr<SneakyJoystick> joystick_;
    touch_driver::Underneath underneath_;
};

}  // namespace

TEST_F(JoystickTest, SkinSetsRadiiAndSize) {
    // Half the picture's width in each case: 100 / 2 here and 50 / 2 for the thumb.
    EXPECT_FLOAT_EQ(joystick_->getJoystickRadius(), 50.0f);
    EXPECT_FLOAT_EQ(joystick_->getThumbRadius(), 25.0f);
    EXPECT_EQ(base_->getContentSize(), Size(100, 100));
    EXPECT_FLOAT_EQ(joystick_->getDeadRadius(), 0.0f);
}

TEST_F(JoystickTest, ClaimRegionIsTheOpenCircle) {
    struct Case {
        const char* name;
        Vec2 offset;
        bool taken;
    };
    // The rim itself is outside: (30, -40) has length 50 and is refused, and (40, 40) is about
    // 56.6 long.
    const Case cases[] = {
        {"centre", {0, 0}, true},
        {"half radius right", {25, 0}, true},
        {"just inside the rim", {49.9f, 0}, true},
        {"on the rim (x axis)", {50, 0}, false},
        {"on the rim (3-4-5)", {30, -40}, false},
        {"inside the square, outside the circle", {40, 40}, false},
        {"outside the square", {0, 80}, false},
    };
    for (const Case& c : cases) {
        // The counter runs on through the cases, so the difference is compared.
        int before = underneath_.began;
        Finger finger(1);
        finger.began(at(c.offset.x, c.offset.y));
        EXPECT_EQ(joystick_->isTouchHeld(), c.taken) << c.name;
        EXPECT_EQ(underneath_.began - before, c.taken ? 0 : 1) << c.name << ": the touch goes beneath only when not taken";
        // Ending the touch frees the joystick for the next case.
        finger.ended(at(c.offset.x, c.offset.y));
        EXPECT_FALSE(joystick_->isTouchHeld());
    }
}

TEST_F(JoystickTest, VelocityFollowsTheFingerAndClampsToTheRim) {
    struct Case {
        const char* name;
        Vec2 offset;
        Vec2 velocity;
        Vec2 stick;
    };
    // Velocity is the offset divided by the radius 50, cut to length 1: (18, 24) gives (0.36,
    // 0.48). (-60, -80) is 100 long, so it keeps its direction as (-0.6, -0.8) and the stick stops
    // on the rim at (-30, -40).
    const Case cases[] = {
        {"half radius right", {25, 0}, {0.5f, 0}, {25, 0}},
        {"centre", {0, 0}, {0, 0}, {0, 0}},
        {"3-4-5 inside", {18, 24}, {0.36f, 0.48f}, {18, 24}},
        {"slid out right", {100, 0}, {1, 0}, {50, 0}},
        {"slid out down-left", {-60, -80}, {-0.6f, -0.8f}, {-30, -40}},
        {"slid far up", {0, 400}, {0, 1}, {0, 50}},
    };
    Finger finger(3);
    // The touch has to begin inside the circle to be claimed; after that it steers from outside
    // too.
    finger.began(at(1, 1));
    for (const Case& c : cases) {
        finger.moved(at(c.offset.x, c.offset.y));
        Vec2 v = joystick_->getVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-5f) << c.name;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-5f) << c.name;
        EXPECT_LE(v.length(), 1.0f + 1e-5f) << c.name;
        frame();
        Vec2 thumb = base_->getThumbSprite()->getPosition();
        EXPECT_NEAR(thumb.x, c.stick.x, 1e-3f) << c.name << ": the thumb follows the stick";
        EXPECT_NEAR(thumb.y, c.stick.y, 1e-3f) << c.name;
    }
    // The last case pushed straight up, which is 90 degrees counted from the right.
    EXPECT_NEAR(joystick_->getDegrees(), 90.0f, 1e-3f);
    finger.ended(at(0, 400));
    EXPECT_EQ(joystick_->getVelocity(), Vec2::ZERO) << "auto-centre on release";
    EXPECT_EQ(joystick_->getStickPosition(), Vec2::ZERO);
}

TEST_F(JoystickTest, WithoutAutoCentreTheLastVelocityStays) {
    joystick_->setAutoCenter(false);
    Finger finger(1);
    finger.began(at(25, 0));
    finger.ended(at(25, 0));
    EXPECT_EQ(joystick_->getVelocity(), Vec2(0.5f, 0));
}

TEST_F(JoystickTest, CancelledTouchCentresLikeARelease) {
    Finger finger(1);
    finger.began(at(-25, 0));
    finger.cancelled(at(-25, 0));
    EXPECT_EQ(joystick_->getVelocity(), Vec2::ZERO);
}

TEST_F(JoystickTest, SecondFingerDoesNotSteerAndOtherFingersAreIgnored) {
    Finger first(1), second(2);
    // The first finger holds the joystick, so neither the start nor the move of the second changes
    // 25 / 50 = 0.5.
    first.began(at(25, 0));
    second.began(at(-25, 0));
    EXPECT_EQ(joystick_->getVelocity(), Vec2(0.5f, 0));
    second.moved(at(0, -25));
    EXPECT_EQ(joystick_->getVelocity(), Vec2(0.5f, 0));
}

TEST_F(JoystickTest, TouchCanBeSwitchedOffAndOn) {
    joystick_->setTouchEnabled(false);
    Finger finger(1);
    finger.began(at(10, 0));
    EXPECT_FALSE(joystick_->isTouchHeld());
    // With touch off the finger falls through to the node beneath. Once it is on again the count
    // stays at 1, because the joystick keeps the touch.
    EXPECT_EQ(underneath_.began, 1);
    finger.ended(at(10, 0));
    joystick_->setTouchEnabled(true);
    finger.began(at(10, 0));
    EXPECT_TRUE(joystick_->isTouchHeld());
    EXPECT_EQ(underneath_.began, 1);
}

TEST_F(JoystickTest, KeysSteerWhileNoFingerIsDownAndAFingerWins) {
    auto* input = DirectionalInput::getInstance();
    input->setKey(DirectionalInput::Key::Right, true);
    // A key gives full deflection, like a finger on the rim, and no frame is needed first.
    EXPECT_EQ(joystick_->getVelocity(), Vec2(1, 0));
    frame();
    EXPECT_EQ(base_->getThumbSprite()->getPosition(), Vec2(50, 0));
    Finger finger(1);
    finger.began(at(-25, 0));
    EXPECT_EQ(joystick_->getVelocity(), Vec2(-0.5f, 0)) << "the finger wins";
    finger.ended(at(-25, 0));
    // The key is still down, so its velocity returns once the finger lifts.
    EXPECT_EQ(joystick_->getVelocity(), Vec2(1, 0));
    input->setKey(DirectionalInput::Key::Right, false);
    EXPECT_EQ(joystick_->getVelocity(), Vec2::ZERO);
    input->setKey(DirectionalInput::Key::Up, true);
    // Disabling touch silences the keys too, with Up still held.
    joystick_->setTouchEnabled(false);
    EXPECT_EQ(joystick_->getVelocity(), Vec2::ZERO) << "a switched-off joystick does not steer";
}

TEST(JoystickMapping, DeadRadiusAndDPad) {
    AutoreleasePool pool;
    RefPtr<SneakyJoystick> j = SneakyJoystick::create();
    j->setJoystickRadius(50);
    j->setDeadRadius(10);
    j->updateVelocity({5, 5});
    // (5, 5) is about 7.07 long, within the dead radius of 10: no velocity, though the stick still
    // moves.
    EXPECT_EQ(j->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(j->getStickPosition(), Vec2(5, 5));
    j->setDeadRadius(0);
    j->setIsDPad(true);
    j->updateVelocity({40, 5});
    // In D-pad mode the direction snaps to the x axis while the length is kept: sqrt(1625) / 50 is
    // about 0.81.
    EXPECT_NEAR(j->getVelocity().x, std::sqrt(40.f * 40 + 25) / 50, 1e-5f);
    EXPECT_NEAR(j->getVelocity().y, 0.0f, 1e-5f);
    RefPtr<SneakyJoystick> bare = SneakyJoystick::create();
    // No radius has been set on this one, so even the centre is refused.
    EXPECT_FALSE(bare->isPointInClaimRegion({0, 0})) << "a bare control takes nothing";
}
