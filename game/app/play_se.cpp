// A sound effect as an instant action.
#include "game/app/play_se.h"

#include "game/app/sound_manager.h"

namespace pelmora {

// Packs a sound effect and its settings into an autoreleased instant action that plays it when
// run; the short form of create fills in full gain, centred pan and normal pitch.
PlaySE* PlaySE::create(const std::string& sound, bool loop) { return create(sound, loop, 1.0f, 0.0f, 1.0f); }

PlaySE* PlaySE::create(const std::string& sound, bool loop, float gain, float pan, float pitch) {
    auto* action = new PlaySE();
    action->_sound = sound;
    action->_loop = loop;
    action->_gain = gain;
    action->_pan = pan;
    action->_pitch = pitch;
    action->autorelease();
    return action;
}

PlaySE* PlaySE::clone() const { return create(_sound, _loop, _gain, _pan, _pitch); }

PlaySE* PlaySE::reverse() const { return create(_sound, _loop, _gain, _pan, _pitch); }

// playSound takes pitch first and gain last, the reverse of create; all three are floats, so a
// swap would compile unnoticed.
void PlaySE::update(float) { SoundManager::getInstance()->playSound(_sound, _loop, _pitch, _pan, _gain); }

}  // namespace pelmora
