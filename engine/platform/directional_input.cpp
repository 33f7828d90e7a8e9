// Keys and stick each keep their own state; the one that changed last speaks, and when it falls
// silent the other one (if still held) takes over.
#include "engine/platform/directional_input.h"

#include <cmath>

namespace engine {

DirectionalInput* DirectionalInput::getInstance() {
    static DirectionalInput instance;
    return &instance;
}

Vec2 DirectionalInput::keyVelocity() const {
    float x = (keys_[static_cast<int>(Key::Right)] ? 1.0f : 0.0f) - (keys_[static_cast<int>(Key::Left)] ? 1.0f : 0.0f);
    float y = (keys_[static_cast<int>(Key::Up)] ? 1.0f : 0.0f) - (keys_[static_cast<int>(Key::Down)] ? 1.0f : 0.0f);
    return Vec2(x, y).getNormalized();
}

Vec2 DirectionalInput::getVelocity() const {
    Vec2 keys = keyVelocity();
    switch (last_) {
        case Source::Keys:
            return keys != Vec2() ? keys : stick_;
        case Source::Stick:
            return stick_ != Vec2() ? stick_ : keys;
        case Source::None:
            break;
    }
    return Vec2();
}

bool DirectionalInput::isActive() const { return getVelocity() != Vec2(); }

void DirectionalInput::setKey(Key key, bool down) {
    bool& held = keys_[static_cast<int>(key)];
    if (held == down) return;
    held = down;
    last_ = Source::Keys;
}

void DirectionalInput::setStick(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    Vec2 raw(x, y);
    float length = raw.length();
    Vec2 stick;
    if (length > kStickDeadZone) {
        float scaled = std::fmin(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
        stick = raw * (scaled / length);
    }
    if (stick == stick_) return;  // a resting stick's jitter is not a move
    stick_ = stick;
    last_ = Source::Stick;
}

void DirectionalInput::releaseAll() {
    for (bool& key : keys_) key = false;
    stick_ = Vec2();
    last_ = Source::None;
}

}  // namespace engine
