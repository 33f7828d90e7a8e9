// Random helpers over the system's cryptographic generator.
#include "game/app/random_helper.h"

#include <utility>

#include "engine/platform/secure_random.h"

namespace pelmora {

uint32_t RandomHelper::getRandom32() { return engine::secureRandom32(); }

int RandomHelper::getRandInt(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // The width can be 2^32 for the full int range, so the modulo is taken in 64 bits.
    const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t offset = static_cast<uint64_t>(getRandom32()) % width;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(offset));
}

void RandomHelper::randomizedArray(engine::ValueVector& values) {
    if (values.size() < 2) return;
    for (size_t i = values.size() - 1; i >= 1; --i) {
        const size_t j = getRandom32() % (i + 1);
        if (i != j) std::swap(values[i], values[j]);
    }
}

}  // namespace pelmora
