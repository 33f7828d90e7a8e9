// TintTo: changes the node's colour to a value over a duration.
#pragma once

#include "engine/actions/action.h"
#include "engine/math/color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    // Tints from the current colour to (`red`, `green`, `blue`) over `duration` seconds.
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    // Tints to `color`.
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

private:
    Color3B from_;
    Color3B to_;
};

}  // namespace engine
