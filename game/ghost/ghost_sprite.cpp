// The ghost's stick.
#include "game/ghost/ghost_sprite.h"

#include "game/play/player_sprite.h"

namespace pelmora {

// Makes a translucent stick that stays hidden until showPose is given a pose. The result of create
// is autoreleased, so a caller has to add it to a parent to keep it.
GhostSprite* GhostSprite::create(bool shortStick) {
    auto* ghost = new GhostSprite();
    if (!ghost->initWithStick(shortStick)) {
        delete ghost;
        return nullptr;
    }
    ghost->autorelease();
    return ghost;
}

bool GhostSprite::initWithStick(bool shortStick) {
    if (!initWithSpriteFrameName(shortStick ? PlayerSprite::kFrameStickShort : PlayerSprite::kFrameStick)) return false;
    shortStick_ = shortStick;
    // The outline is optional: if its frame cannot be made, the stick still works without it.
    if (engine::Sprite* outline = engine::Sprite::createWithSpriteFrameName(shortStick ? PlayerSprite::kFrameOutlineShort : PlayerSprite::kFrameOutline)) {
        const engine::Size size = getContentSize();
        outline->setPosition(engine::Vec2{size.width * 0.5f, size.height * 0.5f});
        addChild(outline);
    }
    // Opacity has to cascade, or the outline, being a child, would stay fully opaque over the
    // faded stick.
    setCascadeOpacityEnabled(true);
    setOpacity(kOpacity);
    setVisible(false);
    return true;
}

void GhostSprite::showPose(const GhostPose* pose) {
    if (!pose) {
        setVisible(false);
        return;
    }
    setPosition(engine::Vec2{pose->x, pose->y});
    setRotation(pose->rotation);
    setVisible(true);
}

}  // namespace pelmora
