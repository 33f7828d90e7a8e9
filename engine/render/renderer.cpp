// The command queue and its merging into backend draws.
#include "engine/render/renderer.h"

namespace engine {

// Collects a frame's triangles in one vertex array plus a list of batches, and replays that list
// into the backend when the frame ends. A batch holds an index into vertices_ and not a pointer,
// since the array may move as it grows. Layer starts and ends are entries in the same list, so
// they keep their place among the draws. A frame runs beginFrame, then queueing calls, then
// endFrame, which is where the backend is asked to draw.
Renderer::Renderer(RenderBackend* backend) : backend_(backend) {}

void Renderer::beginFrame() {
    vertices_.clear();
    batches_.clear();
    openLayers_.clear();
    draws_ = 0;
    commands_ = 0;
    inFrame_ = true;
}

// Layers still open are closed first, so the queue holds an end for each start. The stats are kept
// even when there is no backend or it refuses the frame.
void Renderer::endFrame() {
    while (!openLayers_.empty()) endLayer();
    if (backend_ && backend_->beginFrame(clearColor_)) {
        drawBatches();
        backend_->endFrame();
    }
    lastStats_ = getCurrentStats();
    inFrame_ = false;
}

void Renderer::drawBatches() {
    // For each open layer: whether the backend composes it, and the alpha factor the layers it
    // does not compose put on their vertices.
    struct Open {
        bool composed;
        float alphaBefore;
    };
    std::vector<Open> open;
    float alpha = 1.0f;
    for (const Batch& b : batches_) {
        switch (b.kind) {
            case Batch::Kind::LayerBegin: {
                const bool composed = backend_->beginLayer();
                open.push_back({composed, alpha});
                // Factors multiply through nested layers: opacity 128 gives about 0.502, and a
                // second 128 inside it about 0.252. A composed layer leaves alpha alone because
                // the backend applies its opacity once, in endLayer.
                if (!composed) alpha *= static_cast<float>(b.opacity) / 255.0f;
                break;
            }
            case Batch::Kind::LayerEnd:
                if (open.empty()) break;
                if (open.back().composed) backend_->endLayer(b.opacity);
                // Restoring the saved factor, and not dividing the opacity out again, also works
                // for a layer of opacity 0.
                alpha = open.back().alphaBefore;
                open.pop_back();
                break;
            case Batch::Kind::Draw: {
                const TexturedVertex* vertices = vertices_.data() + b.first;
                if (alpha < 1.0f) {
                    faded_.assign(vertices, vertices + b.count);
                    for (TexturedVertex& v : faded_) {
                        // Adding 0.5 rounds to nearest: alpha 200 at factor 0.502 gives 100.4,
                        // stored as 100. The work is done on a copy, so the queued vertices stay
                        // as they were added.
                        v.color.a = static_cast<uint8_t>(static_cast<float>(v.color.a) * alpha + 0.5f);
                    }
                    vertices = faded_.data();
                }
                backend_->drawTriangles(DrawBatch{b.texture, b.effect, b.blend, vertices, b.count});
                break;
            }
        }
    }
}

void Renderer::beginLayer(uint8_t opacity) {
    openLayers_.push_back(opacity);
    batches_.push_back({nullptr, TextureEffect::None, BlendFunc(), vertices_.size(), 0, Batch::Kind::LayerBegin, opacity});
}

// A call with no open layer does nothing. The opacity goes on the end marker too, because
// drawBatches reads it there for composed layers and on the start marker for the others.
void Renderer::endLayer() {
    if (openLayers_.empty()) return;
    const uint8_t opacity = openLayers_.back();
    openLayers_.pop_back();
    batches_.push_back({nullptr, TextureEffect::None, BlendFunc(), vertices_.size(), 0, Batch::Kind::LayerEnd, opacity});
}

void Renderer::addTriangles(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex* vertices,
                            size_t count, TextureEffect effect) {
    count -= count % 3;
    if (count == 0 || !vertices) return;
    ++commands_;
    // Without a texture the effect has nothing to act on; using one value lets such calls merge.
    if (!texture) effect = TextureEffect::None;
    if (batches_.empty() || batches_.back().kind != Batch::Kind::Draw || batches_.back().texture != texture ||
        batches_.back().effect != effect || batches_.back().blend != blend) {
        batches_.push_back({texture, effect, blend, vertices_.size(), 0});
        ++draws_;
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // Only the last batch ever grows and vertices are only appended, so each batch's range stays
    // contiguous.
    batches_.back().count += count;
}

void Renderer::addQuad(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex quad[4],
                       TextureEffect effect) {
    // Both triangles share the diagonal from corner 1 to corner 2.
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
    return {commands_, draws_, vertices_.size()};
}

}  // namespace engine
