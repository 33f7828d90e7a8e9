// Animate: the action that plays an Animation on a sprite, frame by frame, for the animation's
// duration times its loops.
#pragma once

#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"
#include "engine/nodes/animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // nullptr without an animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animate() = default;

    RefPtr<Animation> animation_;
    std::vector<float> splitTimes_;  // each frame's start in 0..1 of one loop
    RefPtr<SpriteFrame> originalFrame_;
    size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
    int currentFrame_ = -1;
};

}  // namespace engine
