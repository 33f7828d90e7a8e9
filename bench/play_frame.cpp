// One whole frame of a running play of the heaviest stage: the real play scene with its HUD, the
// world stepping every obstacle, the joystick reporting a finger that sways the stick about its
// start, and the scene drawn into the counting null renderer. Target: under 300 us a frame.
// The same frame racing a ghost (its stick stepped and drawn every frame) costs under 10 us more:
// compare BM_PlayFrame_HeaviestStage/0 with BM_PlayFrame_HeaviestStageWithGhost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/null_render_backend.h"
#include "game/app/game_application.h"
#include "game/ghost/ghost_codec.h"
#include "game/ghost/ghost_runner.h"
#include "game/ghost/ghost_settings.h"
#include "game/ghost/ghost_sprite.h"
#include "game/ghost/ghost_store.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"
#include "game/save/private_user_default.h"
#include "game/stage/stage_map_file.h"
#include "game/stage/world_constructor.h"

namespace {

using namespace pelmora;
namespace fs = std::filesystem;

// How much a stage gives the frame to do: everything the world holds and steps.
std::size_t weightOf(GameWorld* world) {
    std::size_t weight = 0;
    for (engine::Node* child : world->getChildren()) weight += 1 + child->getChildrenCount();
    weight += world->getBorderArray().size() + world->getJustRotateEnemies().size() * 4 + world->getGates().size() * 4 +
              world->getStamps().size() * 4 + world->getEnemyGenerators().size() * 8;
    return weight;
}

// The stages, heaviest first.
std::vector<int> stagesByWeight() {
    std::vector<std::pair<std::size_t, int>> weights;
    for (int stage = 1; stage <= 50; ++stage) {
        try {
            GameWorld* world = WorldConstructor::createWorldFromFile(StageMapFile::nameFor(stage), stage);
            if (world) weights.emplace_back(weightOf(world), stage);
        } catch (const std::exception&) {
        }
        engine::AutoreleasePool::base().clear();
    }
    std::sort(weights.begin(), weights.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> stages;
    for (const auto& entry : weights) stages.push_back(entry.second);
    if (stages.empty()) stages.push_back(1);
    return stages;
}

class Play {
public:
    Play() {
        const fs::path folder = fs::temp_directory_path() / ("pelmora_bench_play_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        engine::setLogLevel(engine::LogLevel::Warning);
        engine::FileUtils::getInstance()->setResourceRoot(PELMORA_RESOURCE_DIR);
        engine::FileUtils::getInstance()->setWritablePath(folder.string());
        engine::PreferenceStore::setSharedFilePath((folder / "preferences.txt").string());
        engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
        loop_ = std::make_unique<engine::HeadlessLoop>(engine::Size(640, 960));
        loop_->launch(application_);
        loop_->setDrawing(true);
        GameScene::registerPlayScene();
        stages_ = stagesByWeight();
    }

    // A ghost for the stage that sways about its start for longer than any measured stretch, or
    // none; ghosts shown or not from the next start on.
    void setGhost(bool on) {
        GhostSettings::setDisabledForRun(!on);
        GhostStore store;
        std::filesystem::remove(store.pathFor(stage_));
        if (!on || !start()) return;
        const engine::Vec2 origin = world()->getPlayer()->getPosition();
        GhostTrack ghost;
        ghost.stage = stage_;
        std::string map;
        if (engine::FileUtils::getInstance()->getContents(StageMapFile::nameFor(stage_), map)) {
            ghost.course = GhostCodec::fingerprint(map);
        }
        for (int k = 0; k < 50000; ++k) {
            const float sway = std::sin(static_cast<float>(k) * 0.05f) * 30.0f;
            ghost.poses.push_back({origin.x + sway, origin.y, static_cast<float>(k)});
        }
        ghost.goalFrame = static_cast<std::uint32_t>(ghost.poses.size() - 1);
        ghost.clearTime = 1000.0f;
        store.save(ghost);
    }

    // The rank-th heaviest stage from now on (0: the heaviest).
    void setRank(int rank) { stage_ = stages_[std::min<std::size_t>(static_cast<std::size_t>(rank), stages_.size() - 1)]; }

    // A fresh play of the stage, started and past its item pop-up.
    bool start() {
        PrivateUserDefault::setValue("did_show_help", true);
        GameScene* scene = GameScene::createWithGameMode(GameMode::Normal, stage_);
        if (!scene) return false;
        engine::Director::getInstance()->replaceScene(scene);
        loop_->runFrames(3);
        scene_ = scene;
        if (GameWorld* world = this->world()) world->start();
        // The pop-up's fade and its removal, so that the frames measured are of the course.
        scene_->removeChildByTag(GameScene::kTagChooseItem);
        loop_->runFrames(2);
        return world() && world()->getStatus() == WorldStatus::Playing;
    }

    // One frame, the finger swaying left and right (the joystick sees it each frame).
    void frame() {
        const float sway = std::sin(static_cast<float>(frame_++) * 0.05f) * 0.4f;
        engine::DirectionalInput::getInstance()->setStick(sway, 0.0f);
        loop_->runFrames(1);
    }

    GameWorld* world() const {
        GameLayer* layer = scene_ ? scene_->getGameLayer() : nullptr;
        return layer ? layer->getGameWorld() : nullptr;
    }
    bool running() const { return world() && world()->getStatus() == WorldStatus::Playing; }
    int stage() const { return stage_; }
    bool ghostShown() const {
        GameLayer* layer = scene_ ? scene_->getGameLayer() : nullptr;
        GhostRunner* ghost = layer ? layer->getGhostRunner() : nullptr;
        return ghost && ghost->getSprite() && ghost->getSprite()->isVisible();
    }
    engine::NullRenderBackend* backend() const { return loop_->getNullBackend(); }

private:
    GameApplication application_;
    std::unique_ptr<engine::HeadlessLoop> loop_;
    GameScene* scene_ = nullptr;  // the running scene holds it
    std::vector<int> stages_;
    int stage_ = 1;
    long frame_ = 0;
};

Play& sharedPlay() {
    static Play play;
    return play;
}

void runFrames(benchmark::State& state, Play& play, bool ghost) {
    if (!play.start()) {
        state.SkipWithError("the play could not be started");
        return;
    }
    long restarts = 0;
    for (auto _ : state) {
        if (!play.running()) {
            // The stick met something: a new play, off the clock.
            state.PauseTiming();
            ++restarts;
            if (!play.start()) {
                state.SkipWithError("the play could not be restarted");
                break;
            }
            state.ResumeTiming();
        }
        play.frame();
    }
    state.counters["stage"] = play.stage();
    if (GameWorld* world = play.world()) {
        state.counters["game_time"] = world->getGameTime();
        state.counters["obstacles"] = static_cast<double>(world->getJustRotateEnemies().size() +
                                                          world->getMineEnemies().size() + world->getGates().size() +
                                                          world->getStamps().size() + world->getEnemy8().size());
        state.counters["borders"] = static_cast<double>(world->getBorderArray().size());
    }
    state.counters["restarts"] = static_cast<double>(restarts);
    if (play.backend()) state.counters["draws_per_frame"] = static_cast<double>(play.backend()->getDrawCount());
    if (ghost && !play.ghostShown()) state.SkipWithError("the ghost was not shown");
}

void BM_PlayFrame_HeaviestStage(benchmark::State& state) {
    Play& play = sharedPlay();
    play.setRank(static_cast<int>(state.range(0)));
    play.setGhost(false);
    runFrames(state, play, false);
}

void BM_PlayFrame_HeaviestStageWithGhost(benchmark::State& state) {
    Play& play = sharedPlay();
    play.setRank(0);
    play.setGhost(true);
    runFrames(state, play, true);
}

// The three stages with the most on their courses; the first is the heaviest.
BENCHMARK(BM_PlayFrame_HeaviestStage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
// The heaviest stage again, racing a ghost drawn over the course the whole time.
BENCHMARK(BM_PlayFrame_HeaviestStageWithGhost)->Unit(benchmark::kMicrosecond);

}  // namespace
