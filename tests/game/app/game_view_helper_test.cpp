// Screen measures: the background scale, the wide-aspect test and the two cached measures.
#include "game/app/game_view_helper.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"

namespace pelmora {
namespace {

// Checks the screen measures at two levels. The scale and aspect arithmetic is called directly
// with tables of sizes, so those cases need no director. The fixture instead puts a frame and a
// design size on the shared director and reads the measures back through their getters. Two of
// those getters keep the first answer they give, so the fixture clears them along with the
// director before and after each test.
struct ScaleCase {
    float w, h;
    float sx, sy;
};

class BGScaleRate : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(BGScaleRate, StretchesTheDesignOverTheWindow) {
    const engine::Vec2 r = GameViewHelper::computeBGScaleRate(GetParam().w, GetParam().h);
    EXPECT_FLOAT_EQ(r.x, GetParam().sx);
    EXPECT_FLOAT_EQ(r.y, GetParam().sy);
}

// The tall windows are measured against 320 x 480, so 320 x 427 shrinks to 427 / 480 in height.
// The square one takes the landscape design of 480 x 320 and stretches by 480 / 320 = 1.5.
INSTANTIATE_TEST_SUITE_P(Windows, BGScaleRate,
                         ::testing::Values(ScaleCase{320, 569, 1.0f, 569.0f / 480.0f}, ScaleCase{320, 480, 1, 1},
                                           ScaleCase{320, 427, 1.0f, 427.0f / 480.0f},
                                           ScaleCase{480, 320, 1, 1}, ScaleCase{480, 480, 1.0f, 1.5f}));

struct AspectCase {
    float fw, fh;
    bool wide;
};

class WideAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(WideAspect, IsCloserToSquareThanTwoToThree) {
    EXPECT_EQ(GameViewHelper::isWideAspect(GetParam().fw, GetParam().fh), GetParam().wide);
}

// The limit itself is outside: 640 / 960 is exactly two thirds and gives false, while 1536 / 2048
// = 0.75 gives true. A frame of zero size is not wide.
INSTANTIATE_TEST_SUITE_P(Frames, WideAspect,
                         ::testing::Values(AspectCase{1536, 2048, true}, AspectCase{640, 960, false},
                                           AspectCase{1080, 1920, false}, AspectCase{2048, 1536, true},
                                           AspectCase{1000, 1000, true}, AspectCase{0, 0, false}));

class GameViewHelperDirector : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        GameViewHelper::resetCachedMeasures();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        GameViewHelper::resetCachedMeasures();
    }
    static void frame(float w, float h) {
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(engine::Size(w, h));
        // FixedWidth keeps the design width and derives the height from the frame: 1080 x 1920
        // gives 320 x 568.9, read back as 569.
        d->setDesignResolutionSize(w < h ? 320 : 480, w < h ? 480 : 320, engine::ResolutionPolicy::FixedWidth);
    }
};

TEST_F(GameViewHelperDirector, KeepsTheFirstScaleEvenWhenTheWindowChanges) {
    frame(1080, 1920);
    const engine::Vec2 first = GameViewHelper::getBGScaleRate();
    EXPECT_FLOAT_EQ(first.y, 569.0f / 480.0f);
    const engine::Vec2 native = GameViewHelper::getNativeScreenScale();
    EXPECT_FLOAT_EQ(native.x, 320.0f / 1080.0f);
    EXPECT_FLOAT_EQ(native.y, 569.0f / 1920.0f);
    EXPECT_TRUE(GameViewHelper::isOrientationPortrait());
    EXPECT_FALSE(GameViewHelper::isAspectRatioWidePortrait());

    frame(1536, 2048);
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), first);
    EXPECT_EQ(GameViewHelper::getNativeScreenScale(), native);
    EXPECT_TRUE(GameViewHelper::isAspectRatioWidePortrait());  // not cached
    frame(960, 640);
    EXPECT_FALSE(GameViewHelper::isOrientationPortrait());
    EXPECT_EQ(GameViewHelper::getAdHeight(), 50.0f);
}

}  // namespace
}  // namespace pelmora
