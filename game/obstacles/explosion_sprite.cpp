// The explosion where the stick went down.
#include "game/obstacles/explosion_sprite.h"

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
    runAction(engine::Sequence::create({engine::TintTo::create(0.0f, 255, 255, 255),
                                        numberedFrames("main_effect_%d.png", 1, 8, 0.1f),
                                        engine::FadeOut::create(0.1f)}));
}

}  // namespace pelmora
