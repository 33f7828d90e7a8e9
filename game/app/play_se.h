// An instant action that plays a sound effect, so that an effect can be one step of a sequence.
#pragma once

#include <string>

#include "engine/actions/action.h"

namespace pelmora {

class PlaySE : public engine::ActionInstant {
public:
    static PlaySE* create(const std::string& sound, bool loop = false);
    static PlaySE* create(const std::string& sound, bool loop, float gain, float pan, float pitch);

    PlaySE* clone() const override;
    // The same effect again: playing a sound has no opposite.
    PlaySE* reverse() const;
    // Plays the effect through the sound manager; the effect id is not kept.
    void update(float t) override;

    virtual const std::string& getSound() const { return _sound; }
    virtual float getGain() const { return _gain; }
    virtual float getPan() const { return _pan; }
    virtual float getPitch() const { return _pitch; }
    bool getLoop() const { return _loop; }

private:
    std::string _sound;
    bool _loop = false;
    float _gain = 1.0f;
    float _pan = 0.0f;
    float _pitch = 1.0f;
};

}  // namespace pelmora
