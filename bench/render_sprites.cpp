// 2,000 rotating sprites of one sheet through the counting backend: the CPU cost of a frame
// (transforms, quads, merging) and the number of backend draws it comes to.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/sprite_batch_node.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

using namespace engine;

// Times a frame in which the transform of each sprite changes. The pool is declared first, so it
// is destroyed after the references below it.
static void BM_RenderRotatingSprites(benchmark::State& state) {
    AutoreleasePool pool;
    // The scale is global, so it is set before the sheet is made and put back to 1 at the end. At
    // 2 pixels per point the sheet is 128 points wide, which is why a 32-pixel frame is a 16-point
    // rect: frame 9 lies at (16, 16).
    setContentScaleFactor(2.0f);
    const int count = static_cast<int>(state.range(0));
    // A 256 x 256 pixel sheet cut into 64 frames of 32 x 32 pixels.
    RefPtr<Texture2D> sheet = Texture2D::createWithImage(Image(256, 256, {200, 100, 50, 255}), "bench sheet");
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 64; ++i)
        frames.emplace_back(SpriteFrame::createWithTexture(sheet, Rect(float(i % 8) * 16, float(i / 8) * 16, 16, 16)));
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::createWithTexture(sheet, count);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[i % 64]);
        // Fifty to a row fills a 320 x 480 area: sprite 1999 lands at (313.6, 468).
        s->setPosition(Vec2(float(i % 50) * 6.4f, float(i / 50) * 12.0f));
        batch->addChild(s);
        sprites.push_back(s);
    }
    NullRenderBackend backend;
    Renderer renderer(&backend);
    float angle = 0;
    for (auto _ : state) {
        angle += 1.0f;
        // Each sprite gets a new angle in every frame, offset by its index.
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(angle + float(i));
        renderer.beginFrame();
        batch->visit(renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        benchmark::DoNotOptimize(backend.getVertexCount());
    }
    state.counters["backend_draws_per_frame"] = static_cast<double>(backend.getDrawCount());
    state.counters["vertices_per_frame"] = static_cast<double>(backend.getVertexCount());
    setContentScaleFactor(1.0f);
}
BENCHMARK(BM_RenderRotatingSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
