// The silent audio backend. Without a clock, a started effect counts as playing until it is stopped.
#include "engine/audio/null_audio_engine.h"

#include <algorithm>

namespace engine {

namespace {
// Applies each request to plain fields and a map of voices, then appends it to a call log, so
// queries answer from the state while tests read the log. Music has one slot with a playing and a
// paused flag; effects are map entries keyed by id, present from their start until they are
// stopped or their file is unloaded. Requests that change nothing, such as pausing an unknown id,
// are logged all the same.
float clampVolume(float v) { return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void NullAudioEngine::preloadBackgroundMusic(const std::string& file) {
    preloadedMusic_.insert(file);
    record({.operation = "preloadBackgroundMusic", .file = file});
}

// Clears a pause left over from the previous track, so the new one reports as playing at once. The
// file is not added to the preloaded set.
void NullAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    record({.operation = "playBackgroundMusic", .file = file, .loop = loop});
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    musicPlaying_ = false;
    musicPaused_ = false;
    // music_ keeps its name after a stop, so a later stop with releaseData can still drop that
    // track.
    if (releaseData) preloadedMusic_.erase(music_);
    // The log entry has no field for releaseData, so it travels in loop: a releasing stop is
    // logged with loop true.
    record({.operation = "stopBackgroundMusic", .loop = releaseData});
}

void NullAudioEngine::pauseBackgroundMusic() {
    if (musicPlaying_) musicPaused_ = true;
    record({.operation = "pauseBackgroundMusic"});
}

void NullAudioEngine::resumeBackgroundMusic() {
    if (musicPlaying_) musicPaused_ = false;
    record({.operation = "resumeBackgroundMusic"});
}

bool NullAudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // Logs the request as given: 1.5 is logged as 1.5 while the getter returns 1.0.
    record({.operation = "setBackgroundMusicVolume", .volume = volume});
}

void NullAudioEngine::preloadEffect(const std::string& file) {
    preloadedEffects_.insert(file);
    record({.operation = "preloadEffect", .file = file});
}

void NullAudioEngine::unloadEffect(const std::string& file) {
    preloadedEffects_.erase(file);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // erase hands back the next iterator; advancing the erased one would be undefined.
        it = it->second.file == file ? voices_.erase(it) : std::next(it);
    }
    record({.operation = "unloadEffect", .file = file});
}

unsigned int NullAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned int id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 stays "nothing started"
    voices_[id] = Voice{file, loop, false};
    record({.operation = "playEffect", .file = file, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain, .id = id});
    return id;
}

void NullAudioEngine::stopEffect(unsigned int id) {
    voices_.erase(id);
    record({.operation = "stopEffect", .id = id});
}

void NullAudioEngine::pauseEffect(unsigned int id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
    record({.operation = "pauseEffect", .id = id});
}

void NullAudioEngine::resumeEffect(unsigned int id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
    record({.operation = "resumeEffect", .id = id});
}

bool NullAudioEngine::isEffectPlaying(unsigned int id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && !it->second.paused;
}

bool NullAudioEngine::isEffectPaused(unsigned int id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

void NullAudioEngine::pauseAllEffects() {
    for (auto& [id, voice] : voices_) voice.paused = true;
    record({.operation = "pauseAllEffects"});
}

void NullAudioEngine::resumeAllEffects() {
    for (auto& [id, voice] : voices_) voice.paused = false;
    record({.operation = "resumeAllEffects"});
}

void NullAudioEngine::stopAllEffects() {
    voices_.clear();
    record({.operation = "stopAllEffects"});
}

void NullAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record({.operation = "setEffectsVolume", .volume = volume});
}

std::vector<std::string> NullAudioEngine::getOperations() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls_) out.push_back(c.operation);
    return out;
}

std::vector<unsigned int> NullAudioEngine::getActiveEffects() const {
    std::vector<unsigned int> out;
    // The map is ordered by key, so the ids come out ascending.
    for (const auto& [id, voice] : voices_) out.push_back(id);
    return out;
}

const std::string& NullAudioEngine::getEffectFile(unsigned int id) const {
    static const std::string none;
    auto it = voices_.find(id);
    // The reference points into the voice's own entry and dangles once that entry is erased; an
    // unknown id gets the static empty string.
    return it == voices_.end() ? none : it->second.file;
}

}  // namespace engine
