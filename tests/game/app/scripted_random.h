// A fixture that feeds the game's random helpers a script of known numbers instead of the system's
// generator, restoring the generator after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "engine/platform/secure_random.h"

namespace pelmora::testing {

class ScriptedRandom : public ::testing::Test {
protected:
    void TearDown() override { engine::setRandomSource(nullptr); }
    // The numbers the next random draws return, in order.
    void feed(std::deque<uint32_t> numbers) {
        queue = std::move(numbers);
        engine::setRandomSource([this] {
            const uint32_t r = queue.front();
            queue.pop_front();
            return r;
        });
    }
    std::deque<uint32_t> queue;
};

}  // namespace pelmora::testing
