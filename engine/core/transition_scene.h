// TransitionScene: a scene that shows the outgoing and the incoming scene while it runs.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/scene.h"

namespace engine {

// Run through Director::replaceScene. While it runs both scenes are entered (the outgoing one has
// had onExitTransitionDidStart, the incoming one onEnter) and no scene receives touches. When it
// calls finish(), the Director completes the change at the next scene-change step: the outgoing
// scene gets onExit and cleanup, the incoming one onEnterTransitionDidFinish and becomes the
// running scene.
class TransitionScene : public Scene {
public:
    // Prepares a transition of `duration` seconds into `inScene`; false when inScene is null.
    bool initWithDuration(float duration, Scene* inScene);

    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    // True once the animation has ended and the Director may complete the change.
    bool isFinished() const { return finished_; }

    // Draws the outgoing scene, the incoming scene, then the transition's own children.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    // Enters the incoming scene, turns touches off and starts the animation.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Set by the Director when the transition becomes the running scene.
    void setOutScene(Scene* outScene) { outScene_ = outScene; }

protected:
    TransitionScene();
    // Subclasses start their animation here and call finish() at its end.
    virtual void startAnimation();
    // Marks the animation over.
    void finish();

private:
    float duration_ = 0.0f;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool finished_ = false;
};

}  // namespace engine
