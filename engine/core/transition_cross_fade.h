// TransitionCrossFade: the incoming scene fades in over the outgoing one, both drawn all along.
#pragma once

#include <cstdint>

#include "engine/core/transition_scene.h"

namespace engine {

class TransitionCrossFade : public TransitionScene {
public:
    // A cross-fade lasting `duration` seconds into `scene`; null when scene is null.
    static TransitionCrossFade* create(float duration, Scene* scene);

    // How far the incoming scene has faded in: 0 (not yet seen) to 255 (covers the outgoing one).
    uint8_t getInOpacity() const;

    // The outgoing scene, then the incoming one as one picture at getInOpacity() over it.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionCrossFade();
    void startAnimation() override;

private:
    Node* fader_ = nullptr;  // a child whose opacity the fade animates
};

}  // namespace engine
