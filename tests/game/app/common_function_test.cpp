// CommonFunction: the release date, timer text, angles, weighted choice and frame setting.
#include "game/app/common_function.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item_sprite.h"
#include "tests/game/app/scripted_random.h"
#include "tests/game/app/test_frames.h"

namespace pelmora {
namespace {

// The date is checked through its local calendar fields because local midnight is a different
// time_t in each time zone. tm_year counts from 1900, so 113 is 2013, and tm_mon counts from 0, so
// 8 is September.
TEST(CommonFunction, ReleaseDateIsTheNinthOfSeptember2013AtLocalMidnight) {
    const std::time_t t = CommonFunction::getEntryReleaseDate();
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year, 113);
    EXPECT_EQ(local.tm_mon, 8);
    EXPECT_EQ(local.tm_mday, 9);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
}

struct TimerCase {
    float seconds;
    const char* text;
};

class TimerText : public ::testing::TestWithParam<TimerCase> {};

// Hundredths are cut off, not rounded: 59.999 shows as "59:99" and not "60:00". Seconds are never
// split into minutes, so 125.75 shows as "125:75". Both parts have at least two digits.
TEST_P(TimerText, ShowsSecondsAndHundredths) {
    EXPECT_EQ(CommonFunction::getFormatTimerString(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerText,
                         ::testing::Values(TimerCase{0.0f, "00:00"}, TimerCase{5.25f, "05:25"},
                                           TimerCase{12.5f, "12:50"}, TimerCase{59.999f, "59:99"},
                                           TimerCase{125.75f, "125:75"}));

struct AngleCase {
    engine::Vec2 from, to;
    float degrees;
};

class Angle : public ::testing::TestWithParam<AngleCase> {};

// The expected values are those of atan2(dx, dy) in degrees, with x before y: straight up is 0,
// right is 90, left is -90 and down is 180. The length of the step does not matter, and the
// tolerance allows for float rounding.
TEST_P(Angle, IsClockwiseFromStraightUp) {
    EXPECT_NEAR(CommonFunction::getAngle(GetParam().from, GetParam().to), GetParam().degrees, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Directions, Angle,
                         ::testing::Values(AngleCase{{0, 0}, {0, 5}, 0}, AngleCase{{0, 0}, {5, 0}, 90},
                                           AngleCase{{1, 1}, {2, 2}, 45}, AngleCase{{0, 0}, {0, -1}, 180},
                                           AngleCase{{0, 0}, {-3, 0}, -90}));

using CommonFunctionRandom = testing::ScriptedRandom;

TEST_F(CommonFunctionRandom, WeightedChoiceWalksTheRemainderDownTheWeights) {
    const int weights[] = {3, 1, 0};
    // The weights add up to 4, and each draw is reduced to its remainder by 4. Remainders 0, 1 and
    // 2 fall in the first weight and 3 in the second, so 4 gives index 0 again and 7 gives index
    // 1. The third weight is 0 and is not chosen.
    feed({0, 1, 2, 3, 4, 7});
    std::vector<int> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(CommonFunction::getRandomByWeight(weights, 3));
    EXPECT_EQ(picks, (std::vector<int>{0, 0, 0, 1, 0, 1}));

    const int none[] = {0, 0};
    const int negative[] = {-5, 2};
    // Two values are fed and one is left at the end. Weights that add up to nothing return index 0
    // without a draw, so only the second call uses a value.
    feed({1, 1});
    EXPECT_EQ(CommonFunction::getRandomByWeight(none, 2), 0);  // draws nothing
    EXPECT_EQ(CommonFunction::getRandomByWeight(negative, 2), 1);
    EXPECT_EQ(queue.size(), 1u);
}

TEST_F(CommonFunctionRandom, CoinTossIsTheLowestBit) {
    // An even draw is true and an odd one false. The third value has every bit but the lowest set,
    // which shows that the high bits play no part.
    feed({2, 3, 0xFFFFFFFEu, 7});
    EXPECT_TRUE(CommonFunction::coinToss());
    EXPECT_FALSE(CommonFunction::coinToss());
    EXPECT_TRUE(CommonFunction::coinToss());
    EXPECT_FALSE(CommonFunction::coinToss());
    feed({10});
    // Both ends belong to the range, so 40 to 50 holds 11 values: 10 modulo 11 is 10, and 40 + 10
    // gives 50.
    EXPECT_EQ(CommonFunction::getRandInt(40, 50), 50);
}

class NodeFrame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // frames[1] is btn_b.png, the picture that the test switches to.
        frames = testing::addTestFrames({"btn_a.png", "btn_b.png"});
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->reset();
    }
    // Turns n frames of a sixtieth of a second. The checks come after two of them, so the new
    // picture need not be on show as soon as the call returns.
    static void run(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    std::vector<engine::SpriteFrame*> frames;
};

TEST_F(NodeFrame, ShowsTheFrameOnASpriteAndOnEveryImageOfAMenuItem) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("btn_a.png");
    // The sprite belongs to no scene, so it is entered and left by hand, and the same goes for the
    // menu item below.
    sprite->onEnter();
    CommonFunction::setNodeFrameName(sprite.get(), "btn_b.png");
    run(2);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    sprite->onExit();

    // The item gets three sprites of its own, so an image that was missed would still show
    // btn_a.png.
    engine::RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("btn_a.png"), engine::Sprite::createWithSpriteFrameName("btn_a.png"),
        engine::Sprite::createWithSpriteFrameName("btn_a.png"), nullptr);
    item->onEnter();
    CommonFunction::setNodeFrameName(item.get(), "btn_b.png");
    run(2);
    // The item hands its images out as nodes. The cast down is valid because all three were made
    // as sprites just above.
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        EXPECT_TRUE(static_cast<engine::Sprite*>(image)->isFrameDisplayed(frames[1]));
    }
    item->onExit();
    CommonFunction::setNodeFrameName(nullptr, "btn_b.png");  // harmless
}

}  // namespace
}  // namespace pelmora
