// The spark where something touched the stick.
#include "game/obstacles/miss_effect_sprite.h"

#include "engine/actions/actions.h"
#include "engine/nodes/animate.h"
#include "game/app/animate_creator.h"

namespace pelmora {

namespace {

// The numbered frames through the shared animation builder; should the pictures be missing, a
// pause of the same length keeps the effect's timing.
engine::FiniteTimeAction* numberedFrames(const char* pattern, int first, int last, float delay) {
    if (engine::Animate* animate = AnimateCreator::createAnimate(pattern, first, last, delay)) return animate;
    return engine::DelayTime::create(static_cast<float>(last - first + 1) * delay);
}

}  // namespace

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
    runAction(engine::Sequence::create(
        {numberedFrames("main_effect_spark_%d.png", 1, 6, 0.05f), engine::RemoveSelf::create()}));
    return true;
}

}  // namespace pelmora
