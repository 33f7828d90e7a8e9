// TransitionFade: the outgoing scene fades to a colour, then the incoming one fades in from it.
#pragma once

#include "engine/core/transition_scene.h"
#include "engine/math/color.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    // A fade through black lasting `duration` seconds into `scene`; null when scene is null.
    static TransitionFade* create(float duration, Scene* scene);
    // A fade through `color`.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

protected:
    TransitionFade();
    void startAnimation() override;

private:
    Color3B color_ = Color3B::BLACK;
};

}  // namespace engine
