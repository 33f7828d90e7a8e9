// FadeTo: changes the node's opacity to a value over a duration.
#pragma once

#include <cstdint>

#include "engine/actions/action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    // Fades from the current opacity to `opacity` over `duration` seconds.
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t from_ = 255;
    uint8_t to_ = 255;
};

}  // namespace engine
