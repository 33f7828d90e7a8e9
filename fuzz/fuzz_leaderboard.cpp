// Fuzz body: a leaderboard.json through the local ranking's reader; whatever boards it reads, the
// writer writes and the reader reads back equal.
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/bridge/local_ranking.h"

namespace pelmora::fuzz {

int fuzzOneLeaderboard(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto boards = bridge::LocalRanking::fromJson(text, &why);
    PELMORA_FUZZ_CHECK(boards.has_value() == why.empty(), "a refusal, and only a refusal, says why");
    if (!boards) return 0;
    const auto again = bridge::LocalRanking::fromJson(bridge::LocalRanking::toJson(*boards));
    PELMORA_FUZZ_CHECK(again.has_value(), "what the writer writes, the reader reads");
    PELMORA_FUZZ_CHECK(*again == *boards, "what the writer writes reads back equal");
    return 0;
}

}  // namespace pelmora::fuzz
