// TouchDelegate: what the touch layer of a play reports about the touches no control above it took.
// Every call does nothing by default, so a listener overrides only what it cares about.
#pragma once

#include <vector>

#include "engine/math/vec2.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace pelmora {

// Which half of the screen a touch is on (none when no finger is down).
enum class TouchStatus : int { TouchNone = 1, TouchLeft = 2, TouchRight = 4 };

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Every classification, changed or not.
    virtual void setTouchStatus(TouchStatus status) { (void)status; }
    // Only when the classification differs from the last one.
    virtual void changeTouchStatus(TouchStatus status) { (void)status; }
    // How far the finger moved since the last reported move.
    virtual void changeTouchMoved(const engine::Vec2& delta) { (void)delta; }
    virtual void touchBegan(const engine::Vec2& point) { (void)point; }
    virtual void touchMoved(const engine::Vec2& point) { (void)point; }
    virtual void touchEnded(const engine::Vec2& point) { (void)point; }
    // The raw touches of the all-at-once mode.
    virtual void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
        (void)touches;
        (void)event;
    }
};

}  // namespace pelmora
