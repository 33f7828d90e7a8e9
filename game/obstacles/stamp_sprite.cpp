// A press of two halves that close and open in rhythm.
#include "game/obstacles/stamp_sprite.h"

#include "engine/core/director.h"
#include "game/obstacles/obstacle_body.h"
#include "game/play/game_world.h"
#include "game/play/physics_conventions.h"

namespace pelmora {

namespace {
// Runs a four-state cycle in which two sprites, children of a node that draws nothing, move in
// mirror image along its local y axis, each with a static body following it. The move distance
// must be set and the stamp placed before setupBody is called. From then on update advances the
// state, moves the halves and hands both to syncHalf, which copies their places into the physics
// world and switches them off outside the window.
constexpr const char* kHalfFrame = "main_enemy_9_1.png";
}

StampSprite* StampSprite::create() {
    auto* stamp = new StampSprite();
    if (!stamp->init()) {
        delete stamp;
        return nullptr;
    }
    stamp->autorelease();
    return stamp;
}

bool StampSprite::init() {
    if (!EnemySprite::init()) return false;
    setTypeValue(Stamp);
    stampStatus_ = StampOpen;
    timer_ = 0.0f;
    world_ = nullptr;

    spriteA_ = engine::Sprite::createWithSpriteFrameName(kHalfFrame);
    spriteB_ = engine::Sprite::createWithSpriteFrameName(kHalfFrame);
    if (!spriteA_ || !spriteB_) return false;
    // The halves touch at the centre to begin with.
    spriteA_->setPosition(engine::Vec2{0.0f, spriteA_->getBoundingBox().size.height * 0.5f});
    addChild(spriteA_);
    spriteB_->setPosition(engine::Vec2{0.0f, -spriteB_->getBoundingBox().size.height * 0.5f});
    addChild(spriteB_);
    // The stamp itself draws nothing and has no size.
    setTextureRect(engine::Rect::ZERO);
    return true;
}

void StampSprite::placeOpen() {
    spriteA_->setPosition(engine::Vec2{0.0f, moveDistance_});
    spriteB_->setPosition(engine::Vec2{0.0f, -moveDistance_});
}

void StampSprite::setupBody(GameWorld* world) {
    world_ = world;
    placeOpen();
    // Without a world the halves are still opened, but no bodies are made and syncHalf then only
    // shows or hides the sprites.
    if (!world) return;
    const engine::Size s = spriteA_->getBoundingBox().size;
    const float halfWidth = s.width * 0.5f / physics::kPointsPerMetre;
    const float halfHeight = s.height * 0.5f / physics::kPointsPerMetre;
    // The halves' bodies start where the halves are on the course (the stamp is placed before
    // this is called), not at their offsets from the stamp: the first physics step of the play
    // runs before the stamp's own step moves them, and must not find them near the course origin.
    const engine::AffineTransform toWorld = getNodeToParentTransform();
    bodyA_ = ObstacleBody::createStatic(world->getB2World(), toWorld.apply(spriteA_->getPosition()), spriteA_);
    ObstacleBody::addBox(bodyA_, halfWidth, halfHeight);
    bodyB_ = ObstacleBody::createStatic(world->getB2World(), toWorld.apply(spriteB_->getPosition()), spriteB_);
    ObstacleBody::addBox(bodyB_, halfWidth, halfHeight);
    // createStatic starts a body at angle 0, so the stamp's rotation is applied afterwards, with
    // the positions kept.
    const float angle = physics::bodyAngle(getRotation());
    bodyA_->SetTransform(bodyA_->GetPosition(), angle);
    bodyB_->SetTransform(bodyB_->GetPosition(), angle);
}

void StampSprite::update(float dt) {
    EnemySprite::update(dt);

    const float halfA = spriteA_->getBoundingBox().size.height * 0.5f;
    const float halfB = spriteB_->getBoundingBox().size.height * 0.5f;
    switch (stampStatus_) {
        case StampOpen:
            placeOpen();
            timer_ += dt;
            // The timer restarts from zero and drops any excess: an interval of 1 s met by steps
            // of 0.4 s ends on the third, at 1.2 s.
            if (timer_ >= stopIntervalA_) {
                timer_ = 0.0f;
                stampStatus_ = StampPressing;
                // From an open place of (0, 100) this gives (0, -1), and (0, 1) for the other
                // half. StampReleasing uses the same vectors, reversed.
                directionA_ = (-spriteA_->getPosition()).getNormalized();
                directionB_ = (-spriteB_->getPosition()).getNormalized();
            }
            break;
        case StampPressing:
            spriteA_->setPosition(spriteA_->getPosition() + directionA_ * stampSpeed_ * dt);
            spriteB_->setPosition(spriteB_->getPosition() + directionB_ * stampSpeed_ * dt);
            // The halves meet when each centre lies half a height from the middle. With a half
            // height of 30, a centre that moves from 32 to 27 is put back at 30. Either half
            // arriving ends the press for both, which keeps them mirrored.
            if (spriteA_->getPositionY() <= halfA || spriteB_->getPositionY() >= -halfB) {
                stampStatus_ = StampClosed;
                spriteA_->setPosition(engine::Vec2{0.0f, halfA});
                spriteB_->setPosition(engine::Vec2{0.0f, -halfB});
            }
            break;
        case StampClosed:
            timer_ += dt;
            if (timer_ >= stopIntervalB_) {
                timer_ = 0.0f;
                stampStatus_ = StampReleasing;
                directionA_ = -directionA_;
                directionB_ = -directionB_;
            }
            break;
        case StampReleasing:
            spriteA_->setPosition(spriteA_->getPosition() + directionA_ * releaseSpeed_ * dt);
            spriteB_->setPosition(spriteB_->getPosition() + directionB_ * releaseSpeed_ * dt);
            if (spriteA_->getPositionY() >= moveDistance_ || spriteB_->getPositionY() <= -moveDistance_) {
                stampStatus_ = StampOpen;
                placeOpen();
            }
            break;
        default: break;
    }

    // Done last, so the bodies take the positions set in this same step, whichever state ran.
    syncHalf(spriteA_, bodyA_);
    syncHalf(spriteB_, bodyB_);
}

void StampSprite::syncHalf(engine::Sprite* half, b2Body* body) {
    // The stamp's parent is the world node, so the stamp's own transform carries a half into
    // world points.
    const engine::Vec2 p = getNodeToParentTransform().apply(half->getPosition());
    // The parent's position turns world points into window points for the visibility test only;
    // the body is placed from p, without the scroll.
    const engine::Vec2 scroll = getParent() ? getParent()->getPosition() : engine::Vec2{};
    const engine::Size content = half->getContentSize();
    const engine::Size box = half->getBoundingBox().size;
    const float left = p.x - content.width * 0.5f + scroll.x;
    const float bottom = p.y - content.height * 0.5f + scroll.y;
    const float right = left + box.width;
    const float top = bottom + box.height;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto within = [](float value, float limit) { return value >= 0.0f && value <= limit; };
    // One vertical and one horizontal edge inside are enough: in a window 640 wide, a half
    // reaching from -20 to 80 passes by its right edge.
    const bool onScreen = (within(right, window.width) || within(left, window.width)) &&
                          (within(top, window.height) || within(bottom, window.height));

    half->setVisible(onScreen);
    if (!body) return;
    // A disabled body takes part in no contacts. Its transform is left as it was while off screen
    // and renewed in the same call that enables it again.
    body->SetEnabled(onScreen);
    if (onScreen) {
        body->SetTransform(b2Vec2(p.x / physics::kPointsPerMetre, p.y / physics::kPointsPerMetre),
                           physics::bodyAngle(getRotation()));
    }
}

}  // namespace pelmora
