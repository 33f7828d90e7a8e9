// RepeatForever: restarts an interval action each time it ends, until stopped.
#pragma once

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

// Time the inner action runs past its end is carried into the next round, so a repeating
// animation keeps its rhythm whatever the frame times.
class RepeatForever : public ActionInterval {
public:
    // Repeats `action` without end; null when action is null.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
