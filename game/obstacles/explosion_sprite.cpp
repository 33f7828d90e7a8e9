// The explosion where the stick went down.
#include "game/obstacles/explosion_sprite.h"

#include <cstdio>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/nodes/animate.h"
#include "engine/nodes/animation.h"

namespace pelmora {

namespace {

// The frames named by `pattern` filled with first..last, at `delay` seconds each; frames missing
// from the cache are skipped.
engine::FiniteTimeAction* numberedFrames(const char* pattern, int first, int last, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    if (engine::Animate* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay))) {
        return animate;
    }
    // No pictures at all: keep the timing so the effect still ends when it should.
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
