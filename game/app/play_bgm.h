// An instant action that starts background music, so that music can be one step of a sequence.
#pragma once

#include <string>

#include "engine/actions/action.h"

namespace pelmora {

class PlayBGM : public engine::ActionInstant {
public:
    static PlayBGM* create(const std::string& sound, bool loop = false);

    PlayBGM* clone() const override;
    // The same music again: starting a track has no opposite.
    PlayBGM* reverse() const;
    // Starts the music through the sound manager (which keeps the player's music switch).
    void update(float t) override;

    virtual const std::string& getSound() const { return _sound; }
    bool getLoop() const { return _loop; }

private:
    std::string _sound;
    bool _loop = false;
};

}  // namespace pelmora
