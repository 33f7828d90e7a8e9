// The explosion where the stick went down.
#include "game/obstacles/explosion_sprite.h"

#include "engine/actions/actions.h"
#include "game/app/animate_creator.h"

namespace pelmora {

// Plays a one-shot effect that init starts by itself, so a caller of create only checks for null
// and adds the node.
ExplosionSprite* ExplosionSprite::create() {
    auto* explosion = new ExplosionSprite();
    if (!explosion->init()) {
        delete explosion;
        return nullptr;
    }
    explosion->autorelease();
    return explosion;
}

bool ExplosionSprite::init() {
    if (!initWithSpriteFrameName("main_effect_1.png")) return false;
    startAction();
    return true;
}

void ExplosionSprite::startAction() {
    // The zero-second tint sets plain white before the frames begin. No RemoveSelf ends the
    // sequence, so the parent keeps the node.
    runAction(engine::Sequence::create({engine::TintTo::create(0.0f, 255, 255, 255),
                                        AnimateCreator::createFramesOrPause("main_effect_%d.png", 1, 8, 0.1f),
                                        engine::FadeOut::create(0.1f)}));
}

}  // namespace pelmora
