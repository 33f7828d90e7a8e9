// EaseBounceInOut: bounces away from the start, then bounces into the end.
#pragma once

#include "engine/actions/action_ease.h"

namespace engine {

class EaseBounceInOut : public ActionEase {
public:
    // Wraps `action`; null when action is null.
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

}  // namespace engine
