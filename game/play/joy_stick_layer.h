// JoyStickLayer: the on-screen joystick of a play, the engine's skinned joystick dressed in the
// game's two pictures. Every frame it hands the control's velocity to its delegate.
#pragma once

#include "engine/ext/sneaky_joystick_skinned_base.h"
#include "engine/math/size.h"
#include "game/play/joy_stick_layer_delegate.h"

namespace pelmora {

class JoyStickLayer : public engine::SneakyJoystickSkinnedBase {
public:
    static constexpr const char* kBackgroundFile = "sneaky/sneaky_joystick_back.png";
    static constexpr const char* kThumbFile = "sneaky/sneaky_joystick_thumb.png";

    // Null when the layer or a picture cannot be made.
    static JoyStickLayer* create();
    ~JoyStickLayer() override;
    bool init() override;

    virtual JoyStickLayerDelegate* getDelegate() const { return delegate_; }
    // Held, not owned; may be null.
    virtual void setDelegate(JoyStickLayerDelegate* delegate) { delegate_ = delegate; }

    // The background's size plus half the thumb's, what the scene leaves room for.
    engine::Size getJoyStickSize() const;
    // Switches the control's touch (and its other steering) on or off; does not centre it.
    void setTouchEnabled(bool enabled) override;

    void onEnterTransitionDidFinish() override;
    // Moves the thumb to the control, then reports the velocity.
    void update(float dt) override;

protected:
    JoyStickLayer() = default;

private:
    JoyStickLayerDelegate* delegate_ = nullptr;
    int heldTouchId_ = -1;  // the finger the control took last
};

}  // namespace pelmora
