// MoveTo.
#include "engine/actions/move_to.h"

#include "engine/core/node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    end_ = position;
    return MoveBy::initWithDuration(duration, Vec2::ZERO);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Exactly at the end only: an ease may overshoot past t = 1 and come back.
    if (t == 1.0f) {
        target_->setPosition(end_);
    } else {
        MoveBy::update(t);
    }
}

}  // namespace engine
