// Every obstacle of the course: a sprite with a type, a status and a sensor body that follows the
// sprite wherever it is put or turned. Plain enemies stand, turn at a constant rate or travel a path.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/math/vec2.h"
#include "engine/nodes/sprite.h"

namespace pelmora {

class EnemySprite : public engine::Sprite {
public:
    enum Type : int {
        Mine = 1,
        Gear = 2,
        Bound = 3,
        Gate = 4,
        Room = 5,
        Type6 = 6,
        Type7 = 7,
        Type8 = 8,
        Stamp = 9,
        Type10 = 10,
        Type11 = 11,
    };
    enum Status : int { Alive = 0, Dead = 1 };

    // Tag of the constant-turn action.
    static constexpr int kActionRotation = 1023;

    static EnemySprite* create();

    // The frame a type shows: "main_enemy_%d.png", with types 3 and 8 on their "_1" frames.
    static std::string frameNameForType(int type);

    bool init() override;
    // Steps the components (the path) while alive; a dead enemy does nothing.
    void update(float dt) override;
    void setPosition(const engine::Vec2& position) override;
    using engine::Sprite::setPosition;
    void setRotation(float degrees) override;
    void setRotationSkewX(float degrees) override;
    void setRotationSkewY(float degrees) override;

    virtual int getType() const { return type_; }
    virtual int getStatus() const { return status_; }
    // The body is owned by the physics world; its user data points back at this sprite.
    virtual b2Body* getB2Body() const { return body_; }
    virtual void setB2Body(b2Body* body) { body_ = body; }
    virtual void setupType(int type);
    // Degrees per second, clockwise; 0 stops the turn.
    virtual void setupRotation(float degreesPerSecond);
    virtual bool isRotationEnabled() const;
    virtual void setupFollowPath(const std::vector<engine::Vec2>& points, bool loop, float speed);
    virtual bool isFollowPathEnabled() const;
    // Stops the enemy for good (a second call does nothing).
    virtual void dead();

protected:
    EnemySprite() = default;
    // Puts the body on the sprite's position and rotation.
    void moveBodyToSprite();
    void setTypeValue(int type) { type_ = type; }

private:
    int type_ = Mine;
    int status_ = Alive;
    b2Body* body_ = nullptr;
};

}  // namespace pelmora
