// The progress gauge: a background sprite and a left-to-right bar over it.
#include "game/screens/meter_sprite.h"

#include <algorithm>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/nodes/progress_timer.h"

namespace pelmora {

// Builds a gauge from two frames of the sprite-frame cache, so their sheet must be loaded before
// create runs. The sprite itself is the background and a ProgressTimer is its child; the
// percentage lives in that child alone, and the setter and getter look it up by tag on each call.
// When a step fails, create deletes the half-made meter and returns null.
MeterSprite* MeterSprite::create(const std::string& backgroundFrame, const std::string& barFrame) {
    auto* meter = new MeterSprite();
    if (!meter->initWithFrameNames(backgroundFrame, barFrame)) {
        delete meter;
        return nullptr;
    }
    meter->autorelease();
    return meter;
}

bool MeterSprite::initWithFrameNames(const std::string& backgroundFrame, const std::string& barFrame) {
    if (backgroundFrame.empty() || barFrame.empty()) return false;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* background = cache->getSpriteFrameByName(backgroundFrame);
    if (!background || !cache->getSpriteFrameByName(barFrame)) return false;
    if (!initWithSpriteFrame(background)) return false;
    engine::Sprite* barPicture = engine::Sprite::createWithSpriteFrameName(barFrame);
    engine::ProgressTimer* bar = barPicture ? engine::ProgressTimer::create(barPicture) : nullptr;
    if (!bar) return false;
    bar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 pins the bar's left edge, and the change rate (1, 0) lets only its width follow
    // the percentage: at 25 the left quarter shows.
    bar->setMidpoint(engine::Vec2(0.0f, 0.0f));
    bar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    bar->setPercentage(100.0f);
    // A child's position counts from its parent's bottom left corner, so half the box centres the
    // bar over the background.
    const engine::Rect box = getBoundingBox();
    bar->setPosition(engine::Vec2(box.size.width / 2, box.size.height / 2));
    addChild(bar, kTagBar, kTagBar);
    return true;
}

void MeterSprite::setPercentage(float percentage) {
    if (engine::ProgressTimer* bar = getProgress()) bar->setPercentage(std::clamp(percentage, 0.0f, 100.0f));
}

float MeterSprite::getPercentage() const {
    const engine::ProgressTimer* bar = getProgress();
    return bar ? bar->getPercentage() : 0.0f;
}

engine::ProgressTimer* MeterSprite::getProgress() const {
    return dynamic_cast<engine::ProgressTimer*>(getChildByTag(kTagBar));
}

}  // namespace pelmora
