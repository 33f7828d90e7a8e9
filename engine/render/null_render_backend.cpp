// Counting backend.
#include "engine/render/null_render_backend.h"

namespace engine {

NullRenderBackend::~NullRenderBackend() {
    // No handle needs freeing here, hence the empty callback; the call still makes tracked
    // textures forget this backend.
    releaseAllTextures([](void*) {});
}

bool NullRenderBackend::beginFrame(const Color4F& clear) {
    // Only per-frame records reset, so the last frame stays readable until now and the totals keep
    // growing.
    draws_.clear();
    vertexCount_ = 0;
    clear_ = clear;
    return true;
}

void NullRenderBackend::drawTriangles(const DrawBatch& batch) {
    RecordedDraw draw{batch.texture, batch.effect, batch.blend, batch.vertexCount, {}};
    // Copied because the batch only points at its vertices.
    if (recordVertices_) draw.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
    draws_.push_back(std::move(draw));
    vertexCount_ += batch.vertexCount;
    totalVertices_ += batch.vertexCount;
    ++totalDraws_;
}

void NullRenderBackend::endFrame() { ++frames_; }

}  // namespace engine
