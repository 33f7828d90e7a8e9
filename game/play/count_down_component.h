// A count-down of seconds stepped with its owner: the stick's invulnerability and a generator's
// release timer. It runs past zero into negative time; owners act when it is 0 or less.
#pragma once

#include "engine/core/component.h"
#include "engine/core/create_helpers.h"

namespace pelmora {

class CountDownComponent : public engine::Component {
public:
    ENGINE_CREATE_FUNC(CountDownComponent)

    bool init() override;
    // Loses dt seconds while enabled.
    void update(float dt) override;

    float getRemainingTime() const { return remainingTime_; }
    void setRemainingTime(float seconds) { remainingTime_ = seconds; }

protected:
    CountDownComponent() = default;

private:
    float remainingTime_ = 0.0f;
};

}  // namespace pelmora
