// The play's joystick: its pictures, its settings and the velocity it reports each frame.
#include "game/play/joy_stick_layer.h"

#include "engine/base/log.h"
#include "engine/base/ref_ptr.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"

namespace pelmora {

JoyStickLayer* JoyStickLayer::create() {
    auto* layer = new JoyStickLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

JoyStickLayer::~JoyStickLayer() { unscheduleUpdate(); }

bool JoyStickLayer::init() {
    delegate_ = nullptr;
    engine::SneakyJoystick* control = engine::SneakyJoystick::create();
    if (!control) return false;
    // The base schedules the per-frame step that moves the thumb; ours replaces it and calls it.
    if (!engine::SneakyJoystickSkinnedBase::init()) return false;
    engine::Sprite* background = engine::Sprite::create(kBackgroundFile);
    engine::Sprite* thumb = engine::Sprite::create(kThumbFile);
    if (!background || !thumb) {
        ENGINE_LOG_ERROR("joystick: picture %s missing", background ? kThumbFile : kBackgroundFile);
        return false;
    }
    setBackgroundSprite(background);
    setThumbSprite(thumb);
    setJoystick(control);
    control->setDeadRadius(0.0f);
    control->setIsDPad(false);
    control->setAutoCenter(true);
    scheduleUpdate();
    return true;
}

engine::Size JoyStickLayer::getJoyStickSize() const {
    const engine::Node* background = getBackgroundSprite();
    const engine::Node* thumb = getThumbSprite();
    const engine::Size back = background ? background->getContentSize() : engine::Size();
    const engine::Size knob = thumb ? thumb->getContentSize() : engine::Size();
    return engine::Size(back.width + knob.width / 2.0f, back.height + knob.height / 2.0f);
}

void JoyStickLayer::setTouchEnabled(bool enabled) {
    engine::SneakyJoystick* control = getJoystick();
    if (!control) return;
    // A finger lifted while the touch was off (on the pause screen, most often) was never seen
    // going up: the control would go on steering with it and refuse every new finger. Coming back
    // on, such a hold is let go; a finger that really stayed down simply presses again.
    if (enabled && !control->isTouchEnabled() && control->isTouchHeld()) {
        engine::RefPtr<engine::Touch> stale(new engine::Touch());
        stale->release();
        stale->setTouchInfo(heldTouchId_, 0.0f, 0.0f);
        control->onTouchCancelled(stale.get());
    }
    control->setTouchEnabled(enabled);
}

void JoyStickLayer::onEnterTransitionDidFinish() {
    engine::SneakyJoystickSkinnedBase::onEnterTransitionDidFinish();
    // The control has just made its touch listener; note which finger it takes.
    engine::SneakyJoystick* control = getJoystick();
    engine::EventListenerTouchOneByOne* listener = control ? control->getTouchListener() : nullptr;
    if (!listener || !listener->onTouchBegan) return;
    auto began = listener->onTouchBegan;
    listener->onTouchBegan = [this, began](engine::Touch* touch, engine::Event* event) {
        const bool taken = began(touch, event);
        if (taken) heldTouchId_ = touch->getId();
        return taken;
    };
}

void JoyStickLayer::update(float dt) {
    // Without the base's step the thumb would stay where it was drawn first.
    engine::SneakyJoystickSkinnedBase::update(dt);
    engine::SneakyJoystick* control = getJoystick();
    if (!control) return;
    const engine::Vec2 velocity = control->getVelocity();
    if (delegate_) delegate_->changeVelocity(velocity);
}

}  // namespace pelmora
