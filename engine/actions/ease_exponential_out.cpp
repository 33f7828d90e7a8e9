// EaseExponentialOut: 1 - 2^(-10t), exactly 1 at the end.
#include "engine/actions/ease_exponential_out.h"

#include <cmath>

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* ease = new EaseExponentialOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }

float EaseExponentialOut::ease(float t) const {
    // The formula alone would stop at about 0.999.
    if (t >= 1.0f) return 1.0f;
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

}  // namespace engine
