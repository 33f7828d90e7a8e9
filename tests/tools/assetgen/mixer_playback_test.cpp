// Loads every generated sound through SDL_mixer, the library behind the engine's audio backend (with
// the dummy audio driver, so no sound card is needed): each decodes to exactly its length, and the
// drum roll, decoded the way the game plays it, joins its end to its start without a seam.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tools/assetgen/manifest.h"
#include "tools/assetgen/sounds.h"

namespace {

class MixerPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) &&
                 Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Mono 16-bit samples of a file as the mixer plays it.
    static std::vector<int16_t> load(const std::string& path) {
        std::vector<int16_t> out;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return out;
        const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
        out.assign(data, data + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return out;
    }
    static bool ready_;
};
bool MixerPlayback::ready_ = false;

double rms(const std::vector<int16_t>& s, long from, long to) {
    double sum = 0;
    const long n = long(s.size());
    for (long i = from; i < to; ++i) {
        double v = s[size_t(((i % n) + n) % n)];
        sum += v * v;
    }
    return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST_F(MixerPlayback, EverySoundDecodesToItsExactLength) {
    ASSERT_TRUE(ready_) << "SDL_mixer: " << Mix_GetError();
    for (const assetgen::SoundSpec& sound : assetgen::manifest().sounds) {
        std::vector<int16_t> samples = load(std::string(PELMORA_RESOURCE_DIR) + "/" + sound.path);
        ASSERT_FALSE(samples.empty()) << sound.path << ": " << Mix_GetError();
        EXPECT_NEAR(double(samples.size()), std::round(sound.seconds * 44100), 1.0) << sound.path;
    }
}

TEST_F(MixerPlayback, DrumRollRepeatsWithoutASeam) {
    ASSERT_TRUE(ready_) << "SDL_mixer: " << Mix_GetError();
    std::vector<int16_t> roll = load(std::string(PELMORA_RESOURCE_DIR) + "/sounds/SE_DrumRoll.mp3");
    ASSERT_EQ(roll.size(), size_t(std::lround(assetgen::sounds::kDrumRollSeconds * 44100)));
    const long n = long(roll.size()), stroke = n / assetgen::sounds::kDrumRollStrokes;
    // The window around the loop point sounds like any window between two strokes inside the roll.
    double across = rms(roll, n - stroke / 2, n + stroke / 2);
    double inside = 0;
    for (int k = 1; k < assetgen::sounds::kDrumRollStrokes; ++k)
        inside += rms(roll, k * stroke - stroke / 2, k * stroke + stroke / 2) / (assetgen::sounds::kDrumRollStrokes - 1);
    ASSERT_GT(inside, 1000.0);
    EXPECT_NEAR(across, inside, inside * 0.2);
}
