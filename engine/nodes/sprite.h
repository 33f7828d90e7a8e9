// Sprite: a node that shows a rectangle of a texture (usually a sprite-sheet frame), tinted by its
// colour and opacity. Its content size is the frame's untrimmed size.
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite_frame.h"
#include "engine/render/blend_func.h"
#include "engine/render/render_backend.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture2d.h"

namespace engine {

class Sprite : public Node {
public:
    // No texture: with a texture rectangle set it draws a solid rectangle of its colour.
    static Sprite* create();
    // An image file through the texture cache (the whole image, or `rect` in points of it).
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sheet; nullptr (and a warning) when the cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // Shows another frame (texture, rectangle, trimming); nullptr is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A frame describing what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The shown rectangle in points of the texture; an empty rectangle draws nothing. The content
    // size becomes the untrimmed size (the rectangle's own size by default).
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the trimmed rectangle's bottom-left corner sits in the content box.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // A program changes how the texture is drawn (only its effect is honoured; see ShaderProgram).
    void setShaderProgram(ShaderProgram* program) { program_ = program; }
    ShaderProgram* getShaderProgram() const { return program_.get(); }
    TextureEffect getTextureEffect() const { return program_ ? program_->getEffect() : TextureEffect::None; }

    // The four corners (bottom-left, bottom-right, top-left, top-right) as drawn with `nodeToWorld`.
    void computeQuad(const AffineTransform& nodeToWorld, TexturedVertex quad[4]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void updateOffsetPosition();

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // trimming offset of the frame (points, y up)
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    RefPtr<ShaderProgram> program_;
};

}  // namespace engine
