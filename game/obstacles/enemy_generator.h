// A machine on the course that releases a new travelling enemy every `interval` seconds; each one
// appears at the start position, follows the generator's path and, if the path does not loop,
// is taken off the course by the world at its end.
#pragma once

#include <vector>

#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "game/obstacles/enemy_sprite.h"

namespace pelmora {

class CountDownComponent;
class GameWorld;

class EnemyGenerator : public EnemySprite {
public:
    // Released enemies are added to the world with this tag and z-order.
    static constexpr int kTagReleasedEnemy = 10;

    static EnemyGenerator* create();

    bool init() override;
    void update(float dt) override;
    void setupType(int type) override;

    // Seconds between releases; the first release comes one interval from now.
    void setupInterval(float seconds);
    // Releases one enemy into the world (nullptr when there is no world or no picture).
    EnemySprite* createEnemy();

    virtual const std::vector<engine::Vec2>& getPath() const { return path_; }
    virtual void setPath(const std::vector<engine::Vec2>& path) { path_ = path; }
    virtual float getPathSpeed() const { return pathSpeed_; }
    virtual void setPathSpeed(float speed) { pathSpeed_ = speed; }
    virtual bool getPathLoop() const { return pathLoop_; }
    virtual void setPathLoop(bool loop) { pathLoop_ = loop; }
    virtual float getRotationSpeed() const { return rotationSpeed_; }
    virtual void setRotationSpeed(float speed) { rotationSpeed_ = speed; }
    virtual float getInterval() const { return interval_; }
    virtual GameWorld* getWorld() const { return world_; }
    virtual void setWorld(GameWorld* world) { world_ = world; }
    virtual const engine::Vec2& getStartPos() const { return startPos_; }
    virtual void setStartPos(const engine::Vec2& position) { startPos_ = position; }
    virtual const engine::Size& getEnemySize() const { return enemySize_; }
    virtual void setEnemySize(const engine::Size& size) { enemySize_ = size; }

    CountDownComponent* getTimer() const { return timer_; }

protected:
    EnemyGenerator() = default;

private:
    CountDownComponent* timer_ = nullptr;
    std::vector<engine::Vec2> path_;
    float pathSpeed_ = 0.0f;
    bool pathLoop_ = false;
    float rotationSpeed_ = 0.0f;
    float interval_ = 0.0f;
    GameWorld* world_ = nullptr;
    engine::Vec2 startPos_;
    engine::Size enemySize_;
};

}  // namespace pelmora
