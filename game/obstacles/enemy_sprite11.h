// An obstacle whose circular body shrinks and grows between two radii, pausing at each; the
// sprite is scaled every step so that the drawn disc matches the body.
#pragma once

#include "game/obstacles/enemy_sprite.h"

namespace pelmora {

class EnemySprite11 : public EnemySprite {
public:
    enum Enemy11Status : int { WaitAtMin = 0, Shrinking = 1, WaitAtMax = 2, Growing = 3 };

    static EnemySprite11* create();

    bool init() override;
    void update(float dt) override;

    virtual int getEnemy11Status() const { return enemy11Status_; }
    virtual void setEnemy11Status(int status) { enemy11Status_ = status; }
    // Despite the names, the smallest and largest radius in points.
    virtual float getScaleMin() const { return scaleMin_; }
    virtual void setScaleMin(float radius) { scaleMin_ = radius; }
    virtual float getScaleMax() const { return scaleMax_; }
    virtual void setScaleMax(float radius) { scaleMax_ = radius; }
    // Points per second of shrinking and of growing.
    virtual float getScaleMinSpeed() const { return scaleMinSpeed_; }
    virtual void setScaleMinSpeed(float speed) { scaleMinSpeed_ = speed; }
    virtual float getScaleMaxSpeed() const { return scaleMaxSpeed_; }
    virtual void setScaleMaxSpeed(float speed) { scaleMaxSpeed_ = speed; }
    // Seconds of pause at the smallest and the largest radius.
    virtual float getScaleMinDelay() const { return scaleMinDelay_; }
    virtual void setScaleMinDelay(float delay) { scaleMinDelay_ = delay; }
    virtual float getScaleMaxDelay() const { return scaleMaxDelay_; }
    virtual void setScaleMaxDelay(float delay) { scaleMaxDelay_ = delay; }

    // The radius in points that scale 1 stands for.
    float getBaseRadius() const { return baseRadius_; }

protected:
    EnemySprite11() = default;

private:
    float timer_ = 0.0f;
    float baseRadius_ = 0.0f;
    int enemy11Status_ = Shrinking;
    float scaleMin_ = 1.0f;
    float scaleMax_ = 1.0f;
    float scaleMinSpeed_ = 0.0f;
    float scaleMaxSpeed_ = 0.0f;
    float scaleMinDelay_ = 0.0f;
    float scaleMaxDelay_ = 0.0f;
};

}  // namespace pelmora
