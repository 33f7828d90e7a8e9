// The command queue and its merging into backend draws.
#include "engine/render/renderer.h"

namespace engine {

Renderer::Renderer(RenderBackend* backend) : backend_(backend) {}

void Renderer::beginFrame() {
    vertices_.clear();
    batches_.clear();
    commands_ = 0;
    inFrame_ = true;
}

void Renderer::endFrame() {
    if (backend_ && backend_->beginFrame(clearColor_)) {
        for (const Batch& b : batches_) {
            DrawBatch draw{b.texture, b.effect, b.blend, vertices_.data() + b.first, b.count};
            backend_->drawTriangles(draw);
        }
        backend_->endFrame();
    }
    lastStats_ = getCurrentStats();
    inFrame_ = false;
}

void Renderer::addTriangles(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex* vertices,
                            size_t count, TextureEffect effect) {
    count -= count % 3;
    if (count == 0 || !vertices) return;
    ++commands_;
    if (!texture) effect = TextureEffect::None;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().effect != effect ||
        batches_.back().blend != blend) {
        batches_.push_back({texture, effect, blend, vertices_.size(), 0});
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    batches_.back().count += count;
}

void Renderer::addQuad(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex quad[4],
                       TextureEffect effect) {
    const TexturedVertex triangles[6] = {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]};
    addTriangles(texture, blend, triangles, 6, effect);
}

void Renderer::addSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld,
                            const BlendFunc& blend) {
    if (rect.size.width <= 0 || rect.size.height <= 0 || color.a == 0) return;
    const TexturedVertex quad[4] = {
        {nodeToWorld.apply({rect.getMinX(), rect.getMinY()}), color, {0, 0}},
        {nodeToWorld.apply({rect.getMaxX(), rect.getMinY()}), color, {0, 0}},
        {nodeToWorld.apply({rect.getMinX(), rect.getMaxY()}), color, {0, 0}},
        {nodeToWorld.apply({rect.getMaxX(), rect.getMaxY()}), color, {0, 0}},
    };
    addQuad(nullptr, blend, quad);
}

RenderStats Renderer::getCurrentStats() const {
    return {commands_, batches_.size(), vertices_.size()};
}

}  // namespace engine
