// Sprites: frame geometry, texture coordinates (rotated sheet frames included) and drawing.
#include "engine/nodes/sprite.h"

#include <utility>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/create_helpers.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"

namespace engine {

// Turns a rectangle of a texture into the quad the renderer draws. The factories and init variants
// converge on initWithTexture, and a new rectangle goes through the three-argument setTextureRect,
// which sets the content size and then recomputes offsetPosition_. draw calls computeQuad, which
// places the corners from offsetPosition_ and rect_ and gives them texture coordinates. Flipping
// has two halves that must agree: updateOffsetPosition mirrors the trimming offset and computeQuad
// swaps the coordinates.
Sprite* Sprite::create() { return createAutoreleased<Sprite>(&Sprite::init); }

Sprite* Sprite::create(const std::string& filename) { return createAutoreleased<Sprite>(&Sprite::initWithFile, filename); }

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect({0, 0}, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createAutoreleased<Sprite>(&Sprite::initWithSpriteFrameName, frameName);
}

Sprite::Sprite() = default;

// Starts with no texture and an empty rectangle, so draw returns early until a rectangle with a
// size is set.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    texture_ = texture;
    // Written directly rather than through the setters, since setTextureRect below recomputes the
    // offset anyway.
    flippedX_ = flippedY_ = false;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, Rect({0, 0}, texture->getContentSize()), false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture took the rectangle's size as the content size; this second pass replaces it
    // with the frame's untrimmed size and brings in the trimming offset.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    // Must be stored before setTextureRect, which derives offsetPosition_ from it.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // A null lookup result makes the pointer overload return early, so the sprite keeps its
    // present picture.
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// Builds a new frame on each call from the sprite's own state. The content size serves as the
// untrimmed size, and flipping is not recorded.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, unflippedOffset_, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares values rather than frame pointers, so a clone of the shown frame matches too. The
    // untrimmed size takes no part.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A sprite whose rectangle has no size yet takes the whole texture; otherwise the rectangle
    // stays, so sheets of the same layout can be exchanged.
    if (texture && rect_.size.width == 0 && rect_.size.height == 0)
        setTextureRect(Rect({0, 0}, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // Comes last because it reads both the rectangle and the content size set above.
    updateOffsetPosition();
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateOffsetPosition();
}

// Centres the trimmed rectangle in the content box, then shifts it by the trimming offset. For a
// 100 x 80 box, a 60 x 40 rectangle and offset (5, -3) the corner is (20 + 5, 20 - 3) = (25, 17),
// leaving 15 on the right. Flipped in x it becomes (15, 17), so the two side margins trade places.
void Sprite::updateOffsetPosition() {
    Vec2 offset = unflippedOffset_;
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    const Size& size = getContentSize();
    offsetPosition_ = Vec2((size.width - rect_.size.width) * 0.5f + offset.x,
                           (size.height - rect_.size.height) * 0.5f + offset.y);
}

void Sprite::computeQuad(const AffineTransform& nodeToWorld, TexturedVertex quad[4]) const {
    const float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    quad[0] = {nodeToWorld.apply({x1, y1}), color, {0, 0}};
    quad[1] = {nodeToWorld.apply({x2, y1}), color, {0, 0}};
    quad[2] = {nodeToWorld.apply({x1, y2}), color, {0, 0}};
    quad[3] = {nodeToWorld.apply({x2, y2}), color, {0, 0}};
    if (!texture_) return;

    // rect_ is in points while the texture size is in pixels, so the rectangle is scaled before
    // the division.
    const float scale = getContentScaleFactor();
    const float texW = static_cast<float>(texture_->getPixelsWide());
    const float texH = static_cast<float>(texture_->getPixelsHigh());
    const float rx = rect_.origin.x * scale, ry = rect_.origin.y * scale;
    const float rw = rect_.size.width * scale, rh = rect_.size.height * scale;
    // A filtered texture is sampled between texels: at a frame's edge, drawn at a fraction of a
    // pixel or at any scale but the art's, that takes in the texels beyond the frame on its sheet,
    // and tiles laid edge to edge show a dark seam. Half a texel in on every side, every sample
    // stays inside the frame.
    const float inset = texture_->getTexParameters().linearFilter ? 0.5f : 0.0f;
    // A frame one texel wide or less gets no inset, since half a texel from both sides would make
    // its edges meet or cross. Each axis is judged on its own.
    const float insetU = rw > 2.0f * inset ? inset : 0.0f;
    const float insetV = rh > 2.0f * inset ? inset : 0.0f;
    if (rectRotated_) {
        // Stored turned 90 degrees clockwise: the frame's left edge is the stored top edge.
        float left = (rx + insetV) / texW, right = (rx + rh - insetV) / texW;
        // The stored block is rh wide and rw high: a 30 x 50 rectangle at (10, 20), at scale 1
        // without inset, covers 10 to 60 across and 20 to 50 down. That is why insetV goes with
        // the horizontal edges and insetU with these.
        float top = (ry + insetU) / texH, bottom = (ry + rw - insetU) / texH;
        // The frame's x axis runs down the stored block, so a horizontal flip swaps top and bottom
        // here.
        if (flippedX_) std::swap(top, bottom);
        if (flippedY_) std::swap(left, right);
        quad[0].texCoords = {left, top};
        quad[1].texCoords = {left, bottom};
        quad[2].texCoords = {right, top};
        quad[3].texCoords = {right, bottom};
    } else {
        // With rx 64, rw 32, a 256-pixel texture and linear filtering, this runs from 64.5 / 256
        // to 95.5 / 256.
        float left = (rx + insetU) / texW, right = (rx + rw - insetU) / texW;
        float top = (ry + insetV) / texH, bottom = (ry + rh - insetV) / texH;
        if (flippedX_) std::swap(left, right);
        if (flippedY_) std::swap(top, bottom);
        // Node y points up and texture v points down, so the lower corners take the larger v.
        quad[0].texCoords = {left, bottom};
        quad[1].texCoords = {right, bottom};
        quad[2].texCoords = {left, top};
        quad[3].texCoords = {right, top};
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    TexturedVertex quad[4];
    computeQuad(nodeToWorld, quad);
    renderer.addQuad(texture_.get(), blend_, quad, getTextureEffect());
}

}  // namespace engine
