// Scrolls the course so that a world point (the stick) sits at the screen's centre, as far as the
// course's edges allow; a course smaller than the screen is centred instead.
#pragma once

#include "engine/core/component.h"
#include "engine/core/create_helpers.h"
#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace pelmora {

class WorldBoundComponent : public engine::Component {
public:
    ENGINE_CREATE_FUNC(WorldBoundComponent)

    // Limits for a world occupying `rect` on the current window.
    void setupWorld(const engine::Rect& rect);
    // Same on a window of the given size.
    void setupWorld(const engine::Rect& rect, const engine::Size& screenSize);
    // Moves the owner so that `p` is shown at the screen's centre, clamped to the limits.
    void updateWorldPosToPosition(const engine::Vec2& p);

    float getXLimitA() const { return xLimitA_; }
    float getXLimitB() const { return xLimitB_; }
    float getYLimitA() const { return yLimitA_; }
    float getYLimitB() const { return yLimitB_; }
    const engine::Vec2& getScreenCenter() const { return screenCenter_; }
    const engine::Vec2& getScreenSize() const { return screenSize_; }

protected:
    WorldBoundComponent() = default;

private:
    float xLimitA_ = 0.0f;  // the world's right edge on the screen's right edge
    float xLimitB_ = 0.0f;  // the world's left edge on the screen's left edge
    float yLimitA_ = 0.0f;  // bottom edges meet
    float yLimitB_ = 0.0f;  // top edges meet
    engine::Vec2 screenCenter_;
    engine::Vec2 screenSize_;
};

}  // namespace pelmora
