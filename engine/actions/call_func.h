// CallFunc: calls a function once, when its turn comes.
#pragma once

#include <functional>

#include "engine/actions/action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // Calls `function` (may be empty: then nothing happens).
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> function_;
};

}  // namespace engine
