// TouchPoint: the marker of one finger in the touch layer's all-at-once mode. It keeps where the
// finger is and the colour it was given; it draws nothing itself.
#pragma once

#include "engine/core/node.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace pelmora {

class TouchPoint : public engine::Node {
public:
    // A new marker added to `parent` (not added when parent is null); null when init fails.
    static TouchPoint* touchPointWithParent(engine::Node* parent);
    static TouchPoint* create();

    const engine::Vec2& getTouchPos() const { return touchPos_; }
    void setTouchPos(const engine::Vec2& position) { touchPos_ = position; }
    const engine::Color3B& getTouchColor() const { return touchColor_; }
    void setTouchColor(const engine::Color3B& color) { touchColor_ = color; }

private:
    engine::Vec2 touchPos_;
    engine::Color3B touchColor_ = engine::Color3B::WHITE;
};

}  // namespace pelmora
