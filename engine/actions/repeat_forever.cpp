// RepeatForever.
#include "engine/actions/repeat_forever.h"

namespace engine {

namespace {
// Bounds the restarts in one step when the inner action is much shorter than the frame.
constexpr int kMaxRoundsPerStep = 64;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return ActionInterval::initWithDuration(0.0f);
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // The local reference keeps the inner action alive through this call, even if its own step
    // leads to this object being released.
    RefPtr<ActionInterval> inner = inner_;
    Node* target = target_ ? target_ : originalTarget_;
    inner->step(dt);
    for (int round = 0; inner->isDone() && round < kMaxRoundsPerStep; ++round) {
        // The overshoot is read before stop and startWithTarget touch the inner action. If a 0.5 s
        // action ran 0.2 s past its end, the new round is stepped by 0.2 s at once.
        const float carry = inner->getOvershoot();
        inner->stop();
        inner->startWithTarget(target);
        // A zero-length action would be done again immediately, so it gets one restart per step;
        // without carry the new round waits for the next step.
        if (inner->getDuration() <= 0.0f || carry <= 0.0f) break;
        inner->step(carry);
    }
}

}  // namespace engine
