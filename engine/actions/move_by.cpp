// MoveBy.
#include "engine/actions/move_by.h"

#include "engine/core/node.h"

namespace engine {

// Moves a node along a straight line from where it stood at the start.
MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start, not added to the current position, so rounding does not build up:
    // start 10 and delta 100 give 35 at t = 0.25.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
