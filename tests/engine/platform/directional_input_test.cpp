// Keys and controller stick as one direction source: held keys give unit vectors, the stick its
// deflection past a small dead zone, and whichever moved last is the one heard.
#include "engine/platform/directional_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::DirectionalInput;
using Key = engine::DirectionalInput::Key;

struct KeyCase {
    const char* name;
    std::vector<Key> held;
    float x, y;
};

class DirectionalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DirectionalKeys, HeldKeysGiveNormalisedFullDeflection) {
    DirectionalInput input;
    for (Key k : GetParam().held) input.setKey(k, true);
    engine::Vec2 v = input.getVelocity();
    EXPECT_NEAR(v.x, GetParam().x, 1e-6f);
    EXPECT_NEAR(v.y, GetParam().y, 1e-6f);
    EXPECT_EQ(input.isActive(), GetParam().x != 0 || GetParam().y != 0);
}

const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Cases, DirectionalKeys,
                         ::testing::Values(KeyCase{"none", {}, 0, 0}, KeyCase{"up", {Key::Up}, 0, 1},
                                           KeyCase{"down", {Key::Down}, 0, -1}, KeyCase{"left", {Key::Left}, -1, 0},
                                           KeyCase{"right", {Key::Right}, 1, 0},
                                           KeyCase{"up_right", {Key::Up, Key::Right}, kDiagonal, kDiagonal},
                                           KeyCase{"down_left", {Key::Down, Key::Left}, -kDiagonal, -kDiagonal},
                                           KeyCase{"opposites_cancel", {Key::Left, Key::Right}, 0, 0},
                                           KeyCase{"three", {Key::Left, Key::Right, Key::Up}, 0, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(DirectionalInput, StickDeadZoneAndRescale) {
    DirectionalInput input;
    input.setStick(0.1f, 0.05f);  // resting stick
    EXPECT_FALSE(input.isActive());
    input.setStick(1.0f, 0.0f);
    EXPECT_NEAR(input.getVelocity().x, 1.0f, 1e-6f);
    input.setStick(0.0f, -0.575f);  // halfway between dead zone and the rim
    EXPECT_NEAR(input.getVelocity().y, -0.5f, 1e-5f);
    EXPECT_NEAR(input.getVelocity().x, 0.0f, 1e-6f);
    input.setStick(1.0f, 1.0f);  // square-gate corners are clamped to unit length
    EXPECT_NEAR(input.getVelocity().length(), 1.0f, 1e-5f);
    input.setStick(NAN, 0.0f);  // garbage is ignored
    EXPECT_NEAR(input.getVelocity().length(), 1.0f, 1e-5f);
}

TEST(DirectionalInput, WhicheverMovedLastIsHeard) {
    DirectionalInput input;
    input.setStick(0.0f, 1.0f);
    input.setKey(Key::Left, true);
    EXPECT_EQ(input.getVelocity(), engine::Vec2(-1, 0));
    input.setStick(1.0f, 0.0f);
    EXPECT_EQ(input.getVelocity(), engine::Vec2(1, 0));
    input.setKey(Key::Left, true);  // repeat of a held key is not a move
    EXPECT_EQ(input.getVelocity(), engine::Vec2(1, 0));
    input.setKey(Key::Up, true);
    EXPECT_NEAR(input.getVelocity().x, -kDiagonal, 1e-6f);
    // Let go of the keys while the stick is still pushed: the stick takes over.
    input.setKey(Key::Up, false);
    input.setKey(Key::Left, false);
    EXPECT_EQ(input.getVelocity(), engine::Vec2(1, 0));
    input.releaseAll();
    EXPECT_FALSE(input.isActive());
}

TEST(DirectionalInput, OneInstanceForTheProcess) {
    EXPECT_EQ(DirectionalInput::getInstance(), DirectionalInput::getInstance());
}

}  // namespace
