// The random source: kernel numbers cover the whole 32-bit range, the bounded draw stays in bounds
// and hits every value, and a replaced source is used until restored.
#include "engine/platform/secure_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(SecureRandom, KernelNumbersSpreadOverAllBits) {
    uint32_t orBits = 0, andBits = 0xFFFFFFFFu;
    std::set<uint32_t> seen;
    for (int i = 0; i < 256; ++i) {
        uint32_t r = engine::secureRandom32();
        orBits |= r;
        andBits &= r;
        seen.insert(r);
    }
    // With 256 draws every bit is set at least once and cleared at least once, except with
    // probability 2^-250 or so; repeats are as unlikely.
    EXPECT_EQ(orBits, 0xFFFFFFFFu);
    EXPECT_EQ(andBits, 0u);
    EXPECT_GT(seen.size(), 250u);
}

TEST(SecureRandom, UniformStaysInBoundsAndReachesEveryValue) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        uint32_t r = engine::secureRandomUniform(11);
        ASSERT_LT(r, 11u);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(engine::secureRandomUniform(0), 0u);
    EXPECT_EQ(engine::secureRandomUniform(1), 0u);
}

TEST(SecureRandom, AReplacedSourceIsUsedUntilRestored) {
    std::vector<uint32_t> script = {0u, 5u, 0xFFFFFFFFu, 7u};
    size_t next = 0;
    engine::setRandomSource([&] { return script[next++ % script.size()]; });
    EXPECT_EQ(engine::secureRandom32(), 0u);
    EXPECT_EQ(engine::secureRandom32(), 5u);
    // Only draws below 2^32 mod 10 = 6 are redrawn, so 0xFFFFFFFF is taken: 0xFFFFFFFF % 10 = 5.
    EXPECT_EQ(engine::secureRandomUniform(10), 5u);
    engine::setRandomSource({});
    next = 0;
    engine::secureRandom32();
    EXPECT_EQ(next, 0u);
}

TEST(SecureRandom, UniformRejectsTheBiasedLowValues) {
    // For a bound of 10, draws below 2^32 mod 10 = 6 are redrawn.
    std::vector<uint32_t> script = {3u, 5u, 6u};
    size_t next = 0;
    engine::setRandomSource([&] { return script[next++]; });
    EXPECT_EQ(engine::secureRandomUniform(10), 6u);
    EXPECT_EQ(next, 3u);
    engine::setRandomSource({});
}

}  // namespace
