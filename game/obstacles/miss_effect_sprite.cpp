// The spark where something touched the stick.
#include "game/obstacles/miss_effect_sprite.h"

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
