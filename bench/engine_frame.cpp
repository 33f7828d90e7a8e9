// One engine frame (actions, updates, scene change, visit into the renderer, pool drain) for a
// scene of 2,000 nodes each running a repeating action. Target: well under 1 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer_color.h"
#include "engine/core/scene.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

constexpr int kNodes = 2000;

// Builds the scene; `drawing` makes every node a small coloured quad (so the renderer sees 2,000
// commands a frame), otherwise they are plain nodes that only move.
void buildScene(bool drawing) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = drawing ? LayerColor::create(Color4B(200, 100, 50, 255), 8, 8) : Node::create();
        node->setContentSize({8, 8});
        node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        node->setIgnoreAnchorPointForPosition(false);
        node->setPosition(static_cast<float>(i % 40) * 8.0f, static_cast<float>(i / 40) * 9.0f);
        // Half turn, half shuttle: rotation and position both change every frame.
        if (i % 2 == 0) {
            node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
        } else {
            node->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.5f, {-4, 0}))));
        }
        scene->addChild(node, i % 3);
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);  // the scene enters
}

void frameBench(benchmark::State& state, bool drawing) {
    NullRenderBackend backend;
    Renderer renderer(&backend);
    buildScene(drawing);
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.counters["draw_commands"] = static_cast<double>(renderer.getLastFrameStats().commands);
    state.counters["backend_draws"] = static_cast<double>(backend.getDrawCount());
    director->reset();
}

void BM_EngineFrame_MovingNodes(benchmark::State& state) { frameBench(state, false); }
void BM_EngineFrame_DrawingNodes(benchmark::State& state) { frameBench(state, true); }

BENCHMARK(BM_EngineFrame_MovingNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_DrawingNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
