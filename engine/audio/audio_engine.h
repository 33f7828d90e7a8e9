// The engine's audio player: one background-music channel and any number of sound-effect voices,
// each started effect identified by an id. Backends: SDL_mixer (real sound) and a null backend that
// records every call (no device, tests).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The process's audio player. Created on first use: SDL_mixer when an audio device opens, else
    // the null backend (with one log line saying why there is no sound).
    static AudioEngine* getInstance();
    // Installs `engine` as the process's player (tests, headless runs); nullptr drops the current one.
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    static void destroyInstance();
    // The default backend choice behind getInstance().
    static std::unique_ptr<AudioEngine> createDefault();

    // How file names given to the player become paths (default: the name itself). The application
    // installs its search-path lookup here.
    using PathResolver = std::function<std::string(const std::string&)>;
    static void setPathResolver(PathResolver resolver);
    static std::string resolvePath(const std::string& file);

    // Background music: one track at a time; playing another replaces it.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // Stops the track; its data stays loaded for the next play unless `releaseData`.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while a track plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    // 0 (silent) to 1 (full); values outside are clamped.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Sound effects. playEffect returns the new voice's id, never 0 for a started effect; 0 means
    // nothing started (unreadable file, no free voice). pitch 1 = as recorded, pan -1 (left) to
    // 1 (right), gain 0 to 1 on top of the effects volume.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f) = 0;
    // Stopping an id that finished or never existed is harmless.
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual bool isEffectPlaying(unsigned int id) const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // A short name of the backend ("sdl_mixer", "null") for logs and tests.
    virtual const char* getBackendName() const = 0;
};

}  // namespace engine
