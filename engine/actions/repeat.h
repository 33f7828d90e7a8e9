// Repeat: runs a finite action a given number of times.
#pragma once

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Runs `action` `times` times in a row (restarting it from the node's state each time).
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    Repeat() = default;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

}  // namespace engine
