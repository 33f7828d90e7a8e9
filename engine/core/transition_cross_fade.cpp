// TransitionFade: the first half covers the outgoing scene, the second uncovers the incoming one.
#include "engine/core/transition_fade.h"

#include "engine/actions/actions.h"
#include "engine/core/layer_color.h"

namespace engine {

TransitionFade::TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::startAnimation() {
    getInScene()->setVisible(false);
    LayerColor* cover = LayerColor::create(Color4B(color_, 0));
    addChild(cover, 0);
    const float half = getDuration() / 2.0f;
    cover->runAction(Sequence::create({
        FadeIn::create(half),
        CallFunc::create([this] {
            if (Scene* out = getOutScene()) out->setVisible(false);
            getInScene()->setVisible(true);
        }),
        FadeOut::create(half),
        CallFunc::create([this] { finish(); }),
    }));
}

}  // namespace engine
