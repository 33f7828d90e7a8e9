// The end-of-play overlay's count-ups on a real ended play: steps of ten per 1/30 s up to the first
// value not below the score, then the score itself; the logos and their places; the timing of the
// steps between the counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "game/play/goal_point.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

class EndingTest : public PlayFixture {
protected:
    // A cleared play whose goal is worth `goalScore`, stopped just before its overlay counts.
    void clearWithGoalScore(int goalScore, int waitFrames = 60 * 25) {
        launch();
        ASSERT_NE(startPlay(kCorridor, false), nullptr);
        world()->getGoal()->setScore(goalScore);
        chooseItemsAndPlay();
        frames(waitFrames);  // by default past both time limits: no bonus
        steerUpUntilTheWorldStopsPlaying();
        ASSERT_TRUE(runUntil([this] { return ending() != nullptr; }, 120));
    }
    // Every value the label shows, in order, one entry per count step.
    std::vector<int> countedValues(int maxFrames) {
        std::vector<int> values;
        std::string last;
        for (int i = 0; i < maxFrames && !scene()->getIsGameOver(); ++i) {
            frames(1);
            const std::string& text = ending()->getScoreLabel()->getString();
            if (text != last) values.push_back(std::stoi(text));
            last = text;
        }
        return values;
    }
};

struct CountCase {
    int score;
    int steps;  // count calls that change the label
    int beforeLast;
};

class CountTest : public EndingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, CountsInTensAndEndsOnTheScore) {
    const CountCase& c = GetParam();
    clearWithGoalScore(c.score);
    const std::vector<int> values = countedValues(60 * 20);
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values.back(), c.score);
    EXPECT_EQ(values[values.size() - 2], c.beforeLast);
    EXPECT_EQ(static_cast<int>(values.size()) - 1, c.steps);  // the first entry is 0pts
    for (size_t i = 1; i + 1 < values.size(); ++i) EXPECT_EQ(values[i], static_cast<int>(i) * 10);
    // Without a time bonus the second count adds nothing and makes no sound.
    EXPECT_EQ(countOf(effectsPlayed(), "SE_DrumRoll.mp3"), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "SE_GetPoint.mp3"), 1);
    EXPECT_FLOAT_EQ(ending()->getBonusRate(), 1.0f);
    EXPECT_EQ(ending()->getScore(), c.score);
}

INSTANTIATE_TEST_SUITE_P(Scores, CountTest,
                         ::testing::Values(CountCase{1234, 125, 1240}, CountCase{1230, 123, 1220},
                                           CountCase{5, 2, 10}));

TEST_F(EndingTest, AnyGoalScoreCountsUpInBoundedTimeAndStopsAtTheIntRange) {
    struct Case {
        int waitFrames;
        int expected;  // the final score: the goal's, or doubled and stopped at the largest int
    };
    for (const Case c : {Case{60 * 25, 2'000'000'000}, Case{0, 2147483647}}) {
        SCOPED_TRACE(c.expected);
        clearWithGoalScore(2'000'000'000, c.waitFrames);
        const int most = 2 * (EndingLayer::kMostCountSteps + 1) + 1;
        const std::vector<int> values = countedValues(60 * 4 * EndingLayer::kMostCountSteps / 30);
        ASSERT_TRUE(scene()->getIsGameOver()) << "the count-ups did not end";
        ASSERT_GE(values.size(), 2u);
        EXPECT_LE(static_cast<int>(values.size()), most);
        EXPECT_EQ(values.back(), c.expected);
        // Never wrapped past the int range into negative values.
        for (const int value : values) EXPECT_GE(value, 0);
        EXPECT_EQ(ending()->getScore(), c.expected);
        TearDown();
        SetUp();
    }
}

TEST(EndingCountStep, TensUpToTheMostStepsThenLargerMultiplesOfTen) {
    struct Case {
        int from, to, step;
    };
    for (const Case c : {Case{0, 9000, 10}, Case{1000, 10000, 10}, Case{0, 9001, 20}, Case{0, 27000, 30},
                         Case{0, 2147483647, 2386100}, Case{-2147483647 - 1, 2147483647, 4772190}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(EndingLayer::countStepFor(c.from, c.to), c.step);
    }
}

TEST_F(EndingTest, TheCountTakesTwoFramesAStep) {
    clearWithGoalScore(100);
    // Wait for the first step of the count, then time ten more.
    ASSERT_TRUE(runUntil([this] { return ending()->getShownScore() == 10; }, 300));
    int frameCount = 0;
    runUntil(
        [&] {
            ++frameCount;
            return ending()->getShownScore() == 100;
        },
        100);
    EXPECT_NEAR(frameCount, 18, 2);
}

TEST_F(EndingTest, TheClearLogoDropsInFromTheRightAboveThePanel) {
    clearWithGoalScore(100);
    engine::Node* logo = ending()->getChildByTag(EndingLayer::kTagLogo);
    ASSERT_NE(logo, nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_GT(logo->getPositionX(), win.width);
    EXPECT_FALSE(ending()->getScoreFrame()->isVisible());
    EXPECT_FALSE(ending()->getScoreLabel()->isVisible());
    frames(40);  // the drop (0.5 s) has ended; the panel shows
    EXPECT_FLOAT_EQ(logo->getPositionX(), win.width / 2.0f);
    EXPECT_GT(logo->getPositionY(), ending()->getScoreFrame()->getBoundingBox().getMaxY());
    EXPECT_TRUE(ending()->getScoreFrame()->isVisible());
    EXPECT_FALSE(ending()->getScoreLabel()->isVisible());
    frames(50);  // 0.75 s later the label
    EXPECT_TRUE(ending()->getScoreLabel()->isVisible());
    EXPECT_EQ(ending()->getScoreLabel()->getString(), "0pts");
}

TEST_F(EndingTest, TheGameOverLogoComesFromAbove) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    holdJoystick(engine::Vec2(1, 0));
    ASSERT_TRUE(runUntil([this] { return ending() != nullptr; }, 600));
    engine::Node* logo = ending()->getChildByTag(EndingLayer::kTagLogo);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(logo->getPositionX(), win.width / 2.0f);
    EXPECT_GT(logo->getPositionY(), win.height);
    // The play ends 0.75 s after the count, and the result 2 s after that.
    ASSERT_TRUE(runUntil([this] { return scene()->getIsGameOver(); }, 600));
    EXPECT_EQ(ending()->getScore(), 0);
    EXPECT_EQ(ending()->getScoreLabel()->getString(), "0pts");
    EXPECT_EQ(countOf(effectsPlayed(), "SE_DrumRoll.mp3"), 0);
    EXPECT_EQ(countOf(effectsPlayed(), "SE_GetPoint.mp3"), 1);
    EXPECT_FALSE(runToResult(110));
    EXPECT_TRUE(runToResult(30));
}

}  // namespace
}  // namespace pelmora::scene_test
