// Software surface backend.
#include "engine/render/software_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"

namespace engine {

// Keeps a picture in memory and lets the SDL backend draw into it through a software renderer. The
// surface is created first, the renderer is built on it, and the inherited drawing code does the
// rest. Once a frame is finished, the pixels can be copied out as an Image or saved as PNG.
detail::SurfaceOwner::SurfaceOwner(int pixelWidth, int pixelHeight) {
    // Sizes below one are raised to one, so a request for 0 x 20 gives a 1 x 20 surface.
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, pixelWidth), std::max(1, pixelHeight), 32,
                                             SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        ENGINE_LOG_ERROR("renderer: cannot create a %dx%d surface (%s)", pixelWidth, pixelHeight, SDL_GetError());
}

detail::SurfaceOwner::~SurfaceOwner() {
    if (surface) SDL_FreeSurface(surface);
}

SoftwareRenderBackend::SoftwareRenderBackend(int pixelWidth, int pixelHeight)
    : SurfaceOwner(pixelWidth, pixelHeight),
      SdlRenderBackend(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr, true) {
    // Logged only when the surface exists, as SurfaceOwner has already reported a missing one.
    if (surface && !getSdlRenderer())
        ENGINE_LOG_ERROR("renderer: cannot create a software renderer (%s)", SDL_GetError());
}

SoftwareRenderBackend::~SoftwareRenderBackend() = default;

void SoftwareRenderBackend::setDesignMapping(float designWidth, float designHeight, float scale) {
    ViewMapping m;
    m.scaleX = m.scaleY = scale;
    m.pixelWidth = surface ? surface->w : 0;
    m.pixelHeight = surface ? surface->h : 0;
    // Centre the design area when the surface is not exactly its size.
    m.offsetX = (m.pixelWidth - designWidth * scale) * 0.5f;
    // A surface 100 pixels high with a design height of 40 at scale 2 gets (100 - 80) * 0.5 = 10
    // pixels on each side. A design area larger than the surface gives a negative offset and is
    // cropped equally at both ends.
    m.offsetY = (m.pixelHeight - designHeight * scale) * 0.5f;
    setViewMapping(m);
}

// SDL may hold draw commands back in a queue, and readPixels looks at the surface memory directly,
// so the flush has them carried out first.
void SoftwareRenderBackend::finishFrame() {
    // Nothing to present: the software renderer has written straight into the surface.
    if (getSdlRenderer()) SDL_RenderFlush(getSdlRenderer());
}

Image SoftwareRenderBackend::readPixels() const {
    if (!surface) return {};
    Image image(surface->w, surface->h);
    SDL_LockSurface(surface);
    // Rows are copied one by one because the surface's pitch may be larger than width * 4, while
    // the image is filled without gaps.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(image.getData() + static_cast<size_t>(y) * surface->w * 4,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    SDL_UnlockSurface(surface);
    return image;
}

bool SoftwareRenderBackend::savePng(const std::string& path) const {
    return readPixels().saveToPng(path);
}

}  // namespace engine
