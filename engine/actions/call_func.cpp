// CallFunc.
#include "engine/actions/call_func.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    if (!function_) return;
    auto function = function_;  // the call may destroy this action
    function();
}

}  // namespace engine
