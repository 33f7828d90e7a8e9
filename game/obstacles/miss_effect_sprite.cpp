// The spark where something touched the stick.
#include "game/obstacles/miss_effect_sprite.h"

#include "engine/actions/actions.h"
#include "game/app/animate_creator.h"

namespace pelmora {

// Plays a short effect that starts in init and cleans up after itself, so callers need not keep
// it.
MissEffectSprite* MissEffectSprite::create() {
    auto* spark = new MissEffectSprite();
    if (!spark->init()) {
        delete spark;
        return nullptr;
    }
    spark->autorelease();
    return spark;
}

bool MissEffectSprite::init() {
    if (!initWithSpriteFrameName("main_effect_spark_1.png")) return false;
    // RemoveSelf runs only once the frames are through; without it, spent sparks would pile up
    // under the parent.
    runAction(engine::Sequence::create(
        {AnimateCreator::createFramesOrPause("main_effect_spark_%d.png", 1, 6, 0.05f), engine::RemoveSelf::create()}));
    return true;
}

}  // namespace pelmora
