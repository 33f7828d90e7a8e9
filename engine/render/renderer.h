// Renderer: the per-frame queue of textured-triangle commands. Nodes add triangles in design points
// (y up) while the scene is visited; consecutive commands that share texture, effect and blend are
// merged as they arrive, so a whole sheet of sprites reaches the backend as one draw.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/affine_transform.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/blend_func.h"
#include "engine/render/render_backend.h"
#include "engine/render/shader_program.h"

namespace engine {

class Texture2D;

struct RenderStats {
    size_t commands = 0;     // addTriangles/addQuad calls
    size_t draws = 0;        // batches handed to the backend
    size_t vertices = 0;
};

class Renderer {
public:
    // The backend is not owned and may be null (then frames are queued and dropped).
    explicit Renderer(RenderBackend* backend = nullptr);

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* getBackend() const { return backend_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    // Empties the queue for a new frame.
    void beginFrame();
    // Hands the merged batches to the backend (clear, draws, present) and keeps the frame's stats.
    void endFrame();
    bool isInFrame() const { return inFrame_; }

    // Queues triangles (count a multiple of 3; extra vertices are dropped). `texture` may be null
    // for colour-only geometry.
    void addTriangles(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex* vertices, size_t count,
                      TextureEffect effect = TextureEffect::None);
    // Queues a quad given as bottom-left, bottom-right, top-left, top-right (two triangles).
    void addQuad(const Texture2D* texture, const BlendFunc& blend, const TexturedVertex quad[4],
                 TextureEffect effect = TextureEffect::None);
    // Everything queued between beginLayer and endLayer is drawn as one picture laid over what came
    // before at `opacity` (0 to 255): a scene fading in over another shows the other through it
    // evenly, not through each of its own overlapping sprites. Layers nest; an unclosed layer is
    // closed at the end of the frame.
    void beginLayer(uint8_t opacity);
    void endLayer();

    // A solid rectangle in node space, transformed to the world.
    void addSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld,
                      const BlendFunc& blend = BlendFunc::alphaNonPremultiplied());

    // The frame in progress (commands, merged batches so far, vertices).
    RenderStats getCurrentStats() const;
    // The last finished frame.
    const RenderStats& getLastFrameStats() const { return lastStats_; }

private:
    // A run of triangles, or the start or end of a layer (which no draw merges across).
    struct Batch {
        enum class Kind { Draw, LayerBegin, LayerEnd };
        const Texture2D* texture;
        TextureEffect effect;
        BlendFunc blend;
        size_t first;
        size_t count;
        Kind kind = Kind::Draw;
        uint8_t opacity = 255;
    };

    void drawBatches();

    RenderBackend* backend_ = nullptr;
    Color4F clearColor_{0, 0, 0, 1};
    std::vector<TexturedVertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<uint8_t> openLayers_;  // opacities of the layers begun and not yet ended
    std::vector<TexturedVertex> faded_;  // vertices of a layer the backend cannot compose
    size_t draws_ = 0;
    size_t commands_ = 0;
    bool inFrame_ = false;
    RenderStats lastStats_;
};

}  // namespace engine
