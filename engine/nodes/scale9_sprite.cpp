// Nine-slice geometry: source cells in the frame, destination cells in the content box.
#include "engine/nodes/scale9_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/create_helpers.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(&Scale9Sprite::init); }

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return nullptr;
    SpriteFrame* frame = rect.size.width > 0 && rect.size.height > 0 ? SpriteFrame::createWithTexture(texture, rect)
                                                                     : SpriteFrame::createWithTexture(texture);
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return createAutoreleased<Scale9Sprite>(&Scale9Sprite::initWithSpriteFrame, frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame, capInsets, false);
    return true;
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size::ZERO; }

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets, bool keepSize) {
    if (!frame) return;
    frame_ = frame;
    setCapInsets(capInsets);
    if (!keepSize) setContentSize(frame->getRect().size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    Size original = getOriginalSize();
    if (capInsets == Rect::ZERO) {
        effectiveInsets_ = Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
    } else {
        // Keep the insets inside the frame so that no cell has a negative size.
        float x = std::clamp(capInsets.origin.x, 0.0f, original.width);
        float y = std::clamp(capInsets.origin.y, 0.0f, original.height);
        float w = std::clamp(capInsets.size.width, 0.0f, original.width - x);
        float h = std::clamp(capInsets.size.height, 0.0f, original.height - y);
        effectiveInsets_ = Rect(x, y, w, h);
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || !frame_->getTexture()) return;
    const Size original = getOriginalSize();
    const Size target = getContentSize();
    if (original.width <= 0 || original.height <= 0 || target.width <= 0 || target.height <= 0) return;

    // Source cells, frame points, x right and y down from the frame's top-left.
    const float sx[4] = {0, effectiveInsets_.getMinX(), effectiveInsets_.getMaxX(), original.width};
    const float sy[4] = {0, effectiveInsets_.getMinY(), effectiveInsets_.getMaxY(), original.height};
    // Destination cells, node points, x right and y down from the content box's top. When the
    // target is smaller than the caps, the caps shrink in proportion and the middle vanishes.
    auto layout = [](const float s[4], float targetLength, float out[4]) {
        float caps = s[1] + (s[3] - s[2]);
        float middle = targetLength - caps;
        float capScale = 1.0f;
        if (middle < 0) {
            capScale = caps > 0 ? targetLength / caps : 0.0f;
            middle = 0;
        }
        out[0] = 0;
        out[1] = s[1] * capScale;
        out[2] = out[1] + middle;
        out[3] = targetLength;
    };
    float dx[4], dy[4];
    layout(sx, target.width, dx);
    layout(sy, target.height, dy);

    Texture2D* texture = frame_->getTexture();
    const float scale = getContentScaleFactor();
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    const Rect& r = frame_->getRect();
    const bool rotated = frame_->isRotated();
    // Frame point (x right, y down) to texture coordinates, through the sheet's rotation.
    auto uv = [&](float fx, float fy) -> Vec2 {
        if (rotated)
            return {(r.origin.x + r.size.height - fy) * scale / texW, (r.origin.y + fx) * scale / texH};
        return {(r.origin.x + fx) * scale / texW, (r.origin.y + fy) * scale / texH};
    };
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const float halfTexel = 0.5f / scale;  // in frame points
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dx[col + 1] - dx[col] <= 0 || dy[row + 1] - dy[row] <= 0) continue;
            if (sx[col + 1] - sx[col] <= 0 || sy[row + 1] - sy[row] <= 0) continue;
            // y down from the top becomes y up from the bottom of the content box.
            float left = dx[col], right = dx[col + 1];
            float top = target.height - dy[row], bottom = target.height - dy[row + 1];
            // A stretched cell keeps its texture coordinates half a texel inside its source, so that
            // filtering does not bleed the neighbouring cap into it.
            float u0 = sx[col], u1 = sx[col + 1], v0 = sy[row], v1 = sy[row + 1];
            if (std::fabs((right - left) - (u1 - u0)) > 1e-3f && u1 - u0 > halfTexel * 2) {
                u0 += halfTexel;
                u1 -= halfTexel;
            }
            if (std::fabs((top - bottom) - (v1 - v0)) > 1e-3f && v1 - v0 > halfTexel * 2) {
                v0 += halfTexel;
                v1 -= halfTexel;
            }
            TexturedVertex quad[4] = {
                {nodeToWorld.apply({left, bottom}), color, uv(u0, v1)},
                {nodeToWorld.apply({right, bottom}), color, uv(u1, v1)},
                {nodeToWorld.apply({left, top}), color, uv(u0, v0)},
                {nodeToWorld.apply({right, top}), color, uv(u1, v0)},
            };
            renderer.addQuad(texture, blend_, quad);
        }
    }
}

}  // namespace engine
