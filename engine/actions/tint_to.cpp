// TintTo.
#include "engine/actions/tint_to.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

namespace {
// Fades a node's colour from the one it has at startWithTarget to a fixed target, blending each
// channel separately through mix on every update.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // An eased t may lie outside 0 to 1, and the clamp keeps the cast from wrapping: from 200 to
    // 250 at t = 1.2 gives 260, stored as 255. Rounding makes 0 to 255 at 0.5 give 128 where a
    // plain cast would give 127.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration, color);
    action->autorelease();
    return action;
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    to_ = color;
    return ActionInterval::initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) target_->setColor({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
}

}  // namespace engine
