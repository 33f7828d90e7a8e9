// The course of one play: a node as large as the stage map holding the stick, the borders, the
// obstacles and the lines, a sensor-only Box2D world, the play's status and its elapsed time.
#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "game/app/game_types.h"
#include "game/play/check_point.h"
#include "game/play/goal_point.h"
#include "game/play/point_component_template.h"

namespace engine {
class Scale9Sprite;
}

namespace pelmora {

class EnemyGenerator;
class EnemySprite;
class GateSprite;
class GimmickSprite;
class MyContactListener;
class PlayerSprite;
class StampSprite;
class WorldBoundComponent;

enum class WorldStatus : int { Waiting = 0, Playing = 1, Failed = 2, GoalRun = 3, Cleared = 4 };

class GameWorld : public engine::Node {
public:
    // Child tags (each also the child's z-order).
    static constexpr int kTagPlayer = 9;
    static constexpr int kTagMissEffect = 14;
    static constexpr int kTagExplosion = 15;

    // A world of the given content size (the map's size in points), or nullptr.
    static GameWorld* create(const engine::Size& size);
    ~GameWorld() override;

    virtual bool init(const engine::Size& size);

    virtual WorldBoundComponent* getBoundComponent() const { return boundComponent_; }
    virtual float getGameTime() const { return gameTime_; }
    virtual PointComponentTemplate<int>* getCheckPointComp() const { return checkPointComponent_; }
    virtual WorldStatus getStatus() const { return status_; }
    virtual PlayerSprite* getPlayer() const { return player_; }
    // The course outline (closed), as the stage builder leaves it.
    virtual std::vector<engine::Vec2>& getVertex() { return vertex_; }
    virtual const std::map<ItemType, int>& getItemCost() const { return itemCost_; }
    virtual void setItemCost(const std::map<ItemType, int>& cost) { itemCost_ = cost; }
    // The goal record; nullptr until the stage builder sets it.
    virtual GoalPoint* getGoal() const { return goal_.get(); }
    virtual std::vector<GimmickSprite*>& getGimmicks() { return gimmicks_; }
    // Standing obstacles; the world neither culls nor steps them.
    virtual std::vector<EnemySprite*>& getMineEnemies() { return mineEnemies_; }
    // Obstacles culled to the window and stepped every frame.
    virtual std::vector<EnemySprite*>& getJustRotateEnemies() { return justRotateEnemies_; }
    virtual std::vector<EnemyGenerator*>& getEnemyGenerators() { return enemyGenerators_; }
    virtual std::vector<GateSprite*>& getGates() { return gates_; }
    // Enemies released by generators, each on its path.
    virtual std::vector<EnemySprite*>& getEnemy8() { return enemy8_; }
    virtual std::vector<StampSprite*>& getStamps() { return stamps_; }
    // Checkpoint records in course order; record k carries idx k + 1.
    virtual std::vector<std::unique_ptr<CheckPoint>>& getCheckPoint() { return checkPoints_; }
    virtual const std::vector<engine::Scale9Sprite*>& getBorderArray() const { return borderArray_; }
    virtual void setBorderArray(const std::vector<engine::Scale9Sprite*>& borders) { borderArray_ = borders; }
    virtual b2World* getB2World() const { return physicsWorld_.get(); }

    // Replaces the goal record (the world owns it).
    void setGoal(std::unique_ptr<GoalPoint> goal) { goal_ = std::move(goal); }
    MyContactListener* getContactListener() const { return contactListener_.get(); }
    // The ends of the stick's centre line in world points, as of the last update.
    const engine::Vec2& getStickEndA() const { return stickEndA_; }
    const engine::Vec2& getStickEndB() const { return stickEndB_; }
    // Simulated time not yet stepped (below one step after each frame).
    float getStepAccumulator() const { return stepAccumulator_; }
    // Physics steps run by the last update (at most five).
    int getLastStepCount() const { return lastStepCount_; }

    // Waiting -> Playing; until then the stick cannot move and no time counts.
    void start();
    // The per-frame step, while the status is Playing, GoalRun or Cleared.
    void update(float dt) override;
    // Moves the stick by `delta` world points and tests the next checkpoint and the goal; true
    // when the stick moved.
    bool processPlayerMove(const engine::Vec2& delta);
    // (Re)builds the stick's body from its current picture.
    void reConstructPlayerBody(PlayerSprite* player);
    // The score of the play: with the time bonus when `goal`, else the last checkpoint's share.
    int calculateFinalScore(bool goal) const;
    void activateItem(ItemType item);

    bool checkCollisionWithGoal() const;
    bool checkCollisionWithGimmick();
    // Segment A-B of width w against the circle (Q, r), all in world points, in single precision.
    static bool checkCollisionSegmentWithCircle(const engine::Vec2& a, const engine::Vec2& b, float w,
                                                const engine::Vec2& q, float r);

protected:
    GameWorld();

private:
    void stepPhysics(float dt);
    void cullBorders();
    void updateReleasedEnemies(float dt);
    void updateJustRotateEnemies(float dt);
    void resolveContacts();

    WorldBoundComponent* boundComponent_ = nullptr;
    float gameTime_ = 0.0f;
    PointComponentTemplate<int>* checkPointComponent_ = nullptr;
    WorldStatus status_ = WorldStatus::Waiting;
    PlayerSprite* player_ = nullptr;
    float goalTimer_ = 0.0f;
    engine::Vec2 stickEndA_;
    engine::Vec2 stickEndB_;
    float stepAccumulator_ = 0.0f;
    int lastStepCount_ = 0;
    std::vector<engine::Vec2> vertex_;
    std::map<ItemType, int> itemCost_;
    std::unique_ptr<GoalPoint> goal_;
    std::vector<GimmickSprite*> gimmicks_;
    std::vector<EnemySprite*> mineEnemies_;
    std::vector<EnemySprite*> justRotateEnemies_;
    std::vector<EnemyGenerator*> enemyGenerators_;
    std::vector<GateSprite*> gates_;
    std::vector<EnemySprite*> enemy8_;
    std::vector<StampSprite*> stamps_;
    std::vector<std::unique_ptr<CheckPoint>> checkPoints_;
    std::vector<engine::Scale9Sprite*> borderArray_;
    std::unique_ptr<b2World> physicsWorld_;
    std::unique_ptr<MyContactListener> contactListener_;
};

}  // namespace pelmora
