// Sequence.
#include "engine/actions/sequence.h"

namespace engine {

namespace {
// Chains actions on one timeline by storing the running total of their durations as end times.
// update turns overall progress into seconds and walks forward from next_, starting, finishing and
// passing each child whose end has been reached, then gives the current child its own fraction.
// next_ and nextStarted_ carry the position between steps and tell stop which child, if any, is
// running.
constexpr double kTimeEpsilon = 1e-6;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    if (!action->initWithActions(actions)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    ends_.clear();
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
        // Durations 0.5, 0 and 1 give ends 0.5, 0.5 and 1.5, so an instant action shares its end
        // time with the one before it.
        ends_.push_back(total);
    }
    if (actions_.empty()) return false;
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here; update starts each one when its turn comes, so it reads the node
    // state its predecessors left behind.
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    // Children before next_ were stopped by update and later ones never started, so at most one
    // needs stopping.
    if (next_ < actions_.size() && nextStarted_) actions_[next_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    while (next_ < actions_.size()) {
        // Keep the child alive even if a call inside it stops this sequence.
        RefPtr<FiniteTimeAction> child = actions_[next_];
        Node* target = target_ ? target_ : originalTarget_;
        if (!nextStarted_) {
            child->startWithTarget(target);
            nextStarted_ = true;
        }
        const double end = ends_[next_];
        const double length = child->getDuration();
        // The tolerance absorbs float rounding near a boundary, and t = 1 finishes all the
        // remaining children. A zero-length child is finished here before the division by length
        // below.
        if (t >= 1.0f || now + kTimeEpsilon >= end) {
            child->update(1.0f);
            child->stop();
            ++next_;
            nextStarted_ = false;
            continue;
        }
        // With ends 0.5 and 1.5 and now = 1.0, the second child begins at 0.5 and gets (1.0 - 0.5)
        // / 1 = 0.5.
        const double begin = end - length;
        child->update(static_cast<float>((now - begin) / length));
        break;
    }
}

}  // namespace engine
