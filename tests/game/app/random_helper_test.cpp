// Random helpers: the range formula with known numbers, coverage with the real generator, and the
// shuffle's exact swaps.
#include "game/app/random_helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/platform/secure_random.h"
#include "tests/game/app/scripted_random.h"

namespace pelmora {
namespace {

using testing::ScriptedRandom;

// Pins down the exact results of the range and shuffle helpers by feeding them known numbers, then
// runs them on the system's generator to check range and completeness. In the scripted tests an
// empty queue at the end proves how many numbers were drawn, so the fed list has to match the
// calls one for one and in order.
TEST_F(ScriptedRandom, RangeIsLoPlusRemainder) {
    feed({0, 10, 11, 0xFFFFFFFFu, 7, 123456789, 0xFFFFFFFFu, 0});
    EXPECT_EQ(RandomHelper::getRandInt(40, 50), 40);
    EXPECT_EQ(RandomHelper::getRandInt(40, 50), 50);
    EXPECT_EQ(RandomHelper::getRandInt(40, 50), 40);               // 11 mod 11
    // 4294967295 mod 11 is 3, so this gives 43.
    EXPECT_EQ(RandomHelper::getRandInt(40, 50), 40 + 4294967295u % 11);
    // A range of one value still draws a number, here the 7.
    EXPECT_EQ(RandomHelper::getRandInt(5, 5), 5);
    // 123456789 mod 7 is 1, so this gives -2.
    EXPECT_EQ(RandomHelper::getRandInt(-3, 3), -3 + 123456789 % 7);
    EXPECT_EQ(RandomHelper::getRandInt(INT_MIN, INT_MAX), INT_MAX);  // full range, no overflow
    EXPECT_EQ(RandomHelper::getRandInt(9, 1), 1);                    // swapped bounds
    EXPECT_TRUE(queue.empty());
}

TEST(RandomHelperSystem, CoversTheRangeAndStaysInIt) {
    std::set<int> seen;
    // With eleven values, the chance that 2000 fair draws miss a given one is about e to the power
    // -190.
    for (int k = 0; k < 2000; ++k) {
        const int v = RandomHelper::getRandInt(40, 50);
        ASSERT_GE(v, 40);
        ASSERT_LE(v, 50);
        seen.insert(v);
        ASSERT_EQ(RandomHelper::getRandInt(5, 5), 5);
    }
    EXPECT_EQ(seen.size(), 11u);
}

TEST_F(ScriptedRandom, ShuffleSwapsFromTheEndDown) {
    engine::ValueVector v{engine::Value(0), engine::Value(1), engine::Value(2), engine::Value(3)};
    // i = 3: j = 5 mod 4 = 1; i = 2: j = 2 mod 3 = 2 (stays); i = 1: j = 4 mod 2 = 0.
    feed({5, 2, 4});
    // The list goes from 0 1 2 3 to 0 3 2 1, stays so, then becomes 3 0 2 1.
    RandomHelper::randomizedArray(v);
    std::vector<int> got;
    for (const auto& x : v) got.push_back(x.asInt());
    EXPECT_EQ(got, (std::vector<int>{3, 0, 2, 1}));
    EXPECT_TRUE(queue.empty());

    engine::ValueVector one{engine::Value("only")}, none;
    // The queue is already empty, so a draw would have nothing to return.
    RandomHelper::randomizedArray(one);  // draws nothing
    RandomHelper::randomizedArray(none);
    EXPECT_EQ(one.front().asString(), "only");
}

TEST(RandomHelperSystem, ShuffleKeepsEveryEntry) {
    engine::ValueVector v;
    for (int k = 0; k < 50; ++k) v.emplace_back(k);
    RandomHelper::randomizedArray(v);
    std::set<int> values;
    for (const auto& x : v) values.insert(x.asInt());
    EXPECT_EQ(values.size(), 50u);
}

}  // namespace
}  // namespace pelmora
