// Skinned joystick layer.
#include "engine/ext/sneaky_joystick_skinned_base.h"

#include "engine/core/create_helpers.h"

namespace engine {

// Dresses a joystick control with two pictures, all held as children at the layer's origin. The
// setters swap a node in and size the control from the pictures present. The update scheduled by
// init then copies the control's stick position to the thumb each frame.
SneakyJoystickSkinnedBase* SneakyJoystickSkinnedBase::create() {
    return createAutoreleased<SneakyJoystickSkinnedBase>(&SneakyJoystickSkinnedBase::init);
}

SneakyJoystickSkinnedBase::SneakyJoystickSkinnedBase() = default;

SneakyJoystickSkinnedBase::~SneakyJoystickSkinnedBase() { unscheduleUpdate(); }

bool SneakyJoystickSkinnedBase::init() {
    if (!Layer::init()) return false;
    scheduleUpdate();
    return true;
}

void SneakyJoystickSkinnedBase::replace(RefPtr<Node>& slot, Node* node, int z) {
    // Setting the node already in the slot must stop here, or it would be removed with cleanup and
    // added again.
    if (slot.get() == node) return;
    if (slot) removeChild(slot.get(), true);
    slot = node;
    if (node) {
        node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        node->setPosition(Vec2::ZERO);
        addChild(node, z);
    }
}

void SneakyJoystickSkinnedBase::setBackgroundSprite(Node* sprite) {
    replace(background_, sprite, 0);
    if (sprite) setContentSize(sprite->getContentSize());
}

void SneakyJoystickSkinnedBase::setThumbSprite(Node* sprite) { replace(thumb_, sprite, 1); }

void SneakyJoystickSkinnedBase::setJoystick(SneakyJoystick* joystick) {
    if (joystick_.get() == joystick) return;
    if (joystick_) removeChild(joystick_.get(), true);
    joystick_ = joystick;
    if (!joystick) return;
    joystick->setPosition(Vec2::ZERO);
    addChild(joystick, 2);
    // Sizes are read only at this moment, so pictures set later leave the radii as they are. A
    // background 120 wide gives a joystick radius of 60.
    if (thumb_) joystick->setThumbRadius(thumb_->getBoundingBox().size.width / 2.0f);
    if (background_) joystick->setJoystickRadius(background_->getBoundingBox().size.width / 2.0f);
}

void SneakyJoystickSkinnedBase::update(float dt) {
    Layer::update(dt);
    if (joystick_ && thumb_) thumb_->setPosition(joystick_->getStickPosition());
}

}  // namespace engine
