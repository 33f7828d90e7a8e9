// Animation: the frames of a frame-by-frame animation, each shown for a number of delay units.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/nodes/sprite_frame.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.0f;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Frames shown `delay` seconds each, `loops` times (at least once). Null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame from a whole image file; false when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    // Seconds per delay unit.
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay < 0 ? 0 : delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const;
    // One loop in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    // When false (the default) the sprite keeps the last frame shown once the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
