// FadeOut.
#include "engine/actions/fade_out.h"

namespace engine {

// A fade with its end fixed at 0; the starting opacity is read when it starts.
FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const { return create(duration_); }

}  // namespace engine
