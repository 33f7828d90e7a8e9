// SDL_Renderer backend: textured triangles through SDL_RenderGeometry.
#include "engine/render/sdl_render_backend.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/texture2d.h"

namespace engine {

namespace {

// Turns queued batches into SDL geometry calls, converting positions to output pixels and blend
// functions to SDL blend modes, with ordinary alpha blending as the fallback. A texture is
// uploaded the first time it is drawn, and its handle is stored on the Texture2D for later frames.
// Between beginFrame and endFrame, one layer at a time can redirect drawing into a target texture
// that is then copied over the output. endFrame reads back a requested capture before finishFrame
// shows the picture.
SDL_BlendMode toSdlBlend(const BlendFunc& blend) {
    switch (classifyBlend(blend)) {
        case BlendKind::Additive: return SDL_BLENDMODE_ADD;
        case BlendKind::Opaque: return SDL_BLENDMODE_NONE;
        case BlendKind::Multiply: return SDL_BLENDMODE_MOD;
        case BlendKind::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Values outside 0 to 1 are clamped before the cast, and the rest are rounded: 0.5 becomes 127.5 +
// 0.5, so 128.
uint8_t toByte(float channel) {
    if (channel <= 0.0f) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(channel * 255.0f + 0.5f);
}

}  // namespace

SdlRenderBackend* SdlRenderBackend::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        ENGINE_LOG_ERROR("renderer: cannot create an SDL renderer for the window (%s)", SDL_GetError());
        return nullptr;
    }
    // Passing true makes the backend the owner, so its destructor destroys this renderer.
    return new SdlRenderBackend(renderer, true);
}

// A null renderer is accepted: the mapping keeps its defaults and beginFrame returns false, so
// Renderer skips the frame's draws.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool owns) : renderer_(renderer), ownsRenderer_(owns) {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        ViewMapping m;
        m.pixelWidth = w;
        m.pixelHeight = h;
        setViewMapping(m);
    }
}

// Textures must go before the renderer: SDL_DestroyRenderer frees the textures that belong to it,
// and destroying them afterwards would touch freed memory.
SdlRenderBackend::~SdlRenderBackend() {
    releaseAllTextures([](void* handle) { SDL_DestroyTexture(static_cast<SDL_Texture*>(handle)); });
    if (layer_) SDL_DestroyTexture(layer_);
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderBackend::fitDesignSize(float designWidth, float designHeight) {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    setViewMapping(ViewMapping::fit(designWidth, designHeight, w, h));
    // A design size that is not positive in both directions turns the clipping in beginFrame off.
    letterboxed_ = designWidth > 0 && designHeight > 0;
    designWidth_ = designWidth;
    designHeight_ = designHeight;
}

bool SdlRenderBackend::beginFrame(const Color4F& clear) {
    if (!renderer_) return false;
    SDL_SetRenderDrawColor(renderer_, toByte(clear.r), toByte(clear.g), toByte(clear.b), toByte(clear.a));
    // SDL keeps the clip rectangle from frame to frame, so the previous one is dropped here in
    // case letterboxing has been switched off since.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (letterboxed_) {
        // Scenes draw past the design area (backgrounds, a scrolled course); the bars stay clear.
        const ViewMapping& m = getViewMapping();
        // The mapping measures offsetY from the bottom while SDL rectangles start at the top. With
        // 1000 pixels of height, an offset of 50 and a design height of 400 at scale 2, top is
        // 1000 - 50 - 800 = 150.
        const float top = static_cast<float>(m.pixelHeight) - m.offsetY - designHeight_ * m.scaleY;
        SDL_Rect area{static_cast<int>(std::lround(m.offsetX)), static_cast<int>(std::lround(top)),
                      static_cast<int>(std::lround(designWidth_ * m.scaleX)),
                      static_cast<int>(std::lround(designHeight_ * m.scaleY))};
        SDL_RenderSetClipRect(renderer_, &area);
    }
    return true;
}

// Returns the copy already made for this backend and effect, or uploads one. A failed upload
// stores nothing, so the next draw with the texture tries again.
void* SdlRenderBackend::textureHandleFor(const Texture2D* texture, TextureEffect effect) {
    if (void* handle = texture->getBackendHandle(this, effect)) return handle;
    const Image& image = texture->getImageForEffect(effect);
    SDL_Texture* sdlTexture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                image.getWidth(), image.getHeight());
    if (!sdlTexture) {
        ENGINE_LOG_ERROR("renderer: cannot upload texture %s (%s)", texture->getName().c_str(), SDL_GetError());
        return nullptr;
    }
    // The last argument is the row length in bytes: four per RGBA pixel, with no padding between
    // rows.
    SDL_UpdateTexture(sdlTexture, nullptr, image.getData(), image.getWidth() * 4);
    SDL_SetTextureScaleMode(sdlTexture,
                            texture->getTexParameters().linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The backend's handle list is keyed by the texture; drawing does not change the texture itself.
    auto* mutableTexture = const_cast<Texture2D*>(texture);
    mutableTexture->setBackendHandle(this, effect, sdlTexture);
    trackTexture(mutableTexture);
    return sdlTexture;
}

void SdlRenderBackend::drawTriangles(const DrawBatch& batch) {
    if (!renderer_ || batch.vertexCount < 3) return;
    SDL_Texture* sdlTexture = nullptr;
    SDL_BlendMode mode = toSdlBlend(batch.blend);
    if (batch.texture) {
        sdlTexture = static_cast<SDL_Texture*>(textureHandleFor(batch.texture, batch.effect));
        // The batch is skipped, because a null texture would make SDL draw it as plain coloured
        // triangles.
        if (!sdlTexture) return;
        // SDL takes the blend mode from the texture for textured geometry and from the renderer
        // otherwise. It is set on each draw because one texture may be used with different blends.
        SDL_SetTextureBlendMode(sdlTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    const ViewMapping& mapping = getViewMapping();
    scratch_.resize(batch.vertexCount);
    for (size_t i = 0; i < batch.vertexCount; ++i) {
        const TexturedVertex& v = batch.vertices[i];
        Vec2 p = mapping.toPixels(v.position);
        SDL_Vertex& out = scratch_[i];
        out.position = {p.x, p.y};
        out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        // SDL rejects coordinates outside 0..1; geometry that tiles is cut into single repetitions
        // before it gets here, so clamping only absorbs rounding.
        out.tex_coord = {std::clamp(v.texCoords.x, 0.0f, 1.0f), std::clamp(v.texCoords.y, 0.0f, 1.0f)};
    }
    // With no index list SDL takes the vertices three at a time, in the order Renderer queued
    // them. A failure is logged and the frame goes on.
    if (SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0) != 0) {
        ENGINE_LOG_WARN("renderer: SDL_RenderGeometry failed (%s)", SDL_GetError());
    }
}

// Returning false tells Renderer::drawBatches to fade the vertices itself. That happens for a
// layer inside another one, since there is a single layer texture; its faded triangles then land
// in the outer layer.
bool SdlRenderBackend::beginLayer() {
    if (!renderer_ || inLayer_ || !SDL_RenderTargetSupported(renderer_)) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // The texture is made again only when the output size has changed, so fading scenes do not
    // allocate one per frame.
    if (!layer_ || w != layerWidth_ || h != layerHeight_) {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        layerWidth_ = layer_ ? w : 0;
        layerHeight_ = layer_ ? h : 0;
        if (!layer_) {
            ENGINE_LOG_WARN("renderer: no layer texture (%s); fading vertices instead", SDL_GetError());
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // The texture still holds the previous layer's picture, so it is wiped to full transparency
    // before anything is drawn into it.
    SDL_RenderClear(renderer_);
    inLayer_ = true;
    return true;
}

void SdlRenderBackend::endLayer(uint8_t opacity) {
    if (!inLayer_) return;
    inLayer_ = false;
    // Drawing must go back to the output before the copy, as a texture cannot be drawn into
    // itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_BLEND);
    // The opacity scales the finished picture once: 128 shows it at about half strength, however
    // many sprites overlap in it. It is set each time because the texture is reused.
    SDL_SetTextureAlphaMod(layer_, opacity);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
}

void SdlRenderBackend::endFrame() {
    if (captureRequested_ && renderer_) {
        // The request is dropped before the read, so a failed read is not repeated and the earlier
        // capture stays.
        captureRequested_ = false;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            Image image(w, h);
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData(), w * 4) == 0)
                capture_ = std::move(image);
            else
                ENGINE_LOG_WARN("renderer: cannot read the frame back (%s)", SDL_GetError());
        }
    }
    // This comes after the read-back because SDL does not promise the back buffer's contents once
    // it has been presented.
    finishFrame();
}

void SdlRenderBackend::finishFrame() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// A texture drawn both plain and grey holds two handles here, so untrackTexture can run twice for
// the same texture.
void SdlRenderBackend::releaseTextureHandle(Texture2D* texture, void* handle) {
    // Only called by a texture that is being destroyed, once per handle it holds.
    if (handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
    untrackTexture(texture);
}

}  // namespace engine
