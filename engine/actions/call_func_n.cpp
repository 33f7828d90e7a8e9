// CallFuncN.
#include "engine/actions/call_func_n.h"

namespace engine {

// Passes the node to a stored function on the action's single step.
CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float) {
    if (!function_) return;
    // The call may destroy this action, so a local copy of the function is run.
    auto function = function_;
    function(target_ ? target_ : originalTarget_);
}

}  // namespace engine
