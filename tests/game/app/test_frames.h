// Sheet frames for tests: small textures entered in the sprite-frame cache under given names.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/nodes/sprite_frame.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace pelmora::testing {

// Each name gets its own rectangle of one shared texture, so frames can be told apart.
inline std::vector<engine::SpriteFrame*> addTestFrames(const std::vector<std::string>& names) {
    static engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(engine::Image(256, 256));
    std::vector<engine::SpriteFrame*> frames;
    float x = 0;
    for (const std::string& name : names) {
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(x, 0, 20, 10));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        frames.push_back(frame);
        x += 20;
    }
    return frames;
}

}  // namespace pelmora::testing
