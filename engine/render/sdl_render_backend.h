// SdlRenderBackend: draws through an SDL_Renderer with SDL_RenderGeometry, either a window's
// accelerated renderer or SDL's software renderer over a surface (see SoftwareRenderBackend).
#pragma once

#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // Creates a renderer for `window` (accelerated with vsync off when possible, else software);
    // nullptr and an error line when SDL refuses.
    static SdlRenderBackend* createForWindow(SDL_Window* window);
    // Draws into an existing renderer; with `owns` the backend destroys it.
    SdlRenderBackend(SDL_Renderer* renderer, bool owns);
    ~SdlRenderBackend() override;

    bool beginFrame(const Color4F& clear) override;
    void drawTriangles(const DrawBatch& batch) override;
    void endFrame() override;
    void releaseTextureHandle(Texture2D* texture, void* handle) override;
    // Layers are drawn into a target texture of the output's size, kept for the next one.
    bool beginLayer() override;
    void endLayer(uint8_t opacity) override;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Keeps a copy of the next finished frame (read back before it is shown).
    void captureNextFrame() { captureRequested_ = true; }
    const Image& getCapture() const { return capture_; }
    // Re-reads the output size (after a window resize) and refits the design area into it; from
    // then on nothing is drawn outside it (the letterbox bars keep the clear colour).
    void fitDesignSize(float designWidth, float designHeight);

protected:
    // Surfaces are complete once drawn; windows present.
    virtual void finishFrame();

private:
    void* textureHandleFor(const Texture2D* texture, TextureEffect effect);

    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    bool inLayer_ = false;
    bool letterboxed_ = false;
    float designWidth_ = 0;
    float designHeight_ = 0;
    std::vector<SDL_Vertex> scratch_;
    bool captureRequested_ = false;
    Image capture_;
};

}  // namespace engine
