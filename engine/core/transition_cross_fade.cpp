// TransitionCrossFade: an opacity run from 0 to 255 over the duration, applied to the incoming
// scene drawn as a layer over the outgoing one.
#include "engine/core/transition_cross_fade.h"

#include "engine/actions/actions.h"
#include "engine/render/renderer.h"

namespace engine {

TransitionCrossFade::TransitionCrossFade() = default;

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* transition = new TransitionCrossFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// Gives 0 until startAnimation has made the fader, so visit shows the outgoing scene alone up to
// then.
uint8_t TransitionCrossFade::getInOpacity() const { return fader_ ? fader_->getOpacity() : 0; }

void TransitionCrossFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (Scene* out = getOutScene()) out->visit(renderer, parentToWorld);
    const uint8_t opacity = getInOpacity();
    // At 0 the incoming scene would be invisible, so both the layer and the walk through its nodes
    // are skipped.
    if (opacity > 0) {
        renderer.beginLayer(opacity);
        getInScene()->visit(renderer, parentToWorld);
        renderer.endLayer();
    }
    // Calls Scene, not TransitionScene, whose visit would draw both scenes again at full opacity.
    Scene::visit(renderer, parentToWorld);
}

// The fader is an empty node that merely holds the animated number. The sequence calls finish()
// after the fade, so the change cannot complete before full opacity.
void TransitionCrossFade::startAnimation() {
    fader_ = Node::create();
    fader_->setOpacity(0);
    addChild(fader_, 0);
    fader_->runAction(Sequence::create({
        FadeIn::create(getDuration()),
        CallFunc::create([this] { finish(); }),
    }));
}

}  // namespace engine
