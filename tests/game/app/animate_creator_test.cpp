// Frame animations from numbered and listed sheet frames.
#include "game/app/animate_creator.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/nodes/animate.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/sprite.h"
#include "tests/game/app/test_frames.h"

namespace pelmora {
namespace {

class AnimateCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // The frames come back in the order of the names, so frames[0] is picture 1 and frames[2]
        // is picture 3.
        frames = testing::addTestFrames({"main_point_1_1.png", "main_point_1_2.png", "main_point_1_3.png"});
    }
    void TearDown() override {
        // The frame cache is shared by the whole process, so the test frames are taken out again.
        // The pointers in frames are raw and must not be used after this.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->reset();
    }
    std::vector<engine::SpriteFrame*> frames;
};

// frameNumbers lists the numbers in the picture names, counted from 1, in the order the animation
// should show them.
struct RangeCase {
    int first, last;
    std::vector<int> frameNumbers;
};

// Joins the fixture that loads the frames with the parameter interface that TEST_P needs.
class AnimateCreatorRange : public AnimateCreatorTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AnimateCreatorRange, HoldsTheFramesInCountingOrder) {
    const RangeCase& c = GetParam();
    engine::RefPtr<engine::Animation> a = AnimateCreator::createAnimation("main_point_1_%d.png", c.first, c.last, 0.05f);
    ASSERT_NE(a.get(), nullptr);
    ASSERT_EQ(a->getFrames().size(), c.frameNumbers.size());
    for (size_t i = 0; i < c.frameNumbers.size(); ++i) {
        // Picture n is at index n - 1. For first 3 and last 1 the expected frames are therefore
        // frames[2], frames[1] and frames[0].
        EXPECT_EQ(a->getFrames()[i].spriteFrame.get(), frames[c.frameNumbers[i] - 1]) << i;
    }
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.05f);
    EXPECT_EQ(a->getLoops(), 1u);
    EXPECT_FALSE(a->getRestoreOriginalFrame());
}

// A first number above the last counts down. In the last case five numbers are asked for and three
// frames are held, so a missing picture is skipped and does not end the count, even when it is the
// very first.
INSTANTIATE_TEST_SUITE_P(Ranges, AnimateCreatorRange,
                         ::testing::Values(RangeCase{3, 1, {3, 2, 1}}, RangeCase{1, 3, {1, 2, 3}},
                                           RangeCase{2, 2, {2}}, RangeCase{0, 4, {1, 2, 3}}));  // 0 and 4 missing

TEST_F(AnimateCreatorTest, ListedNamesKeepTheirOrderAndTheSpriteKeepsTheLastFrame) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("main_point_1_1.png");
    ASSERT_NE(sprite.get(), nullptr);
    engine::Animate* animate =
        AnimateCreator::createAnimate({"main_point_1_3.png", "main_point_1_1.png", "main_point_1_2.png"}, 0.1f);
    ASSERT_NE(animate, nullptr);
    // Three frames at 0.1 seconds.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    EXPECT_EQ(animate->getAnimation()->getFrames()[0].spriteFrame.get(), frames[2]);
    sprite->runAction(animate);
    // The sprite is in no scene, so it is entered by hand to let its action run, and taken out
    // again at the end to match.
    sprite->onEnter();
    // Ten steps of 0.05 make 0.5 seconds, well past the 0.3 of the animation. The sprite then
    // still shows the last listed name, picture 2, and not the picture it started with.
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop(0.05f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    sprite->onExit();
}

// When no picture matches the pattern, the result is some other timed action instead of an
// Animate. It lasts as long as the frames would have: numbers 6 down to 1 are six steps of 0.1, so
// 0.6 seconds. Whatever is timed after the effect is not moved.
TEST_F(AnimateCreatorTest, OneShotEffectsKeepTheirLengthWithoutTheirPictures) {
    struct Case {
        const char* pattern;
        int first, last;
        bool animated;
        float duration;
    };
    for (const Case c : {Case{"main_point_1_%d.png", 1, 3, true, 0.3f}, Case{"main_point_1_%d.png", 3, 2, true, 0.2f},
                         Case{"no_such_%d.png", 1, 8, false, 0.8f}, Case{"no_such_%d.png", 6, 1, false, 0.6f}}) {
        SCOPED_TRACE(c.pattern);
        engine::RefPtr<engine::FiniteTimeAction> action =
            AnimateCreator::createFramesOrPause(c.pattern, c.first, c.last, 0.1f);
        ASSERT_NE(action.get(), nullptr);
        EXPECT_EQ(dynamic_cast<engine::Animate*>(action.get()) != nullptr, c.animated);
        EXPECT_FLOAT_EQ(action->getDuration(), c.duration);
    }
}

struct FormatCase {
    const char* pattern;
    int number;
    const char* name;
};

class FrameNameFormat : public ::testing::TestWithParam<FormatCase> {};

// The first integer conversion is filled, with its width and zero padding: "%02d" with 7 gives
// "07", and "%3d" with 5 gives two spaces and a 5. A double percent sign becomes one, while a lone
// one at the end stays as it is. A pattern with no conversion comes back unchanged.
TEST_P(FrameNameFormat, FillsTheOneNumber) {
    EXPECT_EQ(AnimateCreator::formatFrameName(GetParam().pattern, GetParam().number), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Patterns, FrameNameFormat,
                         ::testing::Values(FormatCase{"main_point_1_%d.png", 12, "main_point_1_12.png"},
                                           FormatCase{"explode_%02d.png", 7, "explode_07.png"},
                                           FormatCase{"e_%i.png", -3, "e_-3.png"},
                                           FormatCase{"a%3db", 5, "a  5b"},
                                           FormatCase{"%d_%d", 1, "1_%d"},     // only one number is read
                                           FormatCase{"%s_%d", 3, "%s_3"},     // other conversions stay text
                                           FormatCase{"100%%_%d", 2, "100%_2"},
                                           FormatCase{"plain.png", 4, "plain.png"}, FormatCase{"tail%", 1, "tail%"}));

}  // namespace
}  // namespace pelmora
