// DelayTime.
#include "engine/actions/delay_time.h"

namespace engine {

// Fills time without touching the node: the inherited clock alone decides when it is done, and
// update() has nothing to apply.
DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const { return create(duration_); }

void DelayTime::update(float) {}

}  // namespace engine
