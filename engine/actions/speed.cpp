// Speed.
#include "engine/actions/speed.h"

namespace engine {

// Wraps an interval action and scales the time passed to it; the wrapper has no duration of its
// own and takes its end from the inner action.
Speed* Speed::create(ActionInterval* action, float speed) {
    auto* wrapper = new Speed();
    if (!wrapper->initWithAction(action, speed)) {
        delete wrapper;
        return nullptr;
    }
    wrapper->autorelease();
    return wrapper;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    inner_ = action;
    speed_ = speed;
    return true;
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Holds the inner action for the whole call, even if its step causes this wrapper to be
    // released.
    RefPtr<ActionInterval> inner = inner_;
    // At speed 2, a frame of 0.1 s advances the inner action by 0.2 s.
    inner->step(dt * speed_);
}

bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace engine
