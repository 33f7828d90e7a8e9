// The sound manager's rules: the on/off flags and what still acts while a channel is off, the effect
// id record, the order of the pause/resume pairs, and the flags kept in the preference store.
#include "game/app/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/null_audio_engine.h"
#include "engine/prefs/preference_store.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using Ops = std::vector<std::string>;

// Drives the sound manager singleton against a null audio engine that records its calls, and
// checks which operations come out, in which order, and which effect ids stay on record. The
// fixture gives the preference store a file of its own and installs the recording engine before a
// test first asks for the manager. Tests act through the manager and then read the recorded calls,
// often clearing them first so that only the step under test is compared. The manager is dropped
// before the engine and the store it works with.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing one settings
        // file. Removing the file next makes each test start without stored flags.
        prefsPath = fs::temp_directory_path() / ("pelmora_sound_" + std::to_string(::getpid()) + ".txt");
        fs::remove(prefsPath);
        engine::PreferenceStore::setSharedFilePath(prefsPath.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        // The raw pointer is taken before ownership moves away on the next line, and it is good
        // only until TearDown replaces the engine.
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        // A manager left over from before would still hold the flags it had read, so it is dropped
        // and the next getInstance builds one over the empty store.
        SoundManager::destroyInstance();
    }
    void TearDown() override {
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        fs::remove(prefsPath);
    }

    // Restarts the manager as a new launch would, reading the stored flags again.
    SoundManager* relaunch() {
        SoundManager::destroyInstance();
        return SoundManager::getInstance();
    }
    unsigned int play(const char* file, bool loop = false) {
        // The long form is needed only to ask for looping; its 1.0, 0.0 and 1.0 are the same
        // values the short form is expected to pass on by itself.
        return loop ? SoundManager::getInstance()->playSound(file, true, 1.0f, 0.0f, 1.0f)
                    : SoundManager::getInstance()->playSound(file);
    }

    fs::path prefsPath;
    engine::NullAudioEngine* audio = nullptr;
};

TEST_F(SoundManagerTest, WithNoStoredSettingsMusicAndEffectsPlay) {
    SoundManager* s = SoundManager::getInstance();
    EXPECT_TRUE(s->isBackgroundMusicEnabled());
    EXPECT_TRUE(s->isSoundEnabled());
    EXPECT_TRUE(s->isVibrateEnabled());
    s->playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->getCalls().back().loop);  // music loops unless told otherwise
    const unsigned int id = s->playSound("SE_DrumRoll.mp3", true, 0.5f, -1.0f, 0.25f);
    EXPECT_NE(id, 0u);
    const engine::AudioCall& call = audio->getCalls().back();
    // The whole record is compared, with the returned id as its last field. The three uneven
    // values 0.5, -1.0 and 0.25 make two swapped arguments show up.
    EXPECT_EQ(call, (engine::AudioCall{"playEffect", "SE_DrumRoll.mp3", true, 0.5f, -1.0f, 0.25f, 0.0f, id}));
    EXPECT_EQ(s->getRecordedSoundId("SE_DrumRoll.mp3"), id);
    const unsigned int button = s->playSound("SE_Button.mp3");
    EXPECT_EQ(audio->getCalls().back(),
              (engine::AudioCall{"playEffect", "SE_Button.mp3", false, 1.0f, 0.0f, 1.0f, 0.0f, button}));
}

TEST_F(SoundManagerTest, SoundOffStartsNothingButStopsStillAct) {
    SoundManager* s = SoundManager::getInstance();
    const unsigned int before = play("SE_Button.mp3");
    s->setSoundEnable(false);
    audio->clearCalls();

    // A refused sound answers 0 and leaves no record, so the count stays at the one entry made for
    // SE_Button.mp3 before the switch.
    EXPECT_EQ(play("SE_Goal.mp3"), 0u);
    EXPECT_EQ(s->getRecordedSoundId("SE_Goal.mp3"), 0u);
    EXPECT_EQ(s->getRecordedSoundCount(), 1u);
    s->stopSound(std::string("SE_Button.mp3"));  // by file: nothing while sound is off
    s->resumeAllSound();
    EXPECT_EQ(audio->getOperations(), Ops{});

    // Stopping by id reaches the engine even with sound off, and it also drops the record. That is
    // what takes the count from 1 to 0, since stopAllSound leaves the records alone.
    s->stopSound(before);
    s->stopAllSound();
    EXPECT_EQ(audio->getOperations(), (Ops{"stopEffect", "stopAllEffects"}));
    EXPECT_EQ(s->getRecordedSoundCount(), 0u);
}

TEST_F(SoundManagerTest, MusicOffIgnoresPlayAndResumeButPausesAndStops) {
    SoundManager* s = SoundManager::getInstance();
    s->setBackgroundMusicEnable(false);
    audio->clearCalls();
    s->playBackgroundMusic("BGM_InGame.mp3", true);
    s->resumeBackgroundMusic();
    EXPECT_EQ(audio->getOperations(), Ops{});
    s->pauseBackgroundMusic();
    s->stopBackgroundMusic();
    EXPECT_EQ(audio->getOperations(), (Ops{"pauseBackgroundMusic", "stopBackgroundMusic"}));
    // The last call is the stop, and its loop field must be false although the ignored play
    // request asked for true.
    EXPECT_FALSE(audio->getCalls().back().loop);
}

TEST_F(SoundManagerTest, SwitchingMusicOffPausesAndOnResumesWhereItWas) {
    SoundManager* s = SoundManager::getInstance();
    s->playBackgroundMusic("BGM_Title.mp3");
    audio->clearCalls();
    s->setBackgroundMusicEnable(false);
    EXPECT_EQ(audio->getOperations(), (Ops{"pauseBackgroundMusic"}));
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    s->setBackgroundMusicEnable(true);
    // The calls are not cleared between the two switches, so the earlier pause is still in the
    // list. No second play request appears, which means the track goes on from its pause and does
    // not start afresh.
    EXPECT_EQ(audio->getOperations(), (Ops{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");

    s->stopBackgroundMusic();
    audio->clearCalls();
    s->setBackgroundMusicEnable(false);  // nothing playing: nothing to pause
    EXPECT_EQ(audio->getOperations(), Ops{});
}

TEST_F(SoundManagerTest, SwitchingSoundOffStopsEveryEffect) {
    play("SE_DrumRoll.mp3", true);
    play("SE_Spin.mp3");
    ASSERT_EQ(audio->getActiveEffects().size(), 2u);
    SoundManager::getInstance()->setSoundEnable(false);
    EXPECT_TRUE(audio->getActiveEffects().empty());
    SoundManager::getInstance()->setSoundEnable(true);
    // An id other than 0 shows that effects can be started again once the switch is back on.
    EXPECT_NE(play("SE_Spin.mp3"), 0u);
}

TEST_F(SoundManagerTest, TheSameFileTwiceKeepsOnlyTheSecondId) {
    const unsigned int first = play("SE_GetPoint.mp3");
    const unsigned int second = play("SE_GetPoint.mp3");
    ASSERT_NE(first, second);
    // The record is keyed by file name, so the second play overwrites the first id, and the first
    // effect can no longer be reached by name.
    EXPECT_EQ(SoundManager::getInstance()->getRecordedSoundId("SE_GetPoint.mp3"), second);
    EXPECT_EQ(SoundManager::getInstance()->getRecordedSoundCount(), 1u);
    SoundManager::getInstance()->stopSound(std::string("SE_GetPoint.mp3"));
    // Stopping by file ends the second effect only. The first one plays on as the single active
    // id, although the record is now empty.
    EXPECT_EQ(audio->getActiveEffects(), std::vector<unsigned int>{first});
    EXPECT_EQ(SoundManager::getInstance()->getRecordedSoundCount(), 0u);
}

TEST_F(SoundManagerTest, StopAllKeepsTheRecordAndALaterStopByIdIsHarmless) {
    SoundManager* s = SoundManager::getInstance();
    const unsigned int roll = play("SE_DrumRoll.mp3", true);
    play("SE_Button.mp3");
    s->stopAllSound();
    EXPECT_EQ(s->getRecordedSoundCount(), 2u);
    EXPECT_EQ(s->getRecordedSoundId("SE_DrumRoll.mp3"), roll);
    // The effect has already been stopped, so what this call still changes is the record: the
    // count goes from 2 to 1 and SE_Button.mp3 keeps its entry.
    s->stopSound(roll);
    EXPECT_EQ(s->getRecordedSoundId("SE_DrumRoll.mp3"), 0u);
    EXPECT_EQ(s->getRecordedSoundCount(), 1u);
}

TEST_F(SoundManagerTest, PauseAndResumeAllGoInTheirOrderAndKeepTheFlags) {
    SoundManager* s = SoundManager::getInstance();
    s->pauseAll();
    s->resumeAll();
    s->stopAll();
    // Pausing starts with the music and resuming ends with it, while stopping takes the effects
    // first. One list holds all six calls, so a change of order within a pair fails as well.
    EXPECT_EQ(audio->getOperations(), (Ops{"pauseBackgroundMusic", "pauseAllEffects", "resumeAllEffects",
                                           "resumeBackgroundMusic", "stopAllEffects", "stopBackgroundMusic"}));
    s->setBackgroundMusicEnable(false);
    audio->clearCalls();
    s->resumeAll();
    // resumeAll obeys each flag separately: with music off only the effects call is left, and with
    // sound off, further down, only the music call.
    EXPECT_EQ(audio->getOperations(), (Ops{"resumeAllEffects"}));
    s->setBackgroundMusicEnable(true);
    s->setSoundEnable(false);
    // Forgets the calls that the two switches above made themselves, which would otherwise mix
    // with those of resumeAll.
    audio->clearCalls();
    s->resumeAll();
    EXPECT_EQ(audio->getOperations(), (Ops{"resumeBackgroundMusic"}));
}

TEST_F(SoundManagerTest, FlagsAreStoredAsOffFlagsUnderPlainKeysAndSurviveARelaunch) {
    SoundManager* s = SoundManager::getInstance();
    s->setBackgroundMusicEnable(false);
    s->setSoundEnable(false);
    s->setVibrateEnable(false);
    // Written through to the file at once: a fresh store over it sees the switches.
    engine::PreferenceStore onDisk(prefsPath.string());
    // True means off here, the opposite of what the enable setters receive. A key that was never
    // written and reads as false therefore leaves its channel on, which is what a first launch
    // needs.
    EXPECT_TRUE(onDisk.getBoolForKey("music_state", false));
    EXPECT_TRUE(onDisk.getBoolForKey("sound_state", false));
    EXPECT_TRUE(onDisk.getBoolForKey("vibrate_state", false));

    s = relaunch();
    EXPECT_FALSE(s->isBackgroundMusicEnabled());
    EXPECT_FALSE(s->isSoundEnabled());
    EXPECT_FALSE(s->isVibrateEnabled());
    // Only sound is switched back on, so the next restart shows that the flags are stored apart:
    // sound is on again while music stays off.
    s->setSoundEnable(true);
    s = relaunch();
    EXPECT_TRUE(s->isSoundEnabled());
    EXPECT_FALSE(s->isBackgroundMusicEnabled());
}

TEST_F(SoundManagerTest, VolumesAndPreloadsPassStraightThrough) {
    SoundManager* s = SoundManager::getInstance();
    s->setBackgroundMusicVolume(0.5f);
    s->setSoundVolume(0.25f);
    s->preLoadBackgroundMusic("BGM_Result.mp3");
    s->preLoadSound("SE_Coin.mp3");
    // 0.5 and 0.25 are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);
    EXPECT_EQ(audio->getPreloadedMusic().count("BGM_Result.mp3"), 1u);
    EXPECT_EQ(audio->getPreloadedEffects().count("SE_Coin.mp3"), 1u);
}

}  // namespace
}  // namespace pelmora
