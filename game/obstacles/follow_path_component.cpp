// Moves its owner along a list of points.
#include "game/obstacles/follow_path_component.h"

#include "engine/core/node.h"

namespace pelmora {

// Steps its owner towards one point at a time; setupPath must come after init, which clears the
// target.
bool FollowPathComponent::init() {
    if (!Component::init()) return false;
    speed_ = 0.0f;
    loop_ = false;
    currentTarget_ = kNoTarget;
    changePathRangeSQ_ = 1.0f;
    return true;
}

void FollowPathComponent::setupPath(const std::vector<engine::Vec2>& points) {
    path_ = points;
    currentTarget_ = path_.empty() ? kNoTarget : 0;
}

void FollowPathComponent::update(float dt) {
    engine::Node* owner = getOwner();
    if (!isEnabled() || !owner || currentTarget_ == kNoTarget || currentTarget_ >= path_.size()) return;

    const engine::Vec2 target = path_[currentTarget_];
    const engine::Vec2 direction = (target - owner->getPosition()).getNormalized();
    const engine::Vec2 moved = owner->getPosition() + direction * speed_ * dt;
    owner->setPosition(moved);

    // Both sides are squared: the default 1 means nearer than 1 point, and a range of 5 points is
    // set as 25.
    if ((target - moved).lengthSquared() < changePathRangeSQ_) {
        ++currentTarget_;
        // A loop heads straight back to point 0, while a single run ends on kNoTarget, where the
        // guard above stops it.
        if (currentTarget_ >= path_.size()) currentTarget_ = loop_ ? 0 : kNoTarget;
    }
}

}  // namespace pelmora
