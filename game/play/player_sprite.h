// The stick the player steers: it spins without stop, carries hit points and the items of the
// play, and keeps its Box2D body exactly where the sprite is.
#pragma once

#include <box2d/box2d.h>

#include <map>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/nodes/sprite.h"
#include "game/app/game_types.h"

namespace pelmora {

class CountDownComponent;
class HPComponent;

class PlayerSprite : public engine::Sprite {
public:
    enum class Status : int { Active = 0, Immortal = 1, Crashed = 2 };

    // Action tags.
    static constexpr int kActionBarrierBlink = 1002;
    static constexpr int kActionImmortalFlash = 1005;
    // The invulnerability after an absorbed hit, in seconds.
    static constexpr float kImmortalTime = 0.8f;
    // The stick's pictures: the stick and its outline, long and short.
    static constexpr const char* kFrameStick = "main_player_barrier.png";
    static constexpr const char* kFrameOutline = "main_player_border.png";
    static constexpr const char* kFrameStickShort = "main_player_barrier_short.png";
    static constexpr const char* kFrameOutlineShort = "main_player_border_short.png";

    static PlayerSprite* create();

    bool init() override;
    // One frame: crash once the HP is gone, else step the components and turn.
    void update(float dt) override;
    // Both move the body with the sprite.
    void setPosition(const engine::Vec2& position) override;
    using engine::Sprite::setPosition;
    void setRotation(float degrees) override;

    virtual Status getStatus() const { return status_; }
    virtual void setStatus(Status status) { status_ = status; }
    // Degrees per second, clockwise.
    virtual float getRotateSpeed() const { return rotateSpeed_; }
    virtual void setRotateSpeed(float speed) { rotateSpeed_ = speed; }
    virtual b2Body* getB2Body() const { return body_; }
    virtual void setB2Body(b2Body* body) { body_ = body; }
    // The stick's bounding box in world points, refreshed by the world every frame.
    virtual const engine::Rect& getBox() const { return box_; }
    virtual void setBox(const engine::Rect& box) { box_ = box; }
    virtual float getRangeCheckSQ() const { return rangeCheckSQ_; }
    virtual HPComponent* getHpComp() const { return hpComponent_; }
    virtual const std::map<ItemType, CountDownComponent*>& getItemTimers() const { return itemTimers_; }
    virtual const engine::Vec2& getGoalStart() const { return goalStart_; }
    virtual void setGoalStart(const engine::Vec2& point) { goalStart_ = point; }
    virtual const engine::Vec2& getGoalPoint() const { return goalPoint_; }
    virtual void setGoalPoint(const engine::Vec2& point) { goalPoint_ = point; }
    virtual engine::Sprite* getPlayerBorder() const { return playerBorder_; }
    virtual void setPlayerBorder(engine::Sprite* border) { playerBorder_ = border; }

    // Whether the stick shows its short picture (the shorter-stick item).
    bool isShortStick() const { return shortStick_; }
    // 1.0, or 0.5 while the slower spin is in use.
    float getSpeedFactor() const { return speedFactor_; }

    // A border or an obstacle touched the stick.
    void hit();
    void useItem(ItemType item);
    void startImmortal();
    void stopImmortal();
    void startItemSlower();
    void stopItemSlower(bool flag);
    void startItemDefender();
    void stopItemDefender(bool flag);
    void startItemSmaller();
    void stopItemSmaller(bool flag);

protected:
    PlayerSprite() = default;

private:
    void syncBody();

    Status status_ = Status::Active;
    float rotateSpeed_ = 60.0f;
    b2Body* body_ = nullptr;
    engine::Rect box_;
    float rangeCheckSQ_ = 0.0f;
    HPComponent* hpComponent_ = nullptr;
    std::map<ItemType, CountDownComponent*> itemTimers_;
    engine::Vec2 goalStart_;
    engine::Vec2 goalPoint_;
    engine::Sprite* playerBorder_ = nullptr;
    float speedFactor_ = 1.0f;
    bool shortStick_ = false;
};

}  // namespace pelmora
