// The stick the player steers.
#include "game/play/player_sprite.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "game/app/sound_manager.h"
#include "game/play/count_down_component.h"
#include "game/play/game_world.h"
#include "game/play/hp_component.h"
#include "game/play/item_use_delegate.h"
#include "game/play/physics_conventions.h"

namespace pelmora {

namespace {

// Keeps the stick's sprite, its physics body and its hit points in step through a play. The HP
// value carries the barrier as well: one full maximum is the stick itself, and each further
// maximum is one hit that a barrier absorbs. hit() only lowers the HP and may start the
// invulnerability; the crash itself happens in update(), which reads the HP before anything else.
// Position and rotation both end in syncBody(), so the body follows the sprite and not the other
// way round.
constexpr const char* kImmortalName = "immortal";

}  // namespace

// A failed init() deletes the half-built stick and gives null. On success the pool holds the only
// claim, so the caller has to add the stick to a parent or retain it.
PlayerSprite* PlayerSprite::create() {
    auto* player = new PlayerSprite();
    if (!player->init()) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

bool PlayerSprite::init() {
    if (!initWithSpriteFrameName(kFrameStick)) return false;

    rotateSpeed_ = 60.0f;
    const engine::Size size = getContentSize();
    // Half the longer side plus a margin of 10 points, kept squared so that it can be compared
    // with a squared distance without a root. A picture 100 points long gives 60, stored as 3600.
    const float range = std::max(size.width, size.height) * 0.5f + 10.0f;
    rangeCheckSQ_ = range * range;
    status_ = Status::Active;
    speedFactor_ = 1.0f;
    goalStart_ = goalPoint_ = engine::Vec2{};

    hpComponent_ = HPComponent::create();
    if (!hpComponent_) return false;
    hpComponent_->setMaxHP(100);
    hpComponent_->setCurrentHP(100);
    hpComponent_->setName("hp");
    addComponent(hpComponent_);

    // The outline is decoration; a stick without it still plays.
    playerBorder_ = engine::Sprite::createWithSpriteFrameName(kFrameOutline);
    if (playerBorder_) {
        playerBorder_->setPosition(engine::Vec2{size.width * 0.5f, size.height * 0.5f});
        addChild(playerBorder_);
    }
    // The barrier blinks the stick's own opacity; the outline stays solid.
    setCascadeOpacityEnabled(false);
    return true;
}

void PlayerSprite::update(float dt) {
    if (hpComponent_->getCurrentHP() <= 0) {
        if (status_ != Status::Crashed) {
            // The old actions must stop before the game-over sequence starts, or this call would
            // cancel that too. The status test lets this block run only on the first frame of the
            // crash.
            stopAllActions();
            SoundManager::getInstance()->playSound("SE_ShotM.mp3");
            runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([] {
                                                    SoundManager::getInstance()->stopBackgroundMusic();
                                                    SoundManager::getInstance()->playSound("SE_GameOver.mp3");
                                                })}));
        }
        status_ = Status::Crashed;
        setColor(engine::Color3B{166, 166, 166});
        setOpacity(255);
        setVisible(false);
        return;
    }

    // The count-down is stepped before its remaining time is read below, so the invulnerability
    // ends in the same frame in which its time runs out.
    updateComponents(dt);
    // At 60 degrees per second a frame of 1/60 s turns the stick by 1 degree, or by half a degree
    // with the slower item. The call goes through the override, so the body turns too.
    setRotation(getRotation() + dt * rotateSpeed_ * speedFactor_);
    if (auto* immortal = static_cast<CountDownComponent*>(getComponent(kImmortalName))) {
        if (immortal->getRemainingTime() <= 0.0f) stopImmortal();
    }
}

void PlayerSprite::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    syncBody();
}

void PlayerSprite::setRotation(float degrees) {
    engine::Sprite::setRotation(degrees);
    syncBody();
}

// Does nothing until a body has been set, so the sprite can be placed first. A position of 320
// points becomes 10 metres, and 90 degrees clockwise becomes about -1.57 radians.
void PlayerSprite::syncBody() {
    if (!body_) return;
    const engine::Vec2& p = getPosition();
    body_->SetTransform(b2Vec2(p.x / physics::kPointsPerMetre, p.y / physics::kPointsPerMetre),
                        physics::bodyAngle(getRotation()));
}

// Costs one full maximum of HP, or nothing while invulnerable. At 100 of 100 the HP drops to 0 and
// the next update() crashes the stick. At 200 the barrier takes the hit: 100 remain, the
// invulnerability starts and the barrier ends.
void PlayerSprite::hit() {
    if (status_ == Status::Immortal) return;
    const int current = hpComponent_->getCurrentHP();
    const int max = hpComponent_->getMaxHP();
    hpComponent_->setCurrentHP(current - max);
    // A stick that is down stays down: a barrier still standing must not turn a crash (the centre
    // over a border, resolved earlier in the same frame) into invulnerability.
    if (status_ == Status::Crashed) return;
    if (current > max) {
        // The barrier took it.
        startImmortal();
        // Stacked barriers go one at a time: from 300 a hit leaves 200, still above the maximum,
        // so the blinking goes on.
        if (hpComponent_->getCurrentHP() <= max) stopItemDefender(false);
    }
}

void PlayerSprite::useItem(ItemType item) {
    switch (item) {
        case ItemType::Slow: startItemSlower(); break;
        case ItemType::Defender: startItemDefender(); break;
        case ItemType::Small: startItemSmaller(); break;
        default: break;
    }
}

void PlayerSprite::startImmortal() {
    status_ = Status::Immortal;
    // A new count-down replaces one still running, so the invulnerability always lasts in full.
    removeComponent(kImmortalName);
    if (auto* countDown = CountDownComponent::create()) {
        countDown->setRemainingTime(kImmortalTime);
        countDown->setName(kImmortalName);
        addComponent(countDown);
    }
    // Without this a restart would leave two flashes running under the same tag.
    stopActionByTag(kActionImmortalFlash);
    auto* flash = engine::RepeatForever::create(engine::Sequence::create(
        {engine::TintTo::create(0.1f, 255, 0, 0), engine::TintTo::create(0.1f, 255, 255, 255)}));
    flash->setTag(kActionImmortalFlash);
    runAction(flash);
}

void PlayerSprite::stopImmortal() {
    stopActionByTag(kActionImmortalFlash);
    // Only the invulnerable state goes back to active; a crashed stick keeps its status.
    if (status_ == Status::Immortal) status_ = Status::Active;
    removeComponent(kImmortalName);
}

void PlayerSprite::startItemSlower() { speedFactor_ = 0.5f; }

void PlayerSprite::stopItemSlower(bool) {
    // The full speed returns only when the map has no entry for this item.
    if (itemTimers_.count(ItemType::Slow) == 0) speedFactor_ = 1.0f;
}

void PlayerSprite::startItemDefender() {
    hpComponent_->setCurrentHP(hpComponent_->getCurrentHP() + hpComponent_->getMaxHP());
    // A second barrier adds HP but no second blink, since one running action shows them all.
    if (getActionByTag(kActionBarrierBlink)) return;
    auto* blink = engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.5f, 50), engine::FadeTo::create(0.5f, 255)}));
    blink->setTag(kActionBarrierBlink);
    runAction(blink);
}

void PlayerSprite::stopItemDefender(bool) {
    stopActionByTag(kActionBarrierBlink);
    // The blink can stop anywhere between 50 and 255, so the opacity is set back by hand.
    setOpacity(255);
    if (auto* delegate = dynamic_cast<ItemUseDelegate*>(getScene())) {
        delegate->updateCanUseItem(ItemType::Defender, false);
    }
}

void PlayerSprite::startItemSmaller() {
    setSpriteFrame(kFrameStickShort);
    shortStick_ = true;
    if (playerBorder_) {
        playerBorder_->setSpriteFrame(kFrameOutlineShort);
        const engine::Size box = getBoundingBox().size;
        playerBorder_->setPosition(engine::Vec2{box.width * 0.5f, box.height * 0.5f});
    }
    // Moving the body does not change its shape, so the world has to rebuild it for the new
    // picture. Outside a GameWorld only the picture changes.
    if (auto* world = dynamic_cast<GameWorld*>(getParent())) world->reConstructPlayerBody(this);
}

void PlayerSprite::stopItemSmaller(bool) {
    if (itemTimers_.count(ItemType::Small) != 0) return;
    setSpriteFrame(kFrameStick);
    shortStick_ = false;
    if (playerBorder_) {
        playerBorder_->setSpriteFrame(kFrameOutline);
        const engine::Size size = getContentSize();
        playerBorder_->setPosition(engine::Vec2{size.width * 0.5f, size.height * 0.5f});
    }
    if (auto* world = dynamic_cast<GameWorld*>(getParent())) world->reConstructPlayerBody(this);
}

}  // namespace pelmora
