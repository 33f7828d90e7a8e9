// A machine that releases a travelling enemy at a fixed interval.
#include "game/obstacles/enemy_generator.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/physics_shape_cache.h"
#include "engine/base/log.h"
#include "game/obstacles/obstacle_body.h"
#include "game/play/count_down_component.h"
#include "game/play/game_world.h"
#include "game/play/physics_conventions.h"

namespace pelmora {

namespace {

// No release before an interval is set.
constexpr float kNeverSeconds = 2147483648.0f;

// The body definition whose fixtures a released enemy of this type carries; empty for the types
// that get a plain circle.
std::string bodyDefinitionForType(int type) {
    switch (type) {
        case EnemySprite::Gear:
        case EnemySprite::Room:
        case EnemySprite::Type6:
        case EnemySprite::Type7:
        case EnemySprite::Type10: {
            char name[32];
            std::snprintf(name, sizeof name, "main_enemy_%d", type);
            return name;
        }
        case EnemySprite::Bound: return "main_enemy_3_1";
        default: return {};
    }
}

}  // namespace

EnemyGenerator* EnemyGenerator::create() {
    auto* generator = new EnemyGenerator();
    if (!generator->init()) {
        delete generator;
        return nullptr;
    }
    generator->autorelease();
    return generator;
}

bool EnemyGenerator::init() {
    if (!EnemySprite::init()) return false;
    timer_ = CountDownComponent::create();
    if (!timer_) return false;
    timer_->setRemainingTime(kNeverSeconds);
    timer_->setName("timer");
    timer_->setEnabled(false);
    addComponent(timer_);
    return true;
}

void EnemyGenerator::setupType(int type) {
    if (type == getType()) return;
    setTypeValue(type);
    // The machine of a type-8 line looks like a stamp half; every other machine keeps its frame.
    if (type == Type8) setSpriteFrame("main_enemy_9_1.png");
}

void EnemyGenerator::setupInterval(float seconds) {
    interval_ = seconds;
    timer_->setRemainingTime(seconds);
    timer_->setEnabled(true);
}

void EnemyGenerator::update(float dt) {
    EnemySprite::update(dt);
    if (timer_->getRemainingTime() <= 0.0f) {
        createEnemy();
        timer_->setRemainingTime(interval_);
    }
}

EnemySprite* EnemyGenerator::createEnemy() {
    if (!world_) return nullptr;
    EnemySprite* enemy = EnemySprite::create();
    if (!enemy) return nullptr;

    const int type = getType();
    enemy->setupType(type);
    enemy->setupRotation(rotationSpeed_);
    enemy->setupFollowPath(path_, pathLoop_, pathSpeed_);

    enemy->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size frame = enemy->getContentSize();
    if (frame.width > 0.0f && frame.height > 0.0f) {
        enemy->setScale(std::min(enemySize_.width / frame.width, enemySize_.height / frame.height));
    }

    world_->addChild(enemy, kTagReleasedEnemy, kTagReleasedEnemy);
    world_->getEnemy8().push_back(enemy);

    b2Body* body = ObstacleBody::createStatic(world_->getB2World(), startPos_, enemy);
    enemy->setB2Body(body);

    const std::string definition = bodyDefinitionForType(type);
    if (!definition.empty()) {
        // The definition decides whether these are sensors; the filter is always the obstacle's.
        if (!engine::PhysicsShapeCache::getInstance()->addFixturesToBody(body, definition, enemy->getScale())) {
            ENGINE_LOG_WARN("EnemyGenerator: no body definition \"%s\"", definition.c_str());
        }
        ObstacleBody::applyObstacleFilter(body, false);
    } else {
        // Types 1, 8 and 11 (a released type 11 keeps its size), and anything else a map may name.
        ObstacleBody::addCircle(body, enemy->getBoundingBox().size.width * 0.5f / physics::kPointsPerMetre);
    }

    enemy->setPosition(startPos_);
    return enemy;
}

}  // namespace pelmora
