// A clear is on disk the moment the world reports it: the coins in the save file, the best score
// and the unlock in the preferences, before the count-up starts. The end of the count-up then
// adds nothing twice, and the result screen's new-record badge still compares with the best from
// before the play.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preference_store.h"
#include "game/save/cryptor.h"
#include "game/save/json_utils.h"
#include "game/screens/clear_layer.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

// What the save file on disk holds as coins ("" when it does not read).
std::string coinsOnDisk() {
    const std::string path = UserDataManager::getInstance()->getSaveLoadComponent()->getFilePath();
    const std::string json = Cryptor::decryptAES128FromFile(SaveLoadComponent::kDefaultKeyText, path.c_str());
    const engine::Value root = JSONUtils::getInstance()->valueFromString(json);
    if (root.getType() != engine::Value::Type::Map) return "";
    const auto coin = root.asValueMap().find("coin");
    return coin == root.asValueMap().end() ? "" : coin->second.asString();
}

struct RecordCase {
    const char* name;
    float storedBest;
    bool badge;
};

class ResultOnDisk : public PlayFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ResultOnDisk, TheClearIsWrittenWhenTheWorldReportsIt) {
    const RecordCase& c = GetParam();
    launch();
    PrivateUserDefault::setNormalBestScore(kCorridor, c.storedBest);
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    steerUpUntilTheWorldStopsPlaying();
    ASSERT_TRUE(runUntil([this] { return world()->getStatus() == WorldStatus::Cleared; }, 120));
    frames(1);  // the frame the play notices the clear

    const int total = 2 * kGoalScore;  // the quickest clear doubles
    EXPECT_EQ(coinsOnDisk(), std::to_string(total));
    {
        const engine::PreferenceStore onDisk(engine::PreferenceStore::getInstance()->getFilePath());
        EXPECT_FLOAT_EQ(onDisk.getFloatForKey(PrivateUserDefault::getKeyName("BestScore_Point_%d", kCorridor), 0.0f),
                        std::max(c.storedBest, static_cast<float>(total)));
        EXPECT_EQ(onDisk.getIntegerForKey(PrivateUserDefault::getKeyName("UnlockedStageNumber"), 0), kCorridor + 1);
    }
    ASSERT_NE(ending(), nullptr);
    EXPECT_EQ(ending()->getScoreLabel()->getString(), "0pts");  // the count-up has not begun

    ASSERT_TRUE(runToResult());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, total);
    EXPECT_EQ(coinsOnDisk(), std::to_string(total));
    ClearLayer* result = nullptr;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if ((result = dynamic_cast<ClearLayer*>(child))) break;
    }
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->getChildByTag(ClearLayer::kTagNewRecord), nullptr);
    EXPECT_EQ(result->getChildByTag(ClearLayer::kTagNewRecord)->isVisible(), c.badge);
}

INSTANTIATE_TEST_SUITE_P(Bests, ResultOnDisk,
                         ::testing::Values(RecordCase{"NewRecord", 0.0f, true}, RecordCase{"BelowTheBest", 5000.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::scene_test
