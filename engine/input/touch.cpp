// Touch.
#include "engine/input/touch.h"

namespace engine {

// Tracks a touch's start, previous and current points across updates.
Touch::Touch() = default;

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    // Must read location_ before it is overwritten; on the first call getDelta becomes zero.
    previousLocation_ = started_ ? location_ : Vec2{x, y};
    location_ = {x, y};
    if (!started_) {
        startLocation_ = location_;
        started_ = true;
    }
}

}  // namespace engine
