// Animations.
#include "engine/nodes/animation.h"

#include "engine/assets/texture_cache.h"

namespace engine {

// Builds and copies a list of weighted frames with its timing; the weights are relative units that
// getDuration converts to seconds.
Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    // The setters raise a negative delay to 0 and a loop count of 0 to 1.
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Each frame weighs one unit, so four frames at 0.25 seconds per unit make a one-second loop.
    if (frame) frames_.push_back({frame, 1.0f});
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(filename));
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const AnimationFrame& f : frames_) units += f.delayUnits;
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list but shares the SpriteFrame objects, so adding frames to one animation leaves
    // the other unchanged.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
