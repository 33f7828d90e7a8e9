// Random numbers for the game, drawn from the system's cryptographic generator: whole numbers in a
// range and the in-place shuffle of a value list.
#pragma once

#include <cstdint>

#include "engine/base/value.h"

namespace pelmora {

class RandomHelper {
public:
    // Uniform in [lo, hi] inclusive: lo + (r mod (hi - lo + 1)), r an unsigned 32-bit random
    // number. Bounds given the wrong way round are swapped; the full int range works.
    static int getRandInt(int lo, int hi);

    // Fisher-Yates: for i from size - 1 down to 1, j := r mod (i + 1), swap entries i and j.
    static void randomizedArray(engine::ValueVector& values);

    // One unsigned 32-bit random number (engine::secureRandom32; engine::setRandomSource replaces
    // the generator for runs that must repeat).
    static uint32_t getRandom32();
};

}  // namespace pelmora
