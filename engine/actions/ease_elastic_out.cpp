// EaseElasticOut: 2^(-10t) · sin((t - p/4) · 2π / p) + 1.
#include "engine/actions/ease_elastic_out.h"

#include <cmath>

#include "engine/math/math_util.h"

namespace engine {

// Wraps an action in a decaying sine curve that passes 1 and swings back.
EaseElasticOut* EaseElasticOut::create(ActionInterval* action) { return create(action, 0.3f); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    // A zero or negative period falls back to 0.3, which also keeps ease() from dividing by zero.
    ease->period_ = period > 0.0f ? period : 0.3f;
    ease->autorelease();
    return ease;
}

EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }

float EaseElasticOut::ease(float t) const {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float s = period_ / 4.0f;
    // With period 0.3, t = 0.15 gives 2^(-1.5) + 1, about 1.35, well past the end.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period_) + 1.0f;
}

}  // namespace engine
