// FadeIn: fades the node to full opacity.
#pragma once

#include "engine/actions/fade_to.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    // Fades from the current opacity to 255 over `duration` seconds.
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

protected:
    FadeIn() = default;
};

}  // namespace engine
