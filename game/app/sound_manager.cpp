// Sound facade over the engine's audio player and preference store.
#include "game/app/sound_manager.h"

#include <memory>

#include "engine/audio/audio_engine.h"
#include "engine/prefs/preference_store.h"

namespace pelmora {

namespace {

// Passes music and effect calls on to the engine's audio player, holding back those that the
// player's settings switch off. The single SoundManager reads three "off" flags from the
// preference store when it is created, tests them in its play and resume methods, and writes each
// back when its setting changes. It also remembers the last effect id for each file, so that an
// effect can be stopped by file name.
std::unique_ptr<SoundManager>& instanceSlot() {
    static std::unique_ptr<SoundManager> instance;
    return instance;
}

engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
engine::PreferenceStore& prefs() { return *engine::PreferenceStore::getInstance(); }

}  // namespace

SoundManager* SoundManager::getInstance() {
    auto& slot = instanceSlot();
    // The constructor is protected, so std::make_unique could not reach it; this static member
    // can.
    if (!slot) slot.reset(new SoundManager());
    return slot.get();
}

// Pointers from getInstance become invalid here. The next getInstance call builds a new object,
// which reads the flags again and starts with no recorded ids.
void SoundManager::destroyInstance() { instanceSlot().reset(); }

SoundManager::SoundManager() {
    // A fresh install has no flags stored: music, sound and vibration start on.
    _musicOff = prefs().getBoolForKey(kMusicStateKey, false);
    _soundOff = prefs().getBoolForKey(kSoundStateKey, false);
    _vibrateOff = prefs().getBoolForKey(kVibrateStateKey, false);
}

void SoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    if (_musicOff) return;
    audio().playBackgroundMusic(file, loop);
}

void SoundManager::pauseBackgroundMusic() { audio().pauseBackgroundMusic(); }

void SoundManager::resumeBackgroundMusic() {
    if (_musicOff) return;
    audio().resumeBackgroundMusic();
}

void SoundManager::stopBackgroundMusic() { audio().stopBackgroundMusic(false); }

bool SoundManager::isBackgroundMusicPlaying() const { return audio().isBackgroundMusicPlaying(); }

void SoundManager::setBackgroundMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }

void SoundManager::preLoadBackgroundMusic(const std::string& file) { audio().preloadBackgroundMusic(file); }

unsigned int SoundManager::playSound(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (_soundOff) return 0;
    const unsigned int id = audio().playEffect(file, loop, pitch, pan, gain);
    _effectIds.erase(file);
    // One id is kept for each file. If the same file is started twice, the first effect can then
    // be stopped only by its own id or with all the others.
    _effectIds[file] = id;
    return id;
}

void SoundManager::stopSound(unsigned int soundId) {
    audio().stopEffect(soundId);
    // Forgets the id as well, so getRecordedSoundId no longer offers an effect that was stopped
    // here.
    std::erase_if(_effectIds, [soundId](const auto& entry) { return entry.second == soundId; });
}

void SoundManager::stopSound(const std::string& file) {
    if (_soundOff) return;
    for (auto it = _effectIds.find(file); it != _effectIds.end(); it = _effectIds.find(file)) {
        const unsigned int id = it->second;
        _effectIds.erase(file);
        audio().stopEffect(id);
    }
}

void SoundManager::pauseAllSound() { audio().pauseAllEffects(); }

void SoundManager::resumeAllSound() {
    if (_soundOff) return;
    audio().resumeAllEffects();
}

void SoundManager::stopAllSound() { audio().stopAllEffects(); }

void SoundManager::setSoundVolume(float volume) { audio().setEffectsVolume(volume); }

void SoundManager::preLoadSound(const std::string& file) { audio().preloadEffect(file); }

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

void SoundManager::setBackgroundMusicEnable(bool enable) {
    // The flag has to change before the resume below, because resumeBackgroundMusic returns at
    // once while it is still set. A track asked for while music was off was never passed to the
    // engine, so switching on does not start it.
    _musicOff = !enable;
    saveBackgroundMusicState();
    if (enable) {
        resumeBackgroundMusic();
    } else if (isBackgroundMusicPlaying()) {
        pauseBackgroundMusic();
    }
}

void SoundManager::setSoundEnable(bool enable) {
    _soundOff = !enable;
    saveSoundState();
    // Effects are stopped, not paused, so switching sound on again brings none of them back.
    // stopAllSound does not test the flag, so it still works after the flag is set.
    if (!enable) stopAllSound();
}

void SoundManager::setVibrateEnable(bool enable) {
    _vibrateOff = !enable;
    saveVibrateState();
}

// Each setting is flushed as it is written: a phone may end the app in the background without
// warning, and a switch the player made must not come back after that.
void SoundManager::saveBackgroundMusicState() {
    // The stored value means "off": true is written when the music is disabled.
    prefs().setBoolForKey(kMusicStateKey, _musicOff);
    prefs().flush();
}

void SoundManager::saveSoundState() {
    prefs().setBoolForKey(kSoundStateKey, _soundOff);
    prefs().flush();
}

void SoundManager::saveVibrateState() {
    prefs().setBoolForKey(kVibrateStateKey, _vibrateOff);
    prefs().flush();
}

unsigned int SoundManager::getRecordedSoundId(const std::string& file) const {
    const auto it = _effectIds.find(file);
    return it == _effectIds.end() ? 0 : it->second;
}

}  // namespace pelmora
