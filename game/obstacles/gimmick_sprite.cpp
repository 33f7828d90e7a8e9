// The spin pad.
#include "game/obstacles/gimmick_sprite.h"

#include "engine/actions/actions.h"

namespace pelmora {

// Spins a sprite without end from init on, until disappear marks it used and removes it.
GimmickSprite* GimmickSprite::create() {
    auto* pad = new GimmickSprite();
    if (!pad->init()) {
        delete pad;
        return nullptr;
    }
    pad->autorelease();
    return pad;
}

bool GimmickSprite::init() {
    if (!initWithSpriteFrameName("main_gimmick_1.png")) return false;
    status_ = 0;
    // Counter-clockwise, one and a half turns a second.
    runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, -540.0f)));
    return true;
}

void GimmickSprite::disappear() {
    // Set before the fade, so the pad already reads as used during the half second it remains a
    // child.
    status_ = 1;
    runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
}

}  // namespace pelmora
