// RenderBackend: the narrow set of operations a drawing target provides. The Renderer hands it
// batches of textured triangles in design points (y up); the backend maps them to its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/blend_func.h"
#include "engine/render/shader_program.h"

namespace engine {

class Texture2D;

struct TexturedVertex {
    Vec2 position;   // design points, y up
    Color4B color;   // multiplies the texel (straight alpha)
    Vec2 texCoords;  // 0..1 across the texture, v down from its top row
};

// Design points to backend pixels: px = x * scaleX + offsetX, py = pixelHeight - (y * scaleY + offsetY).
// With the design size at content scale 2 and no letterbox: scale 2, offsets 0.
struct ViewMapping {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int pixelWidth = 0;
    int pixelHeight = 0;

    Vec2 toPixels(const Vec2& p) const {
        return {p.x * scaleX + offsetX, static_cast<float>(pixelHeight) - (p.y * scaleY + offsetY)};
    }
    // The mapping that fits `designWidth` x `designHeight` points into the pixel area, keeping the
    // aspect and centring (letterbox bars on the longer side).
    static ViewMapping fit(float designWidth, float designHeight, int pixelWidth, int pixelHeight);
};

// One merged draw: consecutive triangles that share texture, effect and blend.
struct DrawBatch {
    const Texture2D* texture = nullptr;  // nullptr: vertex colours only
    TextureEffect effect = TextureEffect::None;
    BlendFunc blend;
    const TexturedVertex* vertices = nullptr;
    size_t vertexCount = 0;  // a multiple of 3
};

class RenderBackend {
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend();

    // Starts a frame cleared to `clear`; false when the target cannot draw now.
    virtual bool beginFrame(const Color4F& clear) = 0;
    virtual void drawTriangles(const DrawBatch& batch) = 0;
    // Shows (window) or completes (surface) the frame.
    virtual void endFrame() = 0;

    // A layer: what is drawn from beginLayer to endLayer is composed on its own, cleared to
    // transparent, and then laid over what was drawn before at `opacity`. A backend that cannot
    // (or is in a layer already) answers false, and the renderer fades the layer's vertices instead.
    virtual bool beginLayer() { return false; }
    virtual void endLayer(uint8_t opacity) { (void)opacity; }

    void setViewMapping(const ViewMapping& mapping) { mapping_ = mapping; }
    const ViewMapping& getViewMapping() const { return mapping_; }

    // Called by a texture that goes away: free the backend's copy.
    virtual void releaseTextureHandle(Texture2D* texture, void* handle) = 0;

protected:
    // Backends record the textures they hold copies of, so that either side can go first.
    void trackTexture(Texture2D* texture) { trackedTextures_.insert(texture); }
    void untrackTexture(Texture2D* texture) { trackedTextures_.erase(texture); }
    // Derived destructors call this to free every copy they still hold.
    template <typename Free>
    void releaseAllTextures(Free&& freeHandle);

private:
    ViewMapping mapping_;
    std::unordered_set<Texture2D*> trackedTextures_;
};

}  // namespace engine

#include "engine/render/texture2d.h"

namespace engine {

template <typename Free>
void RenderBackend::releaseAllTextures(Free&& freeHandle) {
    for (Texture2D* texture : trackedTextures_) {
        for (TextureEffect effect : {TextureEffect::None, TextureEffect::Grayscale})
            if (void* handle = texture->getBackendHandle(this, effect)) freeHandle(handle);
        texture->forgetBackend(this);
    }
    trackedTextures_.clear();
}

}  // namespace engine
