// The one way the game plays music and sound effects: the player's on/off settings (kept in the
// preference store as "off" flags), the id of the effect last started from each file, and the pause
// and resume of everything around the background.
#pragma once

#include <string>
#include <unordered_map>

namespace pelmora {

class SoundManager {
public:
    virtual ~SoundManager() = default;

    // The single instance; the first call reads the three flags from the preference store.
    static SoundManager* getInstance();
    static void destroyInstance();

    // Music. Playing and resuming do nothing while music is off; pausing and stopping always act.
    void playBackgroundMusic(const std::string& file, bool loop);
    void playBackgroundMusic(const std::string& file) { playBackgroundMusic(file, true); }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();  // keeps the track's data loaded
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    void preLoadBackgroundMusic(const std::string& file);

    // Effects. While sound is off, playSound returns 0 and records nothing.
    unsigned int playSound(const std::string& file, bool loop, float pitch, float pan, float gain);
    // Once, at its own pitch, centred and at full gain: how buttons and most effects sound.
    unsigned int playSound(const std::string& file) { return playSound(file, false, 1.0f, 0.0f, 1.0f); }
    void stopSound(unsigned int soundId);     // always acts
    void stopSound(const std::string& file);  // the effect last started from the file; nothing while sound is off
    void pauseAllSound();
    void resumeAllSound();  // nothing while sound is off
    void stopAllSound();    // the recorded ids are kept
    void setSoundVolume(float volume);
    void preLoadSound(const std::string& file);

    void pauseAll();   // music, then effects
    void resumeAll();  // effects, then music; each keeps its own flag test
    void stopAll();    // effects, then music

    // The settings, stored at once.
    void setBackgroundMusicEnable(bool enable);
    void setSoundEnable(bool enable);
    void setVibrateEnable(bool enable);
    bool isBackgroundMusicEnabled() const { return !_musicOff; }
    bool isSoundEnabled() const { return !_soundOff; }
    bool isVibrateEnabled() const { return !_vibrateOff; }

    void saveBackgroundMusicState();
    void saveSoundState();
    void saveVibrateState();

    void vibrate() {}

    // The id recorded for a file (0 when none), for callers that check what can still be stopped.
    unsigned int getRecordedSoundId(const std::string& file) const;
    size_t getRecordedSoundCount() const { return _effectIds.size(); }

    static constexpr const char* kMusicStateKey = "music_state";
    static constexpr const char* kSoundStateKey = "sound_state";
    static constexpr const char* kVibrateStateKey = "vibrate_state";

protected:
    SoundManager();

private:
    bool _musicOff = false;
    bool _soundOff = false;
    bool _vibrateOff = false;
    std::unordered_map<std::string, unsigned int> _effectIds;
};

}  // namespace pelmora
