// SneakyJoystickSkinnedBase: a layer that dresses a joystick control with a background picture
// (z 0), a thumb picture (z 1) and the control itself (z 2), all centred on the layer's origin.
// Its per-frame step puts the thumb at the control's stick position; subclasses that replace
// update() call this one.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/layer.h"
#include "engine/ext/sneaky_joystick.h"

namespace engine {

class SneakyJoystickSkinnedBase : public Layer {
public:
    static SneakyJoystickSkinnedBase* create();
    SneakyJoystickSkinnedBase();
    ~SneakyJoystickSkinnedBase() override;
    bool init() override;

    // The layer takes the background's content size as its own.
    virtual void setBackgroundSprite(Node* sprite);
    virtual void setThumbSprite(Node* sprite);
    // Adds the control; its joystick radius becomes half the background's bounding-box width and its
    // thumb radius half the thumb's.
    virtual void setJoystick(SneakyJoystick* joystick);
    virtual Node* getBackgroundSprite() const { return background_.get(); }
    virtual Node* getThumbSprite() const { return thumb_.get(); }
    virtual SneakyJoystick* getJoystick() const { return joystick_.get(); }

    void update(float dt) override;

private:
    void replace(RefPtr<Node>& slot, Node* node, int z);

    RefPtr<Node> background_;
    RefPtr<Node> thumb_;
    RefPtr<SneakyJoystick> joystick_;
};

}  // namespace engine
