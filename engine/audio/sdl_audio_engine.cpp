// SDL_mixer backend. Pitch is accepted and ignored: the mixer has no resampling per voice, and the
// game only ever asks for pitch 1.
#include "engine/audio/sdl_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine {

namespace {

// Plays music and effects through SDL_mixer, loading a file on first use and keeping it until it
// is released or the engine goes. Starting an effect takes a free mixer channel, stores a fresh id
// in the voice record of that channel, then sets its volume and panning. Later calls pass the id
// through channelOf, which finds the channel again or reports that the effect has ended. The voice
// list must therefore stay as long as the mixer's channel list, which grows when every channel is
// busy.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
int mixVolume(float v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // No engine exists yet whose destructor would clean up, so both steps are undone here,
        // after the message is taken.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    int channels = Mix_AllocateChannels(kInitialChannels);
    // Sized from what the mixer granted, not from what was asked, since a record's index is its
    // channel number.
    engine->voices_.resize(static_cast<size_t>(std::max(channels, 0)));
    return engine;
}

SdlAudioEngine::~SdlAudioEngine() {
    // Order matters: halt so nothing reads the samples, free them while the mixer is still open,
    // then shut down in the reverse order of open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [file, music] : music_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is not stored, so the next call tries the file again and only the warning is held
// back. Failures are noted by file name, for music and effects alike.
template <typename Sound, typename Load>
Sound* SdlAudioEngine::loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, const char* kind,
                                Load load) {
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    const std::string path = resolvePath(file);
    Sound* sound = load(path.c_str());
    if (!sound) {
        // A sound played again and again (every button press) is reported once.
        if (!reportedFailures_[file]) {
            ENGINE_LOG_WARN("audio: cannot load %s %s (%s)", kind, path.c_str(), Mix_GetError());
            reportedFailures_[file] = true;
        }
        return nullptr;
    }
    loaded[file] = sound;
    return sound;
}

Mix_Music* SdlAudioEngine::loadMusic(const std::string& file) {
    return loadOnce(music_, file, "music", [](const char* path) { return Mix_LoadMUS(path); });
}

Mix_Chunk* SdlAudioEngine::loadChunk(const std::string& file) {
    return loadOnce(chunks_, file, "effect", [](const char* path) { return Mix_LoadWAV(path); });
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) { loadMusic(file); }

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* music = loadMusic(file);
    if (!music) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        ENGINE_LOG_WARN("audio: cannot play music %s (%s)", file.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = file;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    // Without releaseData the track stays loaded and currentMusic_ keeps its name, so a later
    // releasing stop can still free it.
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        if (auto it = music_.find(currentMusic_); it != music_.end()) {
            Mix_FreeMusic(it->second);
            music_.erase(it);
        }
        currentMusic_.clear();
    }
}

void SdlAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }

void SdlAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }

// Mix_PlayingMusic also counts paused music, hence the second test.
bool SdlAudioEngine::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudioEngine::preloadEffect(const std::string& file) { loadChunk(file); }

void SdlAudioEngine::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // Halt every voice of this chunk first: the mixer would keep reading freed samples.
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        if (voices_[channel].id != 0 && voices_[channel].file == file) {
            Mix_HaltChannel(static_cast<int>(channel));
            voices_[channel] = Voice{};
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned int SdlAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = loadChunk(file);
    if (!chunk) return 0;
    // For effects the count means extra repeats, so 0 plays once, where music passes 1; -1 repeats
    // without end in both.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(voices_.size()) < kMaxChannels) {
        // Every voice busy: grow the mixer rather than drop the sound.
        int grown = Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(voices_.size()) * 2));
        voices_.resize(static_cast<size_t>(std::max(grown, 0)));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(voices_.size())) return 0;
    unsigned int id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // Overwriting the record of a finished effect retires its id, so a caller still holding that
    // id no longer reaches this channel.
    voices_[static_cast<size_t>(channel)] = Voice{id, clampVolume(gain), false, file};
    applyVolume(channel);
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the sound is turned down: pan 0.5 gives left 128 and right 255, pan
    // -1 gives left 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return id;
}

// Mix_Playing is also true for a paused channel, so a paused effect can still be found, resumed or
// stopped.
int SdlAudioEngine::channelOf(unsigned int id) const {
    if (id == 0) return -1;
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        if (voices_[channel].id == id) {
            // A finished voice keeps its record until reused; only a sounding one counts.
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
        }
    }
    return -1;
}

// Gain 0.5 at effects volume 0.5 makes 0.25, which is 32 on the mixer's scale of 128. The channel
// must be a valid index into voices_.
void SdlAudioEngine::applyVolume(int channel) {
    Mix_Volume(channel, mixVolume(voices_[static_cast<size_t>(channel)].gain * effectsVolume_));
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    voices_[static_cast<size_t>(channel)] = Voice{};
}

void SdlAudioEngine::pauseEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_Pause(channel);
    voices_[static_cast<size_t>(channel)].paused = true;
}

void SdlAudioEngine::resumeEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_Resume(channel);
    voices_[static_cast<size_t>(channel)].paused = false;
}

bool SdlAudioEngine::isEffectPlaying(unsigned int id) const {
    int channel = channelOf(id);
    return channel >= 0 && !voices_[static_cast<size_t>(channel)].paused;
}

void SdlAudioEngine::pauseAllEffects() {
    Mix_Pause(-1);
    // Records of finished effects are marked too, which changes no answer: channelOf turns down
    // channels that are not sounding.
    for (Voice& voice : voices_) voice.paused = voice.id != 0;
}

void SdlAudioEngine::resumeAllEffects() {
    Mix_Resume(-1);
    for (Voice& voice : voices_) voice.paused = false;
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(voices_.begin(), voices_.end(), Voice{});
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        // The stored gain is left alone, so lowering the volume and raising it again brings each
        // effect back to its own level.
        if (voices_[channel].id != 0) applyVolume(static_cast<int>(channel));
    }
}

}  // namespace engine
