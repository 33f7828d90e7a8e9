// Whole plays through the real play scene: the item pop-up, the joystick steering the stick to the
// goal or into a border, the count-ups, and the result screen with the best score, the coins and
// the unlocked stage; a map that cannot be built makes no play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/run_report.h"
#include "game/screens/scene_flow.h"
#include "game/screens/stage_manager.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

// The first number of a label text ("1230pts" -> 1230).
int pointsOf(const std::string& text) { return std::stoi(text); }

// Compares the area cut from the texture, not the texture itself. A frame missing from the cache
// gives false instead of a crash, but the sprite must exist.
bool showsFrame(engine::Sprite* sprite, const char* frame) {
    engine::SpriteFrame* expected = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return expected && sprite->getTextureRect().equals(expected->getRect());
}

struct ClearCase {
    const char* name;
    float waitSeconds;  // standing at the start before steering: the play time grows
    // Multiplies the goal's score to give the total. At 1.0 the bonus adds nothing and there is no
    // second count-up.
    float rate;
    const char* bonusFrame;  // null: the bonus picture is emptied
};

class ClearTest : public PlayFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, CountsTheGoalThenTheBonusAndStoresTheResult) {
    const ClearCase& c = GetParam();
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    // Turns seconds into frames at 60 a second: a wait of 8 s is 480 frames and 18 s is 1080.
    frames(static_cast<int>(c.waitSeconds * 60.0f));
    steerUpUntilTheWorldStopsPlaying();
    ASSERT_EQ(world()->getStatus(), WorldStatus::GoalRun);
    // Taken before the glide, so that the check after it can show the clock stood still meanwhile.
    const float playTime = world()->getGameTime();

    // The glide to the goal marker, then the overlay.
    ASSERT_TRUE(runUntil([this] { return ending() != nullptr; }, 120));
    EXPECT_EQ(world()->getStatus(), WorldStatus::Cleared);
    EXPECT_FLOAT_EQ(world()->getGameTime(), playTime);  // the clock stopped at the goal line
    EXPECT_TRUE(ending()->getCleared());

    // The cast cuts off any fraction. A goal score of 1000 at a rate of 1.5 would give 1500.
    const int total = static_cast<int>(kGoalScore * c.rate);
    const std::vector<std::string> texts =
        labelTextsUntil([this] { return scene()->getIsGameOver(); }, 1200);
    ASSERT_TRUE(scene()->getIsGameOver());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "0pts");
    EXPECT_EQ(texts.back(), std::to_string(total) + "pts");
    // Up in tens to the goal's score, pausing there, then on in tens to the bonus total.
    int previous = 0;
    bool passedGoal = false;
    // Starts at 1 because the first text, 0pts, is what previous stands for. Each entry must be
    // exactly 10 above the one before, so a repeated text or a skipped step fails.
    for (size_t i = 1; i < texts.size(); ++i) {
        const int value = pointsOf(texts[i]);
        EXPECT_EQ(value, previous + 10) << texts[i];
        previous = value;
        passedGoal = passedGoal || value == kGoalScore;
    }
    EXPECT_TRUE(passedGoal);
    EXPECT_EQ(ending()->getScore(), total);
    EXPECT_EQ(ending()->getScoreMovie(), total);
    EXPECT_FLOAT_EQ(ending()->getBonusRate(), c.rate);
    if (c.bonusFrame) {
        EXPECT_TRUE(showsFrame(ending()->getBonusSprite(), c.bonusFrame));
    } else {
        // At the goal the bonus sprite exists even without a bonus. It only has an empty texture
        // area, unlike after a crash, where there is no sprite.
        EXPECT_EQ(ending()->getBonusSprite()->getTextureRect().size, engine::Size());
    }
    // A drum roll for each count-up that has something to add; a point sound at each end.
    const std::vector<std::string> effects = effectsPlayed();
    EXPECT_EQ(countOf(effects, "SE_DrumRoll.mp3"), c.rate > 1.0f ? 2 : 1);
    EXPECT_EQ(countOf(effects, "SE_GetPoint.mp3"), c.rate > 1.0f ? 2 : 1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());  // stopped when the play was marked over

    ASSERT_TRUE(runToResult());
    EXPECT_EQ(RunReport::describeScene(engine::Director::getInstance()->getRunningScene()), "ClearLayer");
    // The whole total arrives as coins. The comparison is with the total alone, so the purse has
    // to be empty after launch.
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, total);
    EXPECT_FLOAT_EQ(PrivateUserDefault::getNormalBestScore(kCorridor), static_cast<float>(total));
    EXPECT_EQ(StageManager::getUnlockedStage(), kCorridor + 1);
    EXPECT_EQ(host->getHighestStageCleared(1), kCorridor);
}

// The wait is only part of the play time, as the steering to the goal line comes on top. Changing
// the corridor's length or the stick's speed can therefore move a case to another rate.
INSTANTIATE_TEST_SUITE_P(Rates, ClearTest,
                         ::testing::Values(ClearCase{"Double", 0.0f, 2.0f, "main_time_bonus_2.png"},
                                           ClearCase{"OneAndAHalf", 8.0f, 1.5f, "main_time_bonus_1.5.png"},
                                           ClearCase{"None", 18.0f, 1.0f, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    int checkpointsFirst;  // steer up until this many checkpoints are passed, then into the wall
    // Written to the store before the play, so that a score can be tested against an older best.
    float storedBest;
    int score;
    // The higher of the stored best and the score: 500 against 600 gives 600, while 2500 against
    // 600 stays 2500.
    float bestAfter;
};

class FailTest : public PlayFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailTest, ScoresTheLastCheckpointAndEarnsNoCoins) {
    const FailCase& c = GetParam();
    launch();
    PrivateUserDefault::setNormalBestScore(kCorridor, c.storedBest);
    // Starts from 50 and not from 0, so that coins wrongly taken would show as well as coins
    // wrongly given.
    UserDataManager::getInstance()->getUserData()->coin = 50;
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    if (c.checkpointsFirst > 0) {
        holdJoystick(engine::Vec2(0, 1));
        // Polled while the stick moves, so the turn to the wall follows soon after the checkpoint
        // and the next one is not reached. With 0 checkpoints this block is skipped and the stick
        // goes sideways from the start.
        ASSERT_TRUE(runUntil([&] { return world()->getCheckPointComp()->getPoint() == c.checkpointsFirst; }, 600));
    }
    // Steers left without lifting the finger first. The release comes only after the crash.
    holdJoystick(engine::Vec2(-1, 0));
    ASSERT_TRUE(runUntil([this] { return world()->getStatus() != WorldStatus::Playing; }, 600));
    releaseJoystick();
    EXPECT_EQ(world()->getStatus(), WorldStatus::Failed);
    EXPECT_EQ(stick()->getStatus(), PlayerSprite::Status::Crashed);

    // 10 frames are enough here, against 120 after a goal, because a crash has no glide to a
    // marker before the overlay.
    ASSERT_TRUE(runUntil([this] { return ending() != nullptr; }, 10));
    EXPECT_FALSE(ending()->getCleared());
    // A failed play has no bonus sprite, so code reading it must check for null.
    EXPECT_EQ(ending()->getBonusSprite(), nullptr);
    const std::vector<std::string> texts = labelTextsUntil([this] { return scene()->getIsGameOver(); }, 1200);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), std::to_string(c.score) + "pts");
    EXPECT_EQ(ending()->getScore(), c.score);
    EXPECT_EQ(ending()->getScoreMovie(), 0);
    const std::vector<std::string> effects = effectsPlayed();
    // A score of 0 leaves nothing to count, so there is no drum roll, but the point sound still
    // comes once.
    EXPECT_EQ(countOf(effects, "SE_DrumRoll.mp3"), c.score > 0 ? 1 : 0);
    EXPECT_EQ(countOf(effects, "SE_GetPoint.mp3"), 1);

    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 50);
    EXPECT_FLOAT_EQ(PrivateUserDefault::getNormalBestScore(kCorridor), c.bestAfter);
    EXPECT_EQ(StageManager::getUnlockedStage(), 1);
    EXPECT_EQ(host->getHighestStageCleared(1), 0);
}

// Each checkpoint is worth 300, so passing two gives 600. The last two cases share that score and
// differ only in the stored best, one below it and one above.
INSTANTIATE_TEST_SUITE_P(Checkpoints, FailTest,
                         ::testing::Values(FailCase{"BeforeTheFirst", 0, 0.0f, 0, 0.0f},
                                           FailCase{"AfterTheFirst", 1, 0.0f, 300, 300.0f},
                                           FailCase{"AfterTheSecondRaisesTheBest", 2, 500.0f, 600, 600.0f},
                                           FailCase{"AfterTheSecondBelowTheBest", 2, 2500.0f, 600, 2500.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayTest : public PlayFixture {};

TEST_F(PlayTest, WithoutTheBarrierTheObstacleEndsThePlay) {
    launch();
    ASSERT_NE(startPlay(kCorridorWithObstacle, false), nullptr);
    chooseItemsAndPlay();
    steerUpUntilTheWorldStopsPlaying();
    EXPECT_EQ(world()->getStatus(), WorldStatus::Failed);
    // The stick got past the first checkpoint and ended at the obstacle, before the height checked
    // next.
    EXPECT_EQ(world()->getCheckPointComp()->getPoint(), 1);
    EXPECT_LT(stick()->getPositionY(), 380.0f);
}

TEST_F(PlayTest, TheBarrierTakesTheObstacleAndItsIndicatorGoes) {
    launch();
    // Defender costs 200, so 250 coins leave 50.
    UserDataManager::getInstance()->getUserData()->coin = 250;
    ASSERT_NE(startPlay(kCorridorWithObstacle, false), nullptr);
    chooseItemsAndPlay({ItemType::Defender});
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 50);
    EXPECT_EQ(UserDataManager::getInstance()->getItemCount(ItemType::Defender), 1);

    // Only the bought item's indicator shows, first in the row.
    engine::Menu* items = scene()->getItemMenu();
    ASSERT_NE(items, nullptr);
    auto* defender = items->getChildByTag(static_cast<int>(ItemType::Defender));
    EXPECT_TRUE(defender->isVisible());
    EXPECT_FALSE(items->getChildByTag(static_cast<int>(ItemType::Slow))->isVisible());
    EXPECT_FALSE(items->getChildByTag(static_cast<int>(ItemType::Small))->isVisible());
    // The bought item has moved to the front of the children, so their order no longer matches the
    // item types. Look indicators up by tag, not by index.
    EXPECT_EQ(items->getChildren().front(), defender);
    // The row keeps its stored gap: the first slot is left of the middle one by a width and a gap.
    EXPECT_FLOAT_EQ(defender->getPositionX(), -(defender->getContentSize().width + scene()->getItemGap()));

    steerUpUntilTheWorldStopsPlaying();
    EXPECT_EQ(world()->getStatus(), WorldStatus::GoalRun);  // went through the obstacle
    EXPECT_NE(stick()->getStatus(), PlayerSprite::Status::Crashed);
    // Has to be read before runToResult, which leaves the play scene that this indicator belongs
    // to.
    EXPECT_FALSE(defender->isVisible());  // used up

    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getItemCount(ItemType::Defender), 0);
    // The 50 coins left after the purchase plus the doubled goal score, since the stick went
    // straight to the goal.
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 50 + 2 * kGoalScore);
}

TEST_F(PlayTest, TheTimeLabelWaitsForTheWorldAndStopsAtTheGoalLine) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    frames(30);
    // Half a second with the item pop-up open leaves the starting text alone, because the world is
    // still waiting.
    EXPECT_EQ(scene()->getScoreLabel()->getString(), "00.00");
    chooseItemsAndPlay();
    holdJoystick(engine::Vec2(0, 1));
    // A colon after two digits shows that the running clock has replaced the starting text, which
    // has a dot there.
    EXPECT_EQ(scene()->getScoreLabel()->getString().find(':'), 2u);
    ASSERT_TRUE(runUntil([this] { return world()->getStatus() != WorldStatus::Playing; }, 600));
    const std::string atTheLine = scene()->getScoreLabel()->getString();
    // A further second, during which the scene goes on towards the ending, must not change the
    // label.
    frames(60);
    EXPECT_EQ(scene()->getScoreLabel()->getString(), atTheLine);
}

struct TimeCase {
    float seconds;
    const char* text;
};

class TimeLabelTest : public PlayFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeLabelTest, ShowsWholeSecondsAndHundredths) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    // Calls the label's update directly while the world is still waiting, so the time shown is
    // exactly the case's and no running clock adds to it.
    scene()->updateScore(GetParam().seconds);
    EXPECT_EQ(scene()->getScoreLabel()->getString(), GetParam().text);
    // Time only grows on the label.
    scene()->updateScore(GetParam().seconds / 2.0f);
    EXPECT_EQ(scene()->getScoreLabel()->getString(), GetParam().text);
}

// Hundredths are cut off, not rounded: 1/60 s is 0.0167 and shows as 01, where rounding would give
// 02. Seconds are not split into minutes, so 105.5 shows as 105:50.
INSTANTIATE_TEST_SUITE_P(Times, TimeLabelTest,
                         ::testing::Values(TimeCase{12.34f, "12:34"}, TimeCase{105.5f, "105:50"},
                                           TimeCase{1.0f / 60.0f, "00:01"}, TimeCase{7.0f, "07:00"}));

TEST_F(PlayTest, AStageThatCannotBeBuiltMakesNoPlayAndTheTitleStays) {
    launch();
    engine::Scene* title = engine::Director::getInstance()->getRunningScene();
    EXPECT_EQ(GameScene::createWithGameMode(GameMode::Normal, kCorridorWithoutGoalMarker), nullptr);
    // The log has to name both the map and the marker it lacks, so that a broken stage can be
    // traced.
    EXPECT_TRUE(logMentions("data/stage_03.tmx"));
    EXPECT_TRUE(logMentions("goal_point"));
    // Cleared so that the next check needs a new message from startPlay and cannot pass on the one
    // above.
    log.clear();
    EXPECT_FALSE(SceneFlow::startPlay(kCorridorWithoutGoalMarker));
    EXPECT_TRUE(logMentions("data/stage_03.tmx"));
    frames(60);
    // Compared after a second of frames, so a scene change that was only queued would have shown
    // by now.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), title);
    // A missing map altogether is refused the same way.
    EXPECT_EQ(GameScene::createWithGameMode(GameMode::Normal, 99), nullptr);
    EXPECT_TRUE(logMentions("data/stage_99.tmx"));
}

TEST_F(PlayTest, TheRunReportTellsTheWorldTheStickAndTheEnding) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    holdJoystick(engine::Vec2(0, 1));
    frames(30);
    engine::ValueMap report = RunReport::collect(1, scene());
    EXPECT_EQ(report.at("scene").asString(), "GameScene");
    EXPECT_EQ(report.at("stage").asInt(), kCorridor);
    // Can refer into report, so it must not be read once report is assigned again further down.
    const engine::ValueMap& state = report.at("world").asValueMap();
    EXPECT_EQ(state.at("status").asString(), "Playing");
    EXPECT_FLOAT_EQ(state.at("gameTime").asFloat(), world()->getGameTime());
    EXPECT_FLOAT_EQ(state.at("stick").asValueMap().at("y").asFloat(), stick()->getPositionY());
    EXPECT_FLOAT_EQ(report.at("joystick").asValueMap().at("vy").asFloat(), 1.0f);
    // The ending entry is absent, not empty, until the play has an ending, so a reader has to test
    // for it before asking for its values.
    EXPECT_EQ(report.count("ending"), 0u);
    ASSERT_TRUE(runUntil([this] { return world()->getStatus() != WorldStatus::Playing; }, 600));
    releaseJoystick();
    ASSERT_TRUE(runUntil([this] { return scene()->getIsGameOver(); }, 1200));
    report = RunReport::collect(2, scene());
    const engine::ValueMap& end = report.at("ending").asValueMap();
    EXPECT_TRUE(end.at("cleared").asBool());
    // The stick was steered up from the start without a wait, so the play earns the double rate.
    EXPECT_EQ(end.at("score").asInt(), 2 * kGoalScore);
    EXPECT_EQ(end.at("scoreMovie").asInt(), 2 * kGoalScore);
    EXPECT_TRUE(report.at("isGameOver").asBool());
}

TEST_F(PlayTest, ThePremiumModeKeepsItsOwnBest) {
    launch();
    GameScene::setBestPoint(GameMode::Premium, kCorridor, 70.0f);
    EXPECT_FLOAT_EQ(GameScene::getBestPoint(GameMode::Premium, kCorridor), 70.0f);
    EXPECT_FLOAT_EQ(GameScene::getBestPoint(GameMode::Normal, kCorridor), 0.0f);
    // 5 is not a known mode. Reading it gives 0 instead of failing.
    EXPECT_FLOAT_EQ(GameScene::getBestPoint(static_cast<GameMode>(5), kCorridor), 0.0f);
    // Writing with the unknown mode must touch neither store: the normal best stays 0 and the
    // premium best stays 70, where a fallback to either would leave 90.
    GameScene::setBestPoint(static_cast<GameMode>(5), kCorridor, 90.0f);
    EXPECT_FLOAT_EQ(PrivateUserDefault::getNormalBestScore(kCorridor), 0.0f);
    EXPECT_FLOAT_EQ(PrivateUserDefault::getPremiumBestScore(kCorridor), 70.0f);
}

}  // namespace
}  // namespace pelmora::scene_test
