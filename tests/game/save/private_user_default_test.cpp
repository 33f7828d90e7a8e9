// PrivateUserDefault: key names, defaults on a fresh install, separate modes, and values that
// survive a restart of the store.
#include "game/save/private_user_default.h"

#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "scratch_dir.h"

namespace pelmora {
namespace {

// Exercises the static getters and setters of PrivateUserDefault over a shared PreferenceStore
// whose file lies in a scratch directory. SetUp() names the file before a test reads or writes a
// value, and TearDown() drops the shared instance so values held in memory do not reach the next
// test. Results are read back in three ways: through the getters, through a second store opened on
// the same file, and after restart(), when the next access has to load the file again.
class PrivateUserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferenceStore::setSharedFilePath(dir_.file("prefs.txt")); }
    void TearDown() override { engine::PreferenceStore::destroyInstance(); }
    // A new store over the same file, as after the app has been restarted.
    void restart() { engine::PreferenceStore::destroyInstance(); }

    testing::ScratchDir dir_;
};

TEST_F(PrivateUserDefaultTest, KeyNames) {
    struct Case {
        std::string name;
        const char* expected;
    };
    // The last row shows how narrow the formatting is: with -4, "odd_%d_%%_%s" becomes
    // "odd_-4_%_%s", so %d takes the number, %% becomes one percent sign, and %s stays as plain
    // text.
    const Case cases[] = {
        {PrivateUserDefault::getKeyName("playCount"), "Pelmora_playCount"},
        {PrivateUserDefault::getKeyName("BestScore_Point_%d", 3), "Pelmora_BestScore_Point_3"},
        {PrivateUserDefault::getKeyName("BestScore_Premium_Point_%d", 3), "Pelmora_BestScore_Premium_Point_3"},
        {PrivateUserDefault::getKeyName("BestScore_Point_%d", 12), "Pelmora_BestScore_Point_12"},
        {PrivateUserDefault::getKeyName("odd_%d_%%_%s", -4), "Pelmora_odd_-4_%_%s"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, c.expected);
}

TEST_F(PrivateUserDefaultTest, FreshInstallGivesEveryDefault) {
    EXPECT_TRUE(PrivateUserDefault::getSound());
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 0);
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), 0);
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 0);
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 0);
    EXPECT_EQ(PrivateUserDefault::getSelectionMode(), 0);
    for (int stage = 1; stage <= 50; ++stage) {
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(stage), 0.0f);
        EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(stage), 0.0f);
    }
    // A key that was never written gives back whatever default the caller passed.
    EXPECT_FALSE(PrivateUserDefault::getValue("did_show_help", false));
}

TEST_F(PrivateUserDefaultTest, SettersAreDurableAcrossARestart) {
    PrivateUserDefault::setSound(false);
    PrivateUserDefault::setPlayCount(17);
    PrivateUserDefault::setLastViewDateMoreApps(1766457600);
    PrivateUserDefault::setCurrentStage(4);
    PrivateUserDefault::setUnlockedStage(9);
    PrivateUserDefault::setSelectionMode(1);
    // 1234.5 and 99.25 are exact in binary floating point, so the comparisons below can use plain
    // equality.
    PrivateUserDefault::setNormalBestScore(3, 1234.5f);
    PrivateUserDefault::setPremiumBestScore(3, 99.25f);
    PrivateUserDefault::setValue("did_show_help", true);
    // The explicit length 10 keeps the zero byte and "here" in the string; the value read back
    // after the restart ends before that byte, as "up to".
    PrivateUserDefault::setValue("note", std::string("up to\0here", 10));
    // No explicit flush: each setter must already have written the file.
    engine::PreferenceStore fromDisk(dir_.file("prefs.txt"));
    // fromDisk is a separate store, so these values can come from the file alone and not from the
    // memory of the shared instance.
    EXPECT_EQ(fromDisk.getIntegerForKey("Pelmora_playCount", 0), 17);
    EXPECT_EQ(fromDisk.getFloatForKey("Pelmora_BestScore_Point_3", 0.0f), 1234.5f);

    restart();
    EXPECT_FALSE(PrivateUserDefault::getSound());
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 17);
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), 1766457600);
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 4);
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 9);
    EXPECT_EQ(PrivateUserDefault::getSelectionMode(), 1);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(3), 1234.5f);
    EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(3), 99.25f);
    EXPECT_TRUE(PrivateUserDefault::getValue("did_show_help", false));
    EXPECT_EQ(PrivateUserDefault::getValue("note", ""), "up to");
}

TEST_F(PrivateUserDefaultTest, ModesAndStagesKeepSeparateBestScores) {
    PrivateUserDefault::setNormalBestScore(3, 10.0f);
    PrivateUserDefault::setPremiumBestScore(3, 20.0f);
    // Stages 3, 30 and 13 share digits, so a key cut short or matched in part would show up as a
    // wrong score.
    PrivateUserDefault::setNormalBestScore(30, 30.0f);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(3), 10.0f);
    EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(3), 20.0f);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(30), 30.0f);
    EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(30), 0.0f);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(13), 0.0f);
}

TEST_F(PrivateUserDefaultTest, UnprefixedKeysStayUnprefixed) {
    PrivateUserDefault::setValue("did_show_help", true);
    EXPECT_TRUE(PrivateUserDefault::getValue("did_show_help", false));
    // getKeyName() turns the name into "Pelmora_did_show_help", a different key that nothing has
    // written, so the default comes back.
    EXPECT_FALSE(PrivateUserDefault::getValue(PrivateUserDefault::getKeyName("did_show_help"), false));
    PrivateUserDefault::setPlayCount(3);
    // setPlayCount() stores under the prefixed name; the bare name stays empty and gives -1.
    EXPECT_EQ(PrivateUserDefault::getValue("playCount", -1), -1);
    EXPECT_EQ(PrivateUserDefault::getValue("Pelmora_playCount", -1), 3);
}

}  // namespace
}  // namespace pelmora
