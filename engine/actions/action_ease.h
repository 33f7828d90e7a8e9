// ActionEase: runs an interval action along a curve of its time instead of a straight line.
#pragma once

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

// Subclasses give the curve; the wrapped action gets update(ease(t)) for the wrapper's own t.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve: eased time for t in [0, 1], with ease(0) = 0 and ease(1) = 1.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
