// FadeOut: fades the node to full transparency.
#pragma once

#include "engine/actions/fade_to.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    // Fades from the current opacity to 0 over `duration` seconds.
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine
