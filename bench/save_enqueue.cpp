// Main-thread cost of one queued save: the coin change, its snapshot map and the enqueue. The
// save thread runs as in the game; the manager is renewed now and then, outside the timing, so
// the queue stays as short as it is in play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/save/user_data_manager.h"

namespace {

void BM_QueuedSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string path = (std::filesystem::path(pattern) / pelmora::SaveLoadComponent::kFileName).string();
    auto manager = std::make_unique<pelmora::UserDataManager>(std::make_unique<pelmora::SaveLoadComponent>(path));
    constexpr int kSavesPerManager = 64;
    int saves = 0;
    for (auto _ : state) {
        manager->addCoin(1);
        if (++saves == kSavesPerManager) {
            state.PauseTiming();
            manager.reset();
            manager = std::make_unique<pelmora::UserDataManager>(std::make_unique<pelmora::SaveLoadComponent>(path));
            saves = 0;
            state.ResumeTiming();
        }
    }
    manager.reset();
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_QueuedSave)->Unit(benchmark::kMicrosecond);

}  // namespace
