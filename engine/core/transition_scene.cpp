// TransitionScene.
#include "engine/core/transition_scene.h"

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

TransitionScene::TransitionScene() = default;

// Refuses itself as the incoming scene, since visit would then recurse without end. A negative
// duration becomes 0.
bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || inScene == this || !Scene::init()) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    inScene_ = inScene;
    return true;
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (outScene_) outScene_->visit(renderer, parentToWorld);
    inScene_->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

// The animation starts last because it may finish at once, and by then the incoming scene must
// have been entered.
void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setTouchEventsEnabled(false);
    inScene_->onEnter();
    startAnimation();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setTouchEventsEnabled(true);
}

// Lets go of the outgoing scene; the incoming one stays referenced.
void TransitionScene::cleanup() {
    Scene::cleanup();
    outScene_ = nullptr;
}

// Without an override the transition is finished as soon as it is entered.
void TransitionScene::startAnimation() { finish(); }

void TransitionScene::finish() { finished_ = true; }

}  // namespace engine
