// ActionEase.
#include "engine/actions/action_ease.h"

namespace engine {

// Drives a wrapped action from the wrapper's own clock: the inner action is started and stopped
// alongside it but never stepped, so only update() moves it. A null action fails before anything
// is stored.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

}  // namespace engine
