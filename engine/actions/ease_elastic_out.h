// EaseElasticOut: overshoots the end and settles on it like a spring.
#pragma once

#include "engine/actions/action_ease.h"

namespace engine {

class EaseElasticOut : public ActionEase {
public:
    // Wraps `action` with a spring of period 0.3 (of the action's time).
    static EaseElasticOut* create(ActionInterval* action);
    // Wraps `action` with a spring of the given period (smaller: more, faster wobbles).
    static EaseElasticOut* create(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;
    float ease(float t) const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticOut() = default;

private:
    float period_ = 0.3f;
};

}  // namespace engine
