// The play's joystick: its pictures, its settings and the velocity it reports each frame.
#include "game/play/joy_stick_layer.h"

#include "engine/base/log.h"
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
    if (engine::SneakyJoystick* control = getJoystick()) control->setTouchEnabled(enabled);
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
