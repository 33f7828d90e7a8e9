// Reading and building the largest stage of the game's content (the map with the most objects):
// the TMX file parsed, a world of its size made, and every group built into it, as the play
// scene does before its first frame. The world is dropped outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_application.h"
#include "game/play/game_world.h"
#include "game/stage/stage_map_error.h"
#include "game/stage/world_constructor.h"

namespace {

// The result of the search below; an empty path means that no map with an object was found.
struct LargestStage {
    std::string path;
    int stage = 0;
    long objects = 0;
};

// Counts opening tags in the raw text instead of parsing the maps. A file that cannot be opened
// reads as empty text, counts zero and so cannot win. The strict comparison keeps the lower stage
// number when two maps tie.
LargestStage findLargestStage() {
    LargestStage largest;
    for (int stage = 1; stage <= 50; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "/data/stage_%02d.tmx", stage);
        const std::string path = std::string(PELMORA_RESOURCE_DIR) + name;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        long objects = 0;
        // The space at the end of the search text keeps "<objectgroup" from being counted as an
        // object.
        for (size_t at = text.find("<object "); at != std::string::npos; at = text.find("<object ", at + 1)) ++objects;
        if (objects > largest.objects) largest = {path, stage, objects};
    }
    return largest;
}

// Sets up the shared engine objects that building a world draws on, and stops with false at the
// first sprite sheet that fails to load. A frame of 640 x 960 over a design of 320 x 480 gives two
// pixels per point, in line with the content scale.
bool openEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->setContentScaleFactor(2.0f);
    director->setFrameSize(engine::Size(640, 960));
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(PELMORA_RESOURCE_DIR);
    files->setSearchPaths(pelmora::GameApplication::getSearchPaths());
    // The process id in the name keeps two runs at the same time from sharing one preference file.
    engine::PreferenceStore::setSharedFilePath(
        (std::filesystem::temp_directory_path() / ("pelmora-bench-stage-" + std::to_string(::getpid()))).string());
    engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
    for (const char* sheet : {"main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_effect.plist",
                              "main_gameimage_bg_1.plist"}) {
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) return false;
    }
    return true;
}

void BM_StageLoad(benchmark::State& state) {
    if (!openEngine()) {
        state.SkipWithError("the course sheets are not in the resource root");
        return;
    }
    const LargestStage largest = findLargestStage();
    if (largest.path.empty()) {
        state.SkipWithError("no stage maps in the resource root");
        return;
    }
    state.SetLabel("stage " + std::to_string(largest.stage) + ", " + std::to_string(largest.objects) + " objects");
    // A map that cannot be built throws, from the warm-up or from a timed pass, and the benchmark
    // is then reported as skipped with the error's text.
    try {
        // The first build loads the floor texture and the body definitions, as the first play does.
        engine::RefPtr<pelmora::GameWorld> warm = pelmora::WorldConstructor::createWorldFromFile(largest.path, largest.stage);
        for (auto _ : state) {
            engine::RefPtr<pelmora::GameWorld> world =
                pelmora::WorldConstructor::createWorldFromFile(largest.path, largest.stage);
            benchmark::DoNotOptimize(world.get());
            state.PauseTiming();
            // Both steps are needed to free the world off the clock: the first drops this loop's
            // reference, the second those still waiting in the pool. Clearing on each pass also
            // stops the pool from growing with the iteration count.
            world = nullptr;
            engine::AutoreleasePool::base().clear();
            state.ResumeTiming();
        }
    } catch (const pelmora::StageMapError& error) {
        state.SkipWithError(error.what());
    }
    // Reached after a throw as well, so objects left in the pool by a half-finished build are
    // released here.
    engine::AutoreleasePool::base().clear();
}
BENCHMARK(BM_StageLoad)->Unit(benchmark::kMillisecond);

}  // namespace
