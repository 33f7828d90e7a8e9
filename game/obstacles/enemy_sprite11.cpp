// An obstacle whose circular body shrinks and grows between two radii.
#include "game/obstacles/enemy_sprite11.h"

#include "game/play/physics_conventions.h"

namespace pelmora {

EnemySprite11* EnemySprite11::create() {
    auto* enemy = new EnemySprite11();
    if (!enemy->init()) {
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

bool EnemySprite11::init() {
    if (!EnemySprite::init()) return false;
    setupType(Type11);
    timer_ = 0.0f;
    baseRadius_ = getBoundingBox().size.width * 0.5f;
    enemy11Status_ = Shrinking;
    scaleMin_ = scaleMax_ = 1.0f;
    scaleMinSpeed_ = scaleMaxSpeed_ = 0.0f;
    scaleMinDelay_ = scaleMaxDelay_ = 0.0f;
    return true;
}

void EnemySprite11::update(float dt) {
    EnemySprite::update(dt);

    b2Body* body = getB2Body();
    b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    if (!fixture || fixture->GetType() != b2Shape::e_circle) return;
    // Box2D keeps fixtures newest first; the disc is the only fixture this enemy has.
    auto* circle = static_cast<b2CircleShape*>(fixture->GetShape());
    float r = circle->m_radius;
    const float ptm = physics::kPointsPerMetre;

    switch (enemy11Status_) {
        case Shrinking:
            r -= dt * scaleMinSpeed_ / ptm;
            if (r <= scaleMin_ / ptm) {
                r = scaleMin_ / ptm;
                enemy11Status_ = WaitAtMin;
            }
            break;
        case WaitAtMin:
            timer_ += dt;
            if (timer_ >= scaleMinDelay_) {
                timer_ = 0.0f;
                enemy11Status_ = Growing;
            }
            break;
        case Growing:
            r += dt * scaleMaxSpeed_ / ptm;
            if (r >= scaleMax_ / ptm) {
                r = scaleMax_ / ptm;
                enemy11Status_ = WaitAtMax;
            }
            break;
        case WaitAtMax:
            timer_ += dt;
            if (timer_ >= scaleMaxDelay_) {
                timer_ = 0.0f;
                enemy11Status_ = Shrinking;
            }
            break;
        default: break;
    }

    if (baseRadius_ > 0.0f) setScale(r * ptm / baseRadius_);
    if (circle->m_radius != r) {
        circle->m_radius = r;
        // Box2D only refreshes a fixture's broad-phase box when its body moves; without this a
        // disc that grows in place would never meet what lies beyond its old extent.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
}

}  // namespace pelmora
