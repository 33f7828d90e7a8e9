// PlayBGM and PlaySE as steps of action sequences, through the sound manager's switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/actions/delay_time.h"
#include "engine/actions/repeat.h"
#include "engine/actions/sequence.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/prefs/preference_store.h"
#include "game/app/play_bgm.h"
#include "game/app/play_se.h"
#include "game/app/sound_manager.h"

namespace pelmora {
namespace {

class PlayActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::filesystem::temp_directory_path() / ("pelmora_play_actions_" + std::to_string(::getpid()));
        engine::PreferenceStore::setSharedFilePath(prefs.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        // Taken before ownership moves to the engine's shared instance; the pointer is good until
        // TearDown replaces that instance.
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        SoundManager::destroyInstance();
        engine::Director::getInstance()->reset();
        node = engine::Node::create();
        // Entered by hand because the node belongs to no scene that would do it.
        node->onEnter();
    }
    void TearDown() override {
        node->onExit();
        node = nullptr;
        engine::Director::getInstance()->reset();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        std::filesystem::remove(prefs);
    }
    void frames(int n) {
        // Each frame is 0.05 seconds long, so twenty frames make one second.
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(0.05f);
    }
    std::vector<engine::AudioCall> effects() const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : audio->getCalls()) {
            if (c.operation == "playEffect") out.push_back(c);
        }
        return out;
    }

    std::filesystem::path prefs;
    engine::NullAudioEngine* audio = nullptr;
    engine::RefPtr<engine::Node> node;
};

TEST_F(PlayActionsTest, AnEffectPlaysEachTimeTheSequenceReachesIt) {
    PlaySE* se = PlaySE::create("SE_GetPoint.mp3", false, 0.5f, 0.25f, 1.5f);
    node->runAction(engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(0.1f), se), 3));
    // 0.05 seconds is short of the 0.1 second delay, so nothing may have played yet.
    frames(1);
    EXPECT_TRUE(effects().empty());
    // Three rounds of 0.1 seconds need about 0.3 seconds and this runs a full second, so a count
    // of exactly three also shows that the repeat stops.
    frames(20);
    const auto played = effects();
    ASSERT_EQ(played.size(), 3u);
    for (const auto& c : played) {
        EXPECT_EQ(c.file, "SE_GetPoint.mp3");
        EXPECT_FALSE(c.loop);
        EXPECT_FLOAT_EQ(c.gain, 0.5f);
        EXPECT_FLOAT_EQ(c.pan, 0.25f);
        EXPECT_FLOAT_EQ(c.pitch, 1.5f);
    }
}

TEST_F(PlayActionsTest, ReverseAndCloneCarryEveryValue) {
    PlaySE* se = PlaySE::create("SE_Spin.mp3", true, 0.3f, -0.5f, 2.0f);
    // Reversing a sound keeps its values as they are; the pan of -0.5 does not change sign.
    for (PlaySE* copy : {se->reverse(), se->clone()}) {
        EXPECT_EQ(copy->getSound(), "SE_Spin.mp3");
        EXPECT_TRUE(copy->getLoop());
        EXPECT_FLOAT_EQ(copy->getGain(), 0.3f);
        EXPECT_FLOAT_EQ(copy->getPan(), -0.5f);
        EXPECT_FLOAT_EQ(copy->getPitch(), 2.0f);
    }
    PlaySE* plain = PlaySE::create("SE_Button.mp3");
    EXPECT_FALSE(plain->getLoop());
    EXPECT_FLOAT_EQ(plain->getGain(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getPan(), 0.0f);
    EXPECT_FLOAT_EQ(plain->getPitch(), 1.0f);

    // The reversed steps must also work when run. Neither takes time, so one frame covers both.
    node->runAction(engine::Sequence::create(se->reverse(), PlayBGM::create("BGM_Result.mp3", true)->reverse()));
    frames(1);
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0].file, "SE_Spin.mp3");
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Result.mp3");
}

TEST_F(PlayActionsTest, MusicStepHonoursTheMusicSwitch) {
    PlayBGM* bgm = PlayBGM::create("BGM_Title.mp3");
    EXPECT_FALSE(bgm->getLoop());
    EXPECT_EQ(bgm->clone()->getSound(), "BGM_Title.mp3");
    // Switched off before the action starts, since the music step is expected to obey the switch
    // when it runs.
    SoundManager::getInstance()->setBackgroundMusicEnable(false);
    node->runAction(bgm);
    node->runAction(PlaySE::create("SE_Button.mp3"));
    frames(2);
    EXPECT_EQ(audio->getCurrentMusic(), "");
    EXPECT_EQ(effects().size(), 1u);  // run on its own, the effect step plays too
}

}  // namespace
}  // namespace pelmora
