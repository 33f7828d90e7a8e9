// Random numbers for the game, drawn from the system's cryptographic generator: whole numbers in a
// range and the in-place shuffle of a value list.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/value.h"

namespace pelmora {

class RandomHelper {
public:
    // Uniform in [lo, hi] inclusive: lo + (r mod (hi - lo + 1)), r an unsigned 32-bit random
    // number. Bounds given the wrong way round are swapped; the full int range works.
    static int getRandInt(int lo, int hi);

    // Fisher-Yates: for i from size - 1 down to 1, j := r mod (i + 1), swap entries i and j.
    static void randomizedArray(engine::ValueVector& values);

    // One unsigned 32-bit random number.
    static uint32_t getRandom32();

    // Replaces the generator (tests that need known numbers); an empty function restores the
    // system's generator.
    using Source = std::function<uint32_t()>;
    static void setRandomSource(Source source);
};

}  // namespace pelmora
