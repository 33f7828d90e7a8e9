// CallFuncN: calls a function with the node the action runs on.
#pragma once

#include <functional>

#include "engine/actions/action.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    // Calls `function(target)`.
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
