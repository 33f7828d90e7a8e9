// The null audio backend keeps the player's state like a real one and records each call.
#include "engine/audio/null_audio_engine.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioCall;
using engine::NullAudioEngine;

TEST(NullAudioEngine, MusicChannelStates) {
    NullAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // With no track these two calls change no state, yet they are still recorded. They take
    // indexes 0 and 1 of the call list, which puts the first play call at index 2.
    audio.pauseBackgroundMusic();  // nothing to pause
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // A new track needs no stop first: it takes the place of the one still playing.
    audio.playBackgroundMusic("BGM_InGame.mp3", false);
    EXPECT_EQ(audio.getCurrentMusic(), "BGM_InGame.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // a stopped track does not come back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Only commands enter the list, not queries such as isBackgroundMusicPlaying(), or these
    // indexes would be shifted. Fields left out of the initialiser keep their defaults, so the
    // comparison also fails if a call records something it was not given.
    EXPECT_EQ(audio.getCalls()[0], (AudioCall{.operation = "pauseBackgroundMusic"}));
    EXPECT_EQ(audio.getCalls()[2], (AudioCall{.operation = "playBackgroundMusic", .file = "BGM_Title.mp3", .loop = true}));
}

TEST(NullAudioEngine, EffectIdsAreDistinctNonZeroAndStopOnlyTheirVoice) {
    NullAudioEngine audio;
    unsigned a = audio.playEffect("SE_Button.mp3");
    // The same file is played twice on purpose: ids belong to a voice, not to a file name, so
    // stopping one must leave the other running.
    unsigned b = audio.playEffect("SE_Button.mp3", true, 1.0f, -0.5f, 0.25f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // The record includes the id that was handed out, so a test can match a later stop to the play
    // that started it.
    EXPECT_EQ(audio.getCalls().back(), (AudioCall{.operation = "playEffect", .file = "SE_Button.mp3", .loop = true,
                                                  .pitch = 1.0f, .pan = -0.5f, .gain = 0.25f, .id = b}));
    audio.stopEffect(b);
    EXPECT_TRUE(audio.isEffectPlaying(a));
    EXPECT_FALSE(audio.isEffectPlaying(b));
    audio.stopEffect(b);  // stale id: harmless
    audio.stopEffect(0);
    // Neither the stale id nor 0 touched the remaining voice. It was started without looping and
    // is still listed, as no call has stopped it.
    EXPECT_EQ(audio.getActiveEffects(), std::vector<unsigned>{a});
}

TEST(NullAudioEngine, PauseResumeAndStopAllEffects) {
    NullAudioEngine audio;
    unsigned a = audio.playEffect("SE_DrumRoll.mp3", true);
    unsigned b = audio.playEffect("SE_Goal.mp3");
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(a));
    EXPECT_TRUE(audio.isEffectPaused(b));
    // Paused and playing exclude each other, so a paused effect answers false here although it can
    // still be resumed.
    EXPECT_FALSE(audio.isEffectPlaying(a));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(a));
    audio.pauseEffect(a);
    EXPECT_TRUE(audio.isEffectPaused(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.getActiveEffects().empty());
    // The order is that of the calls, and the state queries made in between leave no entry.
    EXPECT_EQ(audio.getOperations(), (std::vector<std::string>{"playEffect", "playEffect", "pauseAllEffects",
                                                               "resumeAllEffects", "pauseEffect", "stopAllEffects"}));
}

TEST(NullAudioEngine, VolumesClampPreloadsAreKept) {
    NullAudioEngine audio;
    // Volumes are held in the range 0 to 1, so 1.5 is read back as 1 and -1 as 0.
    audio.setBackgroundMusicVolume(1.5f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.getCalls()[0].volume, 1.5f);  // recorded as asked
    audio.preloadEffect("SE_Coin.mp3");
    audio.preloadBackgroundMusic("BGM_Result.mp3");
    EXPECT_EQ(audio.getPreloadedEffects().count("SE_Coin.mp3"), 1u);
    EXPECT_EQ(audio.getPreloadedMusic().count("BGM_Result.mp3"), 1u);
    unsigned id = audio.playEffect("SE_Coin.mp3", true);
    // Unloading does two things: it drops the preload entry and ends a voice that is still looping
    // the file.
    audio.unloadEffect("SE_Coin.mp3");
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.getPreloadedEffects().count("SE_Coin.mp3"), 0u);
}

}  // namespace
