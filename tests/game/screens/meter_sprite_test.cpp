// The loading gauge: built from two sheet frames, its bar fills from the left and its percentage
// stays within 0..100.
#include <gtest/gtest.h>

#include "engine/nodes/progress_timer.h"
#include "game/screens/meter_sprite.h"
#include "game/screens/pause_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

// Builds the loading gauge from named sheet frames and checks its layout, its fill and the range
// of its percentage. The sheet goes into the shared frame cache before each test, because
// MeterSprite::create looks its two frames up by name and gives null when one is missing. The
// percentage set on the meter is read back both from the meter and from the progress bar inside
// it.
class MeterTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(PauseLayer::kSheet);
    }
};

TEST_F(MeterTest, BarFillsFromTheLeftOverTheBackgroundCentre) {
    engine::RefPtr<MeterSprite> meter(MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png"));
    ASSERT_TRUE(meter);
    engine::ProgressTimer* bar = meter->getProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, meter->getChildByTag(1));
    EXPECT_EQ(bar->getLocalZOrder(), 1);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
    // A midpoint at x = 0 pins the left edge, and the change rate of (1, 0) lets only the width
    // vary, so the bar grows rightwards at full height.
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    const engine::Size size = meter->getContentSize();
    EXPECT_EQ(bar->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_FLOAT_EQ(meter->getPercentage(), 100.0f) << "full at first";

    meter->setPercentage(40.0f);
    // The bounds are fractions of the bar: at 40 percent they run from 0 to 0.4 across, and still
    // span 1 in height.
    engine::Vec2 min, max;
    bar->getBarBounds(min, max);
    EXPECT_FLOAT_EQ(min.x, 0.0f);
    EXPECT_FLOAT_EQ(max.x, 0.4f);
    EXPECT_FLOAT_EQ(max.y - min.y, 1.0f) << "the full height shows";
}

struct ClampCase {
    float given;
    float shown;
};

class MeterClamp : public MeterTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MeterClamp, PercentageStaysWithinTheBar) {
    engine::RefPtr<MeterSprite> meter(MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png"));
    ASSERT_TRUE(meter);
    meter->setPercentage(GetParam().given);
    EXPECT_FLOAT_EQ(meter->getPercentage(), GetParam().shown);
    // The inner bar is checked as well, since a meter that clamped only its own reading could
    // still draw a wrong fill.
    EXPECT_FLOAT_EQ(meter->getProgress()->getPercentage(), GetParam().shown);
}

// 150 comes down to 100 and -5 up to 0; both ends stay as they are, and 62.5 shows that fractions
// are not rounded.
INSTANTIATE_TEST_SUITE_P(Values, MeterClamp,
                         ::testing::Values(ClampCase{150, 100}, ClampCase{-5, 0}, ClampCase{0, 0}, ClampCase{100, 100},
                                           ClampCase{62.5f, 62.5f}));

// Either frame can be the one at fault, so an empty name and an unknown name are each tried in
// both positions.
TEST_F(MeterTest, MissingNamesOrFramesGiveNoMeter) {
    EXPECT_EQ(MeterSprite::create("", "loading_gage_full.png"), nullptr);
    EXPECT_EQ(MeterSprite::create("loading_gage_empty.png", ""), nullptr);
    EXPECT_EQ(MeterSprite::create("no_such_frame.png", "loading_gage_full.png"), nullptr);
    EXPECT_EQ(MeterSprite::create("loading_gage_empty.png", "no_such_frame.png"), nullptr);
}

}  // namespace
}  // namespace pelmora
