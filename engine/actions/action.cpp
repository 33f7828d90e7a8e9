// Action bases.
#include "engine/actions/action.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps the clocks of timed and instant actions: starting one binds its node and rewinds it, each
// step turns dt into a time for update(), and isDone() reads the state that step left. The
// tolerance is shared by step() and isDone(), so the step that ends an action also gives update()
// exactly 1.
constexpr double kTimeEpsilon = 1e-6;
}

Action::Action() = default;
Action::~Action() = default;

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ survives, so subclasses can still reach the node after this.
void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

float ActionInterval::getOvershoot() const { return static_cast<float>(std::max(0.0, elapsed_ - duration_)); }

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    double t = 1.0;
    // A zero duration never gets here, so nothing divides by zero. With duration 0.5, steps of
    // 0.25 give 0.5, then 1.
    if (elapsed_ + kTimeEpsilon < duration_) t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(static_cast<float>(t));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
