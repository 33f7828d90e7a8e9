// Shared parts of every backend: the view mapping and the bookkeeping of texture copies.
#include "engine/render/render_backend.h"

#include <algorithm>

namespace engine {

RenderBackend::~RenderBackend() {
    // Derived backends free their handles first; here only the textures' records are cleared.
    for (Texture2D* texture : trackedTextures_) texture->forgetBackend(this);
}

ViewMapping ViewMapping::fit(float designWidth, float designHeight, int pixelWidth, int pixelHeight) {
    ViewMapping m;
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    if (designWidth <= 0 || designHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return m;
    float scale = std::min(pixelWidth / designWidth, pixelHeight / designHeight);
    m.scaleX = m.scaleY = scale;
    m.offsetX = (pixelWidth - designWidth * scale) * 0.5f;
    m.offsetY = (pixelHeight - designHeight * scale) * 0.5f;
    return m;
}

}  // namespace engine
