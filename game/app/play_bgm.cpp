// Background music as an instant action.
#include "game/app/play_bgm.h"

#include "game/app/sound_manager.h"

namespace pelmora {

// Wraps a music start in an autoreleased instant action: creation stores the track and loop flag,
// and update passes them to SoundManager when the action runs, ignoring the time argument.
PlayBGM* PlayBGM::create(const std::string& sound, bool loop) {
    auto* action = new PlayBGM();
    action->_sound = sound;
    action->_loop = loop;
    action->autorelease();
    return action;
}

PlayBGM* PlayBGM::clone() const { return create(_sound, _loop); }

PlayBGM* PlayBGM::reverse() const { return create(_sound, _loop); }

void PlayBGM::update(float) { SoundManager::getInstance()->playBackgroundMusic(_sound, _loop); }

}  // namespace pelmora
