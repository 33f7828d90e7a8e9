// Scale9Sprite: a nine-slice sprite. The cap insets cut the frame into a 3 x 3 grid; setting the
// content size stretches the middle column and row while the corners keep their size.
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite_frame.h"
#include "engine/render/blend_func.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // Cap insets are a rectangle in frame points measured from the frame's top-left corner (y down):
    // x is the left cap's width, y the top cap's height, width and height the stretching middle.
    // Rect::ZERO puts the middle on the central third.
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& imageFile, const Rect& rect = Rect::ZERO,
                                const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // nullptr when the sprite-frame cache has no such frame.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite() = default;
    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Shows another frame; the content size becomes the frame's size unless `keepSize`.
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO, bool keepSize = false);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The frame's own size.
    Size getOriginalSize() const;
    // Same as setContentSize: the size the slices are stretched to.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    Rect effectiveInsets_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
