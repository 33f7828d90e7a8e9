// EaseExponentialOut: starts fast and slows down exponentially towards the end.
#pragma once

#include "engine/actions/action_ease.h"

namespace engine {

class EaseExponentialOut : public ActionEase {
public:
    // Wraps `action`; null when action is null.
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    float ease(float t) const override;

protected:
    EaseExponentialOut() = default;
};

}  // namespace engine
