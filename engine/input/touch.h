// Touch: one finger (or the mouse) on the screen, in design points with y up.
#pragma once

#include "engine/base/ref.h"
#include "engine/math/vec2.h"

namespace engine {

// The platform keeps one Touch per finger id for the life of the gesture and updates it with
// setTouchInfo, so listeners can compare touches by id across began / moved / ended.
class Touch : public Ref {
public:
    Touch();

    // Where the touch is now, in design points (y up).
    Vec2 getLocation() const { return location_; }
    // Where it was at the previous event.
    Vec2 getPreviousLocation() const { return previousLocation_; }
    // Where it began.
    Vec2 getStartLocation() const { return startLocation_; }
    // Movement since the previous event.
    Vec2 getDelta() const { return location_ - previousLocation_; }
    // The finger id given by the platform.
    int getId() const { return id_; }

    // Sets the id and moves the touch to (x, y); the first call also sets the start location.
    void setTouchInfo(int id, float x, float y);

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

}  // namespace engine
