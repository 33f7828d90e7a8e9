// The SDL_mixer backend on SDL's dummy audio driver (no sound card): real loading, voices and ids;
// and the fall-back to the silent backend when no device opens.
#include "engine/audio/sdl_audio_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/null_audio_engine.h"
#include "engine/base/log.h"

namespace {

// A short mono 16-bit tone, so the test needs no committed sound file.
std::string writeTone(const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    // 2205 samples at 22050 per second last a tenth of a second. A test that expects an effect to
    // be still playing therefore has to loop it.
    const uint32_t rate = 22050, samples = 2205;
    std::vector<int16_t> pcm(samples);
    // The sign flips every 25 samples, so one period is 50 samples and the square wave sounds at
    // 22050 / 50 = 441 Hz.
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i / 25) % 2 ? 8000 : -8000);
    // Both helpers write the host's own byte order. RIFF fields are little-endian, so the file is
    // valid when the test runs on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus 4410 bytes of
    // samples, 4446 in all.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM tag 1, one channel, the sample rate, bytes per second
    // (22050 * 2 = 44100), 2 bytes per frame and 16 bits per sample.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
    // The stream is closed as the function returns, so the caller gets the path of a complete
    // file.
    return path;
}

// Each test gets its own engine on the dummy driver and its own tone file, both made in SetUp and
// dropped in TearDown.
class SdlAudio : public ::testing::Test {
protected:
    void TearDown() override {
        // The engine goes first, so nothing can still be using the tone when the file is removed.
        audio.reset();
        // The name is still empty when SetUp stopped at its assertion, because TearDown runs even
        // then.
        if (!tone.empty()) std::remove(tone.c_str());
    }
    void SetUp() override {
        // This must come before open(), since SDL looks at the variable when it starts its audio.
        // The final 1 replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio = engine::SdlAudioEngine::open(error);
        ASSERT_NE(audio, nullptr) << error;
        // One file per process: ctest runs these cases side by side, and a tone half-written by
        // a neighbour reads as a broken WAVE.
        tone = writeTone("io_tone_" + std::to_string(getpid()) + ".wav");
    }
    std::unique_ptr<engine::SdlAudioEngine> audio;
    std::string tone;
};

TEST_F(SdlAudio, LoopedEffectsPlayUntilStoppedByTheirOwnId) {
    // Looping keeps the short tone from ending by itself between the start and the checks.
    unsigned a = audio->playEffect(tone, true);
    unsigned b = audio->playEffect(tone, true, 1.0f, 0.5f, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    // The freed voice is reused; the stale id must not reach the new effect.
    unsigned c = audio->playEffect(tone, true);
    audio->stopEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(c));
    // A paused voice counts as not playing but keeps its id, so the same id answers true again
    // after the resume.
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
    EXPECT_FALSE(audio->isEffectPlaying(c));
}

TEST_F(SdlAudio, ManyVoicesGrowTheMixer) {
    std::vector<unsigned> ids;
    // SDL_mixer starts with 8 channels by default, so 40 looping effects at once need more to be
    // allocated. A full mixer would show up as an id of 0 or as an earlier voice cut off.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect(tone, true));
    for (unsigned id : ids) {
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(audio->isEffectPlaying(id));
    }
    audio->unloadEffect(tone);  // halts the voices before freeing their samples
    for (unsigned id : ids) EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_F(SdlAudio, MusicPlaysPausesAndStops) {
    audio->playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudio, UnreadableFilesStartNothingAndAreReportedOnce) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(audio->playEffect("/nonexistent/SE_Nothing.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("/nonexistent/SE_Nothing.mp3"), 0u);
    audio->playBackgroundMusic("/nonexistent/BGM.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    engine::setLogSink({});
    // Three failed starts give two lines: the second try of the same effect stays silent, while
    // the music file gets a line of its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("effect /nonexistent/SE_Nothing.mp3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("music /nonexistent/BGM.mp3"), std::string::npos) << lines[1];
}

TEST_F(SdlAudio, FileNamesGoThroughThePathResolver) {
    // The resolver is shared by all engines and captures this fixture, so it is cleared before the
    // checks. Names other than the one mapped pass through unchanged.
    engine::AudioEngine::setPathResolver([&](const std::string& name) {
        return name == "SE_Button.mp3" ? tone : name;
    });
    unsigned id = audio->playEffect("SE_Button.mp3", true);
    engine::AudioEngine::setPathResolver({});
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(id));
}

TEST(AudioEngineDefault, WithoutADeviceFallsBackToSilenceWithOneLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // An instance left from before would keep its backend. It has to go after the variable is set
    // and before getInstance(), so that the new one is opened with the bad driver name.
    engine::AudioEngine::destroyInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The backend is already chosen by now, so this affects only engines opened later in the same
    // process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::setLogSink({});
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->getBackendName(), "null");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos);
    // The silent player still hands out ids, so callers behave as with sound.
    EXPECT_NE(audio->playEffect("SE_Button.mp3"), 0u);
    // Without this the silent engine would live on, and the next getInstance() would return it.
    engine::AudioEngine::destroyInstance();
}

TEST(AudioEngineDefault, DummyDriverGivesTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioEngine::destroyInstance();
    EXPECT_STREQ(engine::AudioEngine::getInstance()->getBackendName(), "sdl_mixer");
    engine::AudioEngine::destroyInstance();
}

}  // namespace
