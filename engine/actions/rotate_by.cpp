// RotateBy.
#include "engine/actions/rotate_by.h"

#include "engine/core/node.h"

namespace engine {

// Turns a node by fixed angles: startWithTarget records the current rotation skews, and update
// sets start plus delta times progress, so rounding does not build up from step to step.
RotateBy* RotateBy::create(float duration, float degrees) { return create(duration, degrees, degrees); }

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    auto* action = new RotateBy();
    action->initWithDuration(duration, degreesX, degreesY);
    action->autorelease();
    return action;
}

bool RotateBy::initWithDuration(float duration, float degreesX, float degreesY) {
    deltaX_ = degreesX;
    deltaY_ = degreesY;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, deltaX_, deltaY_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // From 30 degrees with a delta of 90, t = 0.5 sets 75.
    target_->setRotationSkewX(startX_ + deltaX_ * t);
    // target_ is tested again because the X setter is virtual, and code run from it may have
    // cleared the target.
    if (target_) target_->setRotationSkewY(startY_ + deltaY_ * t);
}

}  // namespace engine
