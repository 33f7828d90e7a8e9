// How long the content readers take on the game's own files: a stage map (read before every play)
// and the body definitions (loaded by every world construction, then served from the cache).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/plist_reader.h"
#include "engine/assets/tmx_reader.h"

namespace {

const std::string kResources = PELMORA_RESOURCE_DIR;

void BM_ReadStageMap(benchmark::State& state) {
    const std::string path = kResources + "/data/stage_01.tmx";
    for (auto _ : state) {
        auto map = engine::TMXReader::readFile(path, 2.0f);
        if (!map.ok()) {
            state.SkipWithError(map.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(map.value().objectGroups.size());
    }
}
BENCHMARK(BM_ReadStageMap)->Unit(benchmark::kMicrosecond);

void BM_ReadBodyDefinitions(benchmark::State& state) {
    const std::string path = kResources + "/data/enemy.plist";
    for (auto _ : state) {
        auto bodies = engine::PhysicsShapeCache::readBodyDefinitions(path, 2.0f);
        if (!bodies.ok()) {
            state.SkipWithError(bodies.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(bodies.value().size());
    }
}
BENCHMARK(BM_ReadBodyDefinitions)->Unit(benchmark::kMicrosecond);

void BM_ReadSpriteSheetPlist(benchmark::State& state) {
    const std::string path = kResources + "/images/main_gameimage_1.plist";
    for (auto _ : state) {
        auto sheet = engine::PlistReader::readDictionaryFromFile(path);
        if (!sheet.ok()) {
            state.SkipWithError(sheet.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(sheet.value().size());
    }
}
BENCHMARK(BM_ReadSpriteSheetPlist)->Unit(benchmark::kMicrosecond);

}  // namespace
