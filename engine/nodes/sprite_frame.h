// SpriteFrame: a rectangle of a texture shown by a sprite, with the trimming data of sprite sheets
// (rotated storage, offset of the trimmed rectangle, untrimmed size). Sizes are in points.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/math/rect.h"
#include "engine/render/texture2d.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole texture, or `rect` (points) of it. nullptr without a texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // Sheet frames: `rect` is where the (possibly rotated) pixels lie in the texture, in points;
    // `offset` moves the trimmed rectangle's centre from the untrimmed centre (y up); `originalSize`
    // is the untrimmed size. A rotated frame is stored turned 90 degrees clockwise, so `rect` keeps
    // the unrotated width and height and the texture holds height x width.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    // An image file through the texture cache; nullptr when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Rect getRectInPixels() const;
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    void setRect(const Rect& rect) { rect_ = rect; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
