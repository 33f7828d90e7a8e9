// A gate whose bar grows and shrinks in rhythm.
#include "game/obstacles/gate_sprite.h"

#include "engine/nodes/scale9_sprite.h"
#include "game/play/physics_conventions.h"

namespace pelmora {

GateSprite* GateSprite::create() {
    auto* gate = new GateSprite();
    if (!gate->init()) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

bool GateSprite::init() {
    if (!EnemySprite::init()) return false;
    setTypeValue(Gate);
    setSpriteFrame("main_enemy_4_1.png");

    stick_ = engine::Scale9Sprite::createWithSpriteFrameName("main_enemy_4_2.png", engine::Rect(4.0f, 4.0f, 2.0f, 42.0f));
    if (!stick_) return false;
    addChild(stick_, kTagStick, kTagStick);
    // Drawn behind the base.
    stick_->setLocalZOrder(-1);
    stick_->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = getContentSize();
    stick_->setPosition(engine::Vec2{size.width * 0.5f, size.height * 0.5f});

    gateStatus_ = StickGrowing;
    timer_ = 0.0f;
    return true;
}

void GateSprite::resizeStick(float height) {
    stick_->setContentSize(engine::Size{stick_->getContentSize().width, height});
    rebuildStickBody(stick_->getBoundingBox());
}

void GateSprite::update(float dt) {
    EnemySprite::update(dt);

    switch (gateStatus_) {
        case StickGrowing: {
            float h = stick_->getContentSize().height + dt * growSpeed_;
            if (h > maxStickHeight_) {
                h = maxStickHeight_;
                gateStatus_ = StickWaitAtMax;
                timer_ = 0.0f;
            }
            resizeStick(h);
            break;
        }
        case StickShrinking: {
            float h = stick_->getContentSize().height - dt * shrinkSpeed_;
            if (h < minStickHeight_) {
                h = minStickHeight_;
                gateStatus_ = StickWaitAtMin;
                timer_ = 0.0f;
            }
            resizeStick(h);
            break;
        }
        case StickWaitAtMax:
            timer_ += dt;
            if (timer_ > stopIntervalAtMax_) gateStatus_ = StickShrinking;
            break;
        case StickWaitAtMin:
            timer_ += dt;
            if (timer_ > stopIntervalAtMin_) gateStatus_ = StickGrowing;
            break;
        default: break;
    }
}

void GateSprite::rebuildStickBody(const engine::Rect& rect) {
    b2Body* body = getB2Body();
    if (!body) return;

    const float halfWidth = rect.size.width * 0.5f / physics::kPointsPerMetre;
    const float halfHeight = rect.size.height * 0.5f / physics::kPointsPerMetre;
    if (fixtureStick_ && fixtureStick_->GetType() == b2Shape::e_polygon) {
        // The bar keeps its fixture and only its box changes. A fixture destroyed and made anew
        // every step would end its contact before the world resolves it, and the new one would
        // begin only after the next step's resolution: a moving bar could never hurt the stick.
        static_cast<b2PolygonShape*>(fixtureStick_->GetShape())->SetAsBox(halfWidth, halfHeight);
        // Box2D refreshes a fixture's broad-phase box only when its body moves, so the body is
        // set where it stands; the next step then meets whatever the new box overlaps.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        return;
    }

    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = 0.2f;
    def.density = 0.0f;
    def.restitution = 0.0f;
    if (fixtureStick_) {
        def.filter = fixtureStick_->GetFilterData();
        def.isSensor = fixtureStick_->IsSensor();
        body->DestroyFixture(fixtureStick_);
    } else {
        def.filter = physics::obstacleFilter();
        def.isSensor = true;
    }
    fixtureStick_ = body->CreateFixture(&def);
}

}  // namespace pelmora
