// JoyStickLayerDelegate: who hears the on-screen joystick's velocity, once every frame.
#pragma once

#include "engine/math/vec2.h"

namespace pelmora {

class JoyStickLayerDelegate {
public:
    virtual ~JoyStickLayerDelegate() = default;
    // Length at most 1; (0, 0) while no finger holds the joystick.
    virtual void changeVelocity(const engine::Vec2& velocity) { (void)velocity; }
};

}  // namespace pelmora
