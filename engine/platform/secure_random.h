// Cryptographic random numbers from the operating system, where the game would call arc4random.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A uniformly distributed 32-bit number from the kernel's generator (getrandom).
uint32_t secureRandom32();

// Uniform in [0, upperBound) without modulo bias; 0 when upperBound is 0 or 1.
uint32_t secureRandomUniform(uint32_t upperBound);

// Replaces the source behind both functions, e.g. with a seeded generator so that a recorded play
// repeats exactly; an empty function restores the kernel's generator.
void setRandomSource(std::function<uint32_t()> source);

}  // namespace engine
