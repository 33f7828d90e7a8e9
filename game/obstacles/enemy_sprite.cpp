// Every obstacle of the course: a sprite whose sensor body follows it.
#include "game/obstacles/enemy_sprite.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/actions.h"
#include "game/obstacles/follow_path_component.h"
#include "game/play/physics_conventions.h"

namespace pelmora {

namespace {
// Keeps an obstacle's Box2D body on its sprite: the setters for position, rotation and Y skew
// change the sprite first, then copy its place and angle to the body. Motion has two independent
// sources, a repeating turn action found by its tag and a path component found by its name. The
// path advances through update, and only while the obstacle is alive.
constexpr const char* kFollowPathName = "follow_path";
}

EnemySprite* EnemySprite::create() {
    auto* enemy = new EnemySprite();
    if (!enemy->init()) {
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

std::string EnemySprite::frameNameForType(int type) {
    if (type == Bound) return "main_enemy_3_1.png";
    if (type == Type8) return "main_enemy_8_1.png";
    char name[32];
    std::snprintf(name, sizeof name, "main_enemy_%d.png", type);
    return name;
}

bool EnemySprite::init() {
    if (!initWithSpriteFrameName("main_enemy_1.png")) return false;
    // This matches the frame just loaded, so setupType(Mine) can return early with the right
    // picture showing.
    type_ = Mine;
    status_ = Alive;
    return true;
}

void EnemySprite::update(float dt) {
    if (status_ == Alive) updateComponents(dt);
}

void EnemySprite::moveBodyToSprite() {
    // setB2Body only stores its pointer, so a body given to a sprite already in place is not moved
    // until one of the setters runs.
    if (!body_) return;
    const engine::Vec2& p = getPosition();
    // Box2D forbids SetTransform while its world is stepping, so these setters must not be called
    // from contact callbacks once a body is set.
    body_->SetTransform(b2Vec2(p.x / physics::kPointsPerMetre, p.y / physics::kPointsPerMetre),
                        physics::bodyAngle(getRotation()));
}

void EnemySprite::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    moveBodyToSprite();
}

void EnemySprite::setRotation(float degrees) {
    engine::Sprite::setRotation(degrees);
    if (body_ && body_->IsEnabled()) moveBodyToSprite();
}

void EnemySprite::setRotationSkewX(float degrees) { engine::Sprite::setRotationSkewX(degrees); }

void EnemySprite::setRotationSkewY(float degrees) {
    // The rotate action sets X then Y each step, so the body turns once per step, here.
    engine::Sprite::setRotationSkewY(degrees);
    moveBodyToSprite();
}

void EnemySprite::setupType(int type) {
    if (type == type_) return;
    type_ = type;
    setSpriteFrame(frameNameForType(type));
}

void EnemySprite::setupRotation(float degreesPerSecond) {
    if (degreesPerSecond == 0.0f) {
        stopActionByTag(kActionRotation);
        return;
    }
    // Each repeat lasts one second, so the angle is also the rate: 90 makes a quarter turn a
    // second.
    auto* turn = engine::RepeatForever::create(engine::RotateBy::create(1.0f, degreesPerSecond));
    turn->setTag(kActionRotation);
    runAction(turn);
}

bool EnemySprite::isRotationEnabled() const { return getActionByTag(kActionRotation) != nullptr; }

void EnemySprite::setupFollowPath(const std::vector<engine::Vec2>& points, bool loop, float speed) {
    // Removing first lets a new path replace the old one, and makes an empty path or zero speed a
    // way to stop following.
    removeComponent(kFollowPathName);
    if (points.empty() || speed == 0.0f) return;
    auto* path = FollowPathComponent::create();
    if (!path) return;
    path->setupPath(points);
    path->setLoop(loop);
    path->setSpeed(speed);
    // Three frames' travel at 60 frames a second, so an overshooting enemy still comes in range.
    const float range = std::max(1.0f, speed * 3.0f / 60.0f);
    // The range is passed squared: speed 200 gives 200 * 3 / 60 = 10 points, so 100 here, while
    // speed 10 gives 0.5, which is raised to 1.
    path->setChangePathRangeSQ(range * range);
    path->setName(kFollowPathName);
    addComponent(path);
}

bool EnemySprite::isFollowPathEnabled() const {
    const engine::Component* path = getComponent(kFollowPathName);
    return path && path->isEnabled();
}

void EnemySprite::dead() {
    if (status_ == Dead) return;
    status_ = Dead;
    // This ends the turn; the path component stays attached and halts because update checks the
    // status.
    stopAllActions();
}

}  // namespace pelmora
