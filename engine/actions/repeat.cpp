// Repeat.
#include "engine/actions/repeat.h"

namespace engine {

namespace {
// Plays a finite action several rounds in a row inside one interval as long as all rounds
// together. startWithTarget begins the first round; update turns overall progress into seconds,
// closes each round that has ended and hands the current one its own fraction. Both share
// completed_ with stop.
constexpr double kTimeEpsilon = 1e-6;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    if (!repeat->initWithAction(action, times)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return false;
    inner_ = action;
    times_ = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // update has already stopped the inner action after the last round, so it must not be stopped
    // again here.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    Node* target = target_ ? target_ : originalTarget_;
    while (completed_ < times_) {
        const double end = (completed_ + 1) * length;
        // A 0.5 s action run 3 times at t = 0.5 gives now = 0.75: the first round closes at 0.5
        // and the second gets 0.25 / 0.5 = 0.5. At t = 1 the remaining rounds all close, whatever
        // the rounding.
        if (t >= 1.0f || now + kTimeEpsilon >= end) {
            inner_->update(1.0f);
            inner_->stop();
            if (++completed_ < times_) inner_->startWithTarget(target);
            continue;
        }
        inner_->update(static_cast<float>((now - completed_ * length) / length));
        break;
    }
}

}  // namespace engine
