// A gate: a fixed base with a bar (the stick) that grows out of it and shrinks back, pausing at
// its longest and shortest. The stick's fixture is resized to the drawn stick on every moving step.
#pragma once

#include <box2d/box2d.h>

#include "engine/math/rect.h"
#include "game/obstacles/enemy_sprite.h"

namespace engine {
class Scale9Sprite;
}

namespace pelmora {

class GateSprite : public EnemySprite {
public:
    enum GateStatus : int { StickGrowing = 0, StickShrinking = 1, StickWaitAtMax = 2, StickWaitAtMin = 3 };

    static constexpr int kTagStick = 1;

    static GateSprite* create();

    bool init() override;
    void update(float dt) override;

    // Makes the stick fixture a box of `rect`'s size (gate units) centred on the body. An existing
    // stick fixture is resized in place, so its contacts carry on; a gate without one gets one.
    void rebuildStickBody(const engine::Rect& rect);

    virtual b2Fixture* getB2FixtureStick() const { return fixtureStick_; }
    virtual void setB2FixtureStick(b2Fixture* fixture) { fixtureStick_ = fixture; }
    virtual engine::Scale9Sprite* getStick() const { return stick_; }
    virtual float getStopIntervalAtMax() const { return stopIntervalAtMax_; }
    virtual void setStopIntervalAtMax(float seconds) { stopIntervalAtMax_ = seconds; }
    virtual float getStopIntervalAtMin() const { return stopIntervalAtMin_; }
    virtual void setStopIntervalAtMin(float seconds) { stopIntervalAtMin_ = seconds; }
    virtual float getShrinkSpeed() const { return shrinkSpeed_; }
    virtual void setShrinkSpeed(float speed) { shrinkSpeed_ = speed; }
    virtual float getGrowSpeed() const { return growSpeed_; }
    virtual void setGrowSpeed(float speed) { growSpeed_ = speed; }
    virtual float getMaxStickHeight() const { return maxStickHeight_; }
    virtual void setMaxStickHeight(float height) { maxStickHeight_ = height; }
    virtual float getMinStickHeight() const { return minStickHeight_; }
    virtual void setMinStickHeight(float height) { minStickHeight_ = height; }
    virtual int getGateStatus() const { return gateStatus_; }

protected:
    GateSprite() = default;

private:
    void resizeStick(float height);

    b2Fixture* fixtureStick_ = nullptr;
    engine::Scale9Sprite* stick_ = nullptr;
    float stopIntervalAtMax_ = 0.0f;
    float stopIntervalAtMin_ = 0.0f;
    float shrinkSpeed_ = 0.0f;
    float growSpeed_ = 0.0f;
    float maxStickHeight_ = 0.0f;
    float minStickHeight_ = 0.0f;
    int gateStatus_ = StickGrowing;
    float timer_ = 0.0f;
};

}  // namespace pelmora
