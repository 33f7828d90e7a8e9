// NullRenderBackend: draws nothing and counts what it was asked to draw, for headless runs, tests
// and benchmarks.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    struct RecordedDraw {
        const Texture2D* texture;
        TextureEffect effect;
        BlendFunc blend;
        size_t vertexCount;
        std::vector<TexturedVertex> vertices;  // only with setRecordVertices(true)
    };

    ~NullRenderBackend() override;

    bool beginFrame(const Color4F& clear) override;
    void drawTriangles(const DrawBatch& batch) override;
    void endFrame() override;
    void releaseTextureHandle(Texture2D*, void*) override {}

    // Keep a copy of every vertex of the current frame (off by default; costs time).
    void setRecordVertices(bool record) { recordVertices_ = record; }

    // Of the frame in progress or the last one finished.
    size_t getDrawCount() const { return draws_.size(); }
    size_t getVertexCount() const { return vertexCount_; }
    const std::vector<RecordedDraw>& getDraws() const { return draws_; }
    const Color4F& getClearColor() const { return clear_; }

    // Totals since construction.
    size_t getFrameCount() const { return frames_; }
    size_t getTotalDrawCount() const { return totalDraws_; }
    size_t getTotalVertexCount() const { return totalVertices_; }

private:
    std::vector<RecordedDraw> draws_;
    size_t vertexCount_ = 0;
    size_t frames_ = 0;
    size_t totalDraws_ = 0;
    size_t totalVertices_ = 0;
    Color4F clear_;
    bool recordVertices_ = false;
};

}  // namespace engine
