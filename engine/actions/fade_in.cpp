// FadeIn.
#include "engine/actions/fade_in.h"

namespace engine {

// A fade with its end fixed at 255, so a clone needs only the duration.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

}  // namespace engine
