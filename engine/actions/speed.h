// Speed: runs an interval action faster or slower; the rate may change while it runs.
#pragma once

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

class Speed : public Action {
public:
    // Runs `action` at `speed` times normal speed; null when action is null.
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    Speed* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    float getSpeed() const { return speed_; }
    // Takes effect from the next step.
    void setSpeed(float speed) { speed_ = speed; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    Speed() = default;

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1.0f;
};

}  // namespace engine
