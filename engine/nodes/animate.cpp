// Frame animation as an interval action.
#include "engine/nodes/animate.h"

#include <cmath>

#include "engine/nodes/sprite.h"

namespace engine {

// Plays an Animation by turning the action's overall progress into a position within one loop and
// giving the target sprite each frame that has come due. initWithAnimation computes the frame
// start times, startWithTarget resets the counters, update advances nextFrame_, and stop restores
// the original frame if one was kept. A target that is not a Sprite shows nothing.
Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate();
    action->initWithAnimation(animation);
    action->autorelease();
    return action;
}

bool Animate::initWithAnimation(Animation* animation) {
    animation_ = animation;
    splitTimes_.clear();
    const float units = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (const AnimationFrame& f : animation->getFrames()) {
        // Delays of 1, 1 and 2 units give starts of 0, 0.25 and 0.5; a zero total puts each start
        // at 0 instead of dividing by zero.
        splitTimes_.push_back(units > 0 ? accumulated / units : 0.0f);
        accumulated += f.delayUnits;
    }
    // Timing is sampled here, so splitTimes_ matches the frames only while the animation stays
    // unchanged.
    return ActionInterval::initWithDuration(animation->getDuration() * animation->getLoops());
}

Animate* Animate::clone() const { return create(animation_->clone()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = animation_->getRestoreOriginalFrame() && sprite ? sprite->getSpriteFrame() : nullptr;
    nextFrame_ = 0;
    executedLoops_ = 0;
    currentFrame_ = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const unsigned loops = animation_->getLoops();
    // With three loops, t = 0.5 becomes 1.5: loop 1, position 0.5. t = 1 is left alone because
    // fmod would wrap it to 0.
    if (t < 1.0f) {
        t *= static_cast<float>(loops);
        unsigned loop = static_cast<unsigned>(t);
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t, 1.0f);
    }
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    // At the end (t = 1) every remaining frame is due, so the last one stays shown.
    for (size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > t) break;
        if (sprite) sprite->setSpriteFrame(frames[i].spriteFrame.get());
        currentFrame_ = static_cast<int>(i);
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
