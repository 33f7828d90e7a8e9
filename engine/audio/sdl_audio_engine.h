// SDL_mixer audio backend: music through the mixer's music channel, effects on mixer channels with
// our own ids so a stale id can never stop a voice that was reused for another effect.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    // Opens the audio device; nullptr (and `error` filled) when there is none.
    static std::unique_ptr<SdlAudioEngine> open(std::string& error);
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) override;
    void stopEffect(unsigned int id) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    bool isEffectPlaying(unsigned int id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    const char* getBackendName() const override { return "sdl_mixer"; }

private:
    SdlAudioEngine() = default;
    struct Voice {
        unsigned int id = 0;  // 0: the channel holds none of our effects
        float gain = 1.0f;
        bool paused = false;  // ours: the mixer ignores a pause in the first millisecond after start-up
        std::string file;
    };
    Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadChunk(const std::string& file);
    // The sound of `file` from `loaded`, or loaded into it through `load` (given the full path).
    template <typename Sound, typename Load>
    Sound* loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, const char* kind, Load load);
    // The mixer channel now playing `id`, or -1.
    int channelOf(unsigned int id) const;
    void applyVolume(int channel);

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, bool> reportedFailures_;
    std::string currentMusic_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned int nextId_ = 1;
    std::vector<Voice> voices_;  // indexed by mixer channel
};

}  // namespace engine
