// A press: two identical halves that wait apart, slam together at the stamp's centre, wait closed
// and draw apart again. Each half has a body of its own, switched off while the half is off screen.
#pragma once

#include <box2d/box2d.h>

#include "engine/math/vec2.h"
#include "game/obstacles/enemy_sprite.h"

namespace pelmora {

class GameWorld;

class StampSprite : public EnemySprite {
public:
    enum StampStatus : int { StampOpen = 0, StampPressing = 1, StampClosed = 2, StampReleasing = 3 };

    static StampSprite* create();

    bool init() override;
    void update(float dt) override;
    // Opens the stamp and gives each half its body in the world's physics; once, after the
    // move distance is set.
    void setupBody(GameWorld* world);

    virtual engine::Sprite* getSpriteA() const { return spriteA_; }
    virtual void setSpriteA(engine::Sprite* sprite) { spriteA_ = sprite; }
    virtual engine::Sprite* getSpriteB() const { return spriteB_; }
    virtual void setSpriteB(engine::Sprite* sprite) { spriteB_ = sprite; }
    virtual b2Body* getB2BodyA() const { return bodyA_; }
    virtual void setB2BodyA(b2Body* body) { bodyA_ = body; }
    virtual b2Body* getB2BodyB() const { return bodyB_; }
    virtual void setB2BodyB(b2Body* body) { bodyB_ = body; }
    // Distance of each half's centre from the stamp's centre when open, in points.
    virtual float getMoveDistance() const { return moveDistance_; }
    virtual void setMoveDistance(float distance) { moveDistance_ = distance; }
    // Seconds open and seconds closed.
    virtual float getStopIntervalA() const { return stopIntervalA_; }
    virtual void setStopIntervalA(float seconds) { stopIntervalA_ = seconds; }
    virtual float getStopIntervalB() const { return stopIntervalB_; }
    virtual void setStopIntervalB(float seconds) { stopIntervalB_ = seconds; }
    // Points per second of each half while closing and while opening.
    virtual float getStampSpeed() const { return stampSpeed_; }
    virtual void setStampSpeed(float speed) { stampSpeed_ = speed; }
    virtual float getReleaseSpeed() const { return releaseSpeed_; }
    virtual void setReleaseSpeed(float speed) { releaseSpeed_ = speed; }
    virtual int getStampStatus() const { return stampStatus_; }

protected:
    StampSprite() = default;

private:
    void placeOpen();
    void syncHalf(engine::Sprite* half, b2Body* body);

    engine::Sprite* spriteA_ = nullptr;
    engine::Sprite* spriteB_ = nullptr;
    b2Body* bodyA_ = nullptr;
    b2Body* bodyB_ = nullptr;
    float moveDistance_ = 0.0f;
    float stopIntervalA_ = 0.0f;
    float stopIntervalB_ = 0.0f;
    float stampSpeed_ = 0.0f;
    float releaseSpeed_ = 0.0f;
    int stampStatus_ = StampOpen;
    float timer_ = 0.0f;
    engine::Vec2 directionA_;
    engine::Vec2 directionB_;
    GameWorld* world_ = nullptr;
};

}  // namespace pelmora
