// Random helpers over the system's cryptographic generator.
#include "game/app/random_helper.h"

#include <sys/random.h>

#include <cerrno>
#include <utility>

namespace pelmora {

namespace {

RandomHelper::Source& source() {
    static RandomHelper::Source s;
    return s;
}

uint32_t systemRandom32() {
    uint32_t r = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = getrandom(bytes + got, sizeof r - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;  // no kernel generator: the bytes read so far (the rest zero) still make a number
        }
    }
    return r;
}

}  // namespace

uint32_t RandomHelper::getRandom32() { return source() ? source()() : systemRandom32(); }

void RandomHelper::setRandomSource(Source s) { source() = std::move(s); }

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
