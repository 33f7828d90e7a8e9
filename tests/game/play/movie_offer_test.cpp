// The video bonus offer after a clear: when it is made, a watched video doubling the coins, a
// skipped one leaving them, no network to play one, and the choice of network by weight.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "game/app/run_report.h"
#include "game/screens/stage_manager.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

class MovieTest : public PlayFixture {
protected:
    // The music calls since the start (the goal has already stopped the music itself).
    std::vector<std::string> musicCalls() const {
        std::vector<std::string> out;
        for (const auto& call : audio->getCalls()) {
            // Other audio calls are left out and the order is kept, so a test can compare the
            // whole list and notice a missing, doubled or swapped call.
            if (call.operation == "pauseBackgroundMusic" || call.operation == "resumeBackgroundMusic") {
                out.push_back(call.operation);
            }
        }
        return out;
    }
    // A clear at double time (1000 x 2) that has counted its bonus.
    void clearAndCount(int playCount) {
        // The count is stored before the play starts and is the one the offer is judged by. The
        // clear does not shift it first: with a frequency of 3, a stored 6 brings the offer and a
        // stored 7 does not.
        PrivateUserDefault::setPlayCount(playCount);
        ASSERT_NE(startPlay(kCorridor, false), nullptr);
        chooseItemsAndPlay();
        steerUpUntilTheWorldStopsPlaying();
        // The ending layer is missing until the goal is reached, so the pointer is checked before
        // its score is read. The wait ends when the shown score has climbed to 2 x 1000 = 2000.
        ASSERT_TRUE(runUntil([this] { return ending() && ending()->getShownScore() == 2 * kGoalScore; }, 1200));
    }
};

struct OfferCase {
    const char* name;
    int playCount;
    int frequency;
    bool offered;
};

class OfferTest : public MovieTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, FollowsAClearWhenThePlayCountIsAPositiveMultiple) {
    const OfferCase& c = GetParam();
    // The settings are filled in before launch(), so the game starts up with them.
    settings.videoAdFrequency = c.frequency;
    launch();
    clearAndCount(c.playCount);
    frames(50);  // 0.75 s after the count
    EXPECT_EQ(movie() != nullptr, c.offered);
    // The two outcomes exclude each other: either the offer stands and the play is not over yet,
    // or no offer is made and the play is over by now.
    EXPECT_EQ(scene()->getIsGameOver(), !c.offered);
    if (c.offered) {
        // The play waits for the player as long as the offer stands.
        frames(600);
        EXPECT_FALSE(scene()->getIsGameOver());
    }
}

// 6 and 3 divide by 3 without remainder, while 7 leaves 1. 0 divides as well but is not positive,
// so it brings no offer, and a frequency of 0 means no offers at all.
INSTANTIATE_TEST_SUITE_P(Counts, OfferTest,
                         ::testing::Values(OfferCase{"SixOfThree", 6, 3, true}, OfferCase{"ThreeOfThree", 3, 3, true},
                                           OfferCase{"NoPlaysYet", 0, 3, false},
                                           OfferCase{"SevenOfThree", 7, 3, false},
                                           OfferCase{"FrequencyZero", 6, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieTest, AWatchedVideoDoublesTheCoinsButNotTheScore) {
    launch();
    clearAndCount(6);
    ASSERT_TRUE(runUntil([this] { return movie() != nullptr; }, 60));
    MovieLayer* offer = movie();
    tap(offer->getMovieButton());
    // The button goes dead with the first tap, so a second video cannot be asked for while one is
    // pending.
    EXPECT_FALSE(offer->getMovieButton()->isEnabled());
    EXPECT_TRUE(host->isVideoPending());
    EXPECT_EQ(musicCalls(), std::vector<std::string>{"pauseBackgroundMusic"});
    EXPECT_TRUE(messages.empty());

    host->reportVideo(true);
    ASSERT_TRUE(runUntil([this] { return movie() == nullptr; }, 30));  // the panel goes
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    ASSERT_TRUE(runUntil([this] { return scene()->getIsGameOver(); }, 1200));
    // The clear gave 1000 x 2 = 2000 and the video doubles it, so the label ends at "4000pts".
    EXPECT_EQ(ending()->getScoreLabel()->getString(), std::to_string(4 * kGoalScore) + "pts");
    // The two values stay apart on purpose of use: 2000 remains the score and goes into the best
    // score, while 4000 is what is paid out in coins.
    EXPECT_EQ(ending()->getScore(), 2 * kGoalScore);
    EXPECT_EQ(ending()->getScoreMovie(), 4 * kGoalScore);
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 4 * kGoalScore);
    EXPECT_FLOAT_EQ(PrivateUserDefault::getNormalBestScore(kCorridor), 2.0f * kGoalScore);
}

TEST_F(MovieTest, ASkippedVideoLeavesOnlyTheCloseButton) {
    launch();
    clearAndCount(6);
    ASSERT_TRUE(runUntil([this] { return movie() != nullptr; }, 60));
    MovieLayer* offer = movie();
    tap(offer->getMovieButton());
    host->reportVideo(false);
    // A watched video takes the panel away within this many frames, so the offer still standing
    // afterwards shows that a skip leaves it open.
    frames(30);
    EXPECT_EQ(movie(), offer);
    EXPECT_FALSE(offer->getMovieButton()->isEnabled());
    EXPECT_FALSE(offer->isWaitingForVideo());
    // The pause is the only entry: a skipped video is not followed by a resume call.
    EXPECT_EQ(musicCalls(), std::vector<std::string>{"pauseBackgroundMusic"});
    // A later report is not heard any more.
    bridge::dispatchVideoCompleted(true);
    frames(30);
    EXPECT_EQ(movie(), offer);
    // Neither the skip nor the late report doubles anything, so the coins to be paid stay at 2000.
    EXPECT_EQ(ending()->getScoreMovie(), 2 * kGoalScore);
    EXPECT_FALSE(scene()->getIsGameOver());

    tap(offer->getCloseButton());
    // Closing the offer is what ends the play here. Until this tap it was waiting for the player.
    EXPECT_TRUE(scene()->getIsGameOver());
    EXPECT_FALSE(offer->getCloseButton()->isEnabled());
    EXPECT_EQ(movie(), offer);  // it stays until the result screen
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 2 * kGoalScore);
    EXPECT_EQ(StageManager::getUnlockedStage(), kCorridor + 1);  // closed as the clear it was
}

TEST_F(MovieTest, NoNetworkToPlayOneShowsTheMessage) {
    // Each network drops out for a different reason: the first is ready but has weight 0, the
    // second has weight 5 but is not ready.
    settings.networks = {{"AdColony", 0, true}, {"UnityAds", 5, false}};
    launch();
    clearAndCount(3);
    ASSERT_TRUE(runUntil([this] { return movie() != nullptr; }, 60));
    tap(movie()->getMovieButton());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(MovieLayer::kUnavailableTitle) + "|" + MovieLayer::kUnavailableMessage);
    // The music is paused before a network is looked for, so finding none has to resume it
    // although no video was played.
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    EXPECT_FALSE(host->isVideoPending());
    // The video button stays dead after the message, which leaves the close button as the way on
    // to the result.
    EXPECT_FALSE(movie()->getMovieButton()->isEnabled());
    tap(movie()->getCloseButton());
    EXPECT_TRUE(runToResult());
}

TEST_F(MovieTest, TheSecondNetworkPlaysWhenItIsTheOnlyOneReady) {
    // Only the second network's flag differs from the test before. With it true the video plays
    // and no message is shown.
    settings.networks = {{"AdColony", 0, true}, {"UnityAds", 5, true}};
    launch();
    clearAndCount(3);
    ASSERT_TRUE(runUntil([this] { return movie() != nullptr; }, 60));
    tap(movie()->getMovieButton());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(host->isVideoPending());
    host->reportVideo(true);
    ASSERT_TRUE(runUntil([this] { return scene()->getIsGameOver(); }, 1200));
    EXPECT_EQ(ending()->getScoreMovie(), 4 * kGoalScore);
}

struct NetworkCase {
    int a, b, c;
    unsigned int random;
    // The place of the chosen weight, 0 for a, 1 for b and 2 for c, or -1 when no weight is
    // positive.
    int chosen;
};

// The choice is a static function of its four numbers, so these cases need neither a launched game
// nor a scene.
class NetworkChoiceTest : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkChoiceTest, PicksByWeight) {
    const NetworkCase& n = GetParam();
    EXPECT_EQ(MovieLayer::chooseNetwork(n.a, n.b, n.c, n.random), n.chosen)
        << n.a << " " << n.b << " " << n.c << " r=" << n.random;
}

// The random number is reduced to its remainder by the total and then walks through the weights.
// With 3, 1, 0 the total is 4: 6 leaves 2, which falls in the first three turns, and 7 leaves 3,
// which is the second network's turn. In the last case the total, 6442450941, does not fit in 32
// bits. The sum must be wider, so that 4294967295 passes the first two weights, together
// 4294967294, and lands on the third.
INSTANTIATE_TEST_SUITE_P(
    Weights, NetworkChoiceTest,
    ::testing::Values(NetworkCase{1, 0, 0, 0, 0}, NetworkCase{1, 0, 0, 4000000000u, 0},
                      NetworkCase{0, 0, 0, 7, -1}, NetworkCase{3, 1, 0, 0, 0}, NetworkCase{3, 1, 0, 6, 0},
                      NetworkCase{3, 1, 0, 3, 1}, NetworkCase{3, 1, 0, 7, 1}, NetworkCase{1, 1, 1, 2, 2},
                      NetworkCase{0, 0, 4, 9, 2},
                      // A negative weight counts as none: it can neither steal a turn nor make
                      // the total zero.
                      NetworkCase{5, -5, 0, 3, 0}, NetworkCase{-1, 2, 0, 5, 1}, NetworkCase{-3, -3, -3, 1, -1},
                      NetworkCase{2147483647, 2147483647, 2147483647, 4294967295u, 2}));

}  // namespace
}  // namespace pelmora::scene_test
