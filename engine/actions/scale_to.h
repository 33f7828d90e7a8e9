// ScaleTo: scales the node to a uniform or an x/y scale over a duration.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    // Scales to `scale` on both axes over `duration` seconds.
    static ScaleTo* create(float duration, float scale);
    // Scales to (`scaleX`, `scaleY`).
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

}  // namespace engine
