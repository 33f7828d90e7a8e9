// The silent audio backend: keeps the player's state (what plays, what is paused, volumes, ids) so
// callers behave as with sound, and records every call so tests can check what was asked.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

struct AudioCall {
    std::string operation = {};  // the method name, e.g. "playEffect"
    std::string file = {};       // for calls that take a file
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f;     // for the volume setters
    unsigned int id = 0;     // the id returned or acted on
    bool operator==(const AudioCall&) const = default;
};

class NullAudioEngine : public AudioEngine {
public:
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

    const char* getBackendName() const override { return "null"; }

    // Test helpers.
    const std::vector<AudioCall>& getCalls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The operations in call order, e.g. {"playEffect", "stopEffect"}.
    std::vector<std::string> getOperations() const;
    const std::string& getCurrentMusic() const { return music_; }
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    bool isEffectPaused(unsigned int id) const;
    // Started and not stopped (paused ones included).
    std::vector<unsigned int> getActiveEffects() const;
    const std::string& getEffectFile(unsigned int id) const;
    // Everything preloaded and not unloaded.
    const std::set<std::string>& getPreloadedEffects() const { return preloadedEffects_; }
    const std::set<std::string>& getPreloadedMusic() const { return preloadedMusic_; }

private:
    struct Voice {
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    void record(AudioCall call) { calls_.push_back(std::move(call)); }

    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned int nextId_ = 1;
    std::map<unsigned int, Voice> voices_;
    std::set<std::string> preloadedEffects_;
    std::set<std::string> preloadedMusic_;
};

}  // namespace engine
