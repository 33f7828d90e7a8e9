// Turns a platform's touch phases (by finger id) into the engine's touch events, keeping one Touch
// object per finger for the life of its gesture, as listeners expect.
#pragma once

#include <map>

#include "engine/base/ref_ptr.h"
#include "engine/input/event_touch.h"
#include "engine/input/touch.h"
#include "engine/math/vec2.h"

namespace engine {

class TouchRelay {
public:
    // Dispatches one phase of finger `id` at `at` (design points) to the running scene's listeners.
    // A phase other than Began for a finger that is not down means nothing and is dropped.
    void dispatch(EventTouch::EventCode code, int id, Vec2 at);

private:
    std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace engine
