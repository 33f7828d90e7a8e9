// Sprite frames.
#include "engine/nodes/sprite_frame.h"

#include "engine/assets/texture_cache.h"
#include "engine/render/display_scale.h"

namespace engine {

// Builds frames that pair a texture with its rectangle and trimming data. The other factories and
// clone pass through the five-argument createWithTexture, which rejects a null texture and hands
// the new frame to autorelease. A caller that keeps a frame needs its own reference, such as a
// RefPtr.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect({0, 0}, size), false, {0, 0}, size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, {0, 0}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Rect SpriteFrame::getRectInPixels() const {
    // At a scale of 2, a 30 x 40 rectangle at (10, 20) becomes 60 x 80 at (20, 40). A rotated
    // frame's width and height are not exchanged.
    float s = getContentScaleFactor();
    return Rect(rect_.origin * s, rect_.size * s);
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture but has its own rectangle and trimming values, so its setters
    // leave this frame unchanged.
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
