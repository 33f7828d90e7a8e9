// Scrolls the course so that the stick stays in view.
#include "game/play/world_bound_component.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace pelmora {

// Turns the course rectangle into a range of owner positions, then clamps each scroll to it. Set
// the world up before scrolling: the limits start at zero and would hold the owner at (0, 0).
void WorldBoundComponent::setupWorld(const engine::Rect& rect) {
    setupWorld(rect, engine::Director::getInstance()->getWinSize());
}

void WorldBoundComponent::setupWorld(const engine::Rect& rect, const engine::Size& screenSize) {
    const float w = screenSize.width;
    const float h = screenSize.height;
    screenSize_ = {w, h};
    screenCenter_ = {w / 2.0f, h / 2.0f};

    // A course 2000 wide from x = 0 on a 960 window gives -1040 here and 0 below.
    xLimitA_ = -(rect.origin.x + rect.size.width - w);
    xLimitB_ = -rect.origin.x;
    yLimitA_ = -rect.origin.y;
    yLimitB_ = -(rect.origin.y + rect.size.height - h);

    // Narrower (or lower) than the screen: pin the world in the middle instead.
    if (xLimitB_ < xLimitA_) {
        // A course 600 wide from x = 0 on that window gives 360 and 0, so both limits become 180,
        // an equal margin on each side.
        xLimitA_ = xLimitB_ = (xLimitA_ - rect.origin.x) * 0.5f;
    }
    if (yLimitA_ < yLimitB_) {
        yLimitA_ = yLimitB_ = (yLimitB_ - rect.origin.y) * 0.5f;
    }
}

void WorldBoundComponent::updateWorldPosToPosition(const engine::Vec2& p) {
    engine::Node* owner = getOwner();
    if (!owner) return;
    const engine::Vec2 v = screenCenter_ - p;
    // std::clamp needs its lower bound first, and in y the A limit is the higher one.
    const float x = std::clamp(v.x, std::min(xLimitA_, xLimitB_), std::max(xLimitA_, xLimitB_));
    const float y = std::clamp(v.y, std::min(yLimitA_, yLimitB_), std::max(yLimitA_, yLimitB_));
    owner->setPosition(engine::Vec2{x, y});
}

}  // namespace pelmora
