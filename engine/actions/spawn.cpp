// Spawn.
#include "engine/actions/spawn.h"

#include <algorithm>

namespace engine {

namespace {
// Runs actions side by side over an interval as long as the longest. startWithTarget starts all of
// them, and update gives each unfinished child progress measured against its own duration,
// stopping it as soon as that is used up. finished_ keeps one flag per child so that neither
// update nor stop touches a child that has ended.
constexpr double kTimeEpsilon = 1e-6;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    if (!action->initWithActions(actions)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) return false;
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // stop and update index finished_ by child position, so it must match actions_ in size before
    // either runs.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        RefPtr<FiniteTimeAction> child = actions_[i];
        const double length = child->getDuration();
        // With children of 1 s and 2 s, t = 0.5 gives now = 1: the first finishes and the second
        // gets 0.5. A zero-length child finishes on the first update and never reaches the
        // division.
        if (t >= 1.0f || now + kTimeEpsilon >= length) {
            // The flag is set before the child runs, so if its last update stops this spawn, stop
            // skips the child and it is stopped just once, below.
            finished_[i] = true;
            child->update(1.0f);
            child->stop();
        } else {
            child->update(static_cast<float>(now / length));
        }
    }
}

}  // namespace engine
