// Directional input beyond the touch screen: arrow keys / WASD and a game controller's left stick,
// whichever moved last. The on-screen joystick reads it while no finger holds the stick.
#pragma once

#include "engine/math/vec2.h"

namespace engine {

class DirectionalInput {
public:
    enum class Key { Up, Down, Left, Right };

    static DirectionalInput* getInstance();

    // True while the current source points somewhere.
    bool isActive() const;
    // Full deflection in the held directions (keys: unit length, diagonals normalised; stick: its
    // deflection, at most unit length), y up; zero when nothing is held.
    Vec2 getVelocity() const;

    // Fed by the desktop loop (or a test). Pressing the same key twice counts once.
    void setKey(Key key, bool down);
    // The stick's axes, each -1..1, y up (SDL's y axis points down: the loop negates it). A small
    // dead zone keeps a resting stick from steering; beyond it the deflection is rescaled so that
    // the range still starts at zero.
    void setStick(float x, float y);
    // Focus loss: keys released while the window was away never report their release.
    void releaseAll();

    static constexpr float kStickDeadZone = 0.15f;

private:
    enum class Source { None, Keys, Stick };
    Vec2 keyVelocity() const;

    bool keys_[4] = {false, false, false, false};
    Vec2 stick_;
    Source last_ = Source::None;
};

}  // namespace engine
