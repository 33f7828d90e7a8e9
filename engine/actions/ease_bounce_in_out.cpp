// EaseBounceInOut: the classic four-arc bounce, mirrored for the first half.
#include "engine/actions/ease_bounce_in_out.h"

namespace engine {

namespace {
// A ball dropped at t = 0 landing for good at t = 1, in arcs of decreasing height.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

EaseBounceInOut* EaseBounceInOut::clone() const { return create(inner_->clone()); }

float EaseBounceInOut::ease(float t) const {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f;
    return bounceOut(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

}  // namespace engine
