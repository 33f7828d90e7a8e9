// Whole plays through the real play scene: the hint and the starting tap, the item pop-up, the
// joystick steering the stick to the goal or into a border, the count-up and the result screen
// with the best score, the coins and the unlocked stage.
#include <gtest/gtest.h>

#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

class PlayTest : public PlayFixture {};

TEST_F(PlayTest, SmokeClear) {
    launch();
    GameScene* play = startPlay(kCorridor, false);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->getIsGameStart());
    chooseItemsAndPlay();
    EXPECT_EQ(world()->getStatus(), WorldStatus::Playing);
    steerUpUntilTheWorldStopsPlaying();
    EXPECT_EQ(world()->getStatus(), WorldStatus::GoalRun);
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 2000);
}

}  // namespace
}  // namespace pelmora::scene_test
