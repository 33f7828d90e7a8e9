// Fixed-step pacing: whatever the display's refresh rate, one second of real time gives the same
// number of game frames.
#include "engine/platform/sdl_frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hands SdlFramePacer made-up tick lengths in seconds and sums or compares the frames that advance
// says are due, so no real clock is involved. Time left over from one call counts towards the
// next, which makes the order of calls within a test matter.
struct RefreshCase {
    const char* name;
    double hz;
};

class PacerRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(PacerRefresh, OneSecondIsSixtyFramesAtAnyRefreshRate) {
    engine::SdlFramePacer pacer(1.0 / 60.0);
    int frames = 0;
    // Ten seconds' worth of ticks. A fractional rate is cut to whole ticks, 59.94 giving 599, and
    // the tolerance of one frame covers that and rounding in the sums.
    int ticks = static_cast<int>(GetParam().hz * 10);
    for (int i = 0; i < ticks; ++i) frames += pacer.advance(1.0 / GetParam().hz);
    EXPECT_NEAR(frames, 600, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacerRefresh,
                         ::testing::Values(RefreshCase{"hz30", 30}, RefreshCase{"hz59_94", 59.94}, RefreshCase{"hz60", 60},
                                           RefreshCase{"hz75", 75}, RefreshCase{"hz120", 120}, RefreshCase{"hz144", 144},
                                           RefreshCase{"hz240", 240}),
                         [](const auto& info) { return info.param.name; });

TEST(SdlFramePacer, FastTicksRunNoFrameUntilOneIsDue) {
    engine::SdlFramePacer pacer(1.0 / 60.0);
    EXPECT_EQ(pacer.advance(1.0 / 144.0), 0);
    EXPECT_EQ(pacer.advance(1.0 / 144.0), 0);
    // Two ticks make 13.9 ms of the 16.7 ms a frame takes, leaving 2.8 ms; the third tick brings
    // 20.8 ms and passes the mark.
    EXPECT_NEAR(pacer.timeUntilNextFrame(), 1.0 / 60.0 - 2.0 / 144.0, 1e-9);
    EXPECT_EQ(pacer.advance(1.0 / 144.0), 1);
}

TEST(SdlFramePacer, LagCatchesUpAtMostTheCapAndDropsTheRest) {
    engine::SdlFramePacer pacer(1.0 / 60.0, 5);
    EXPECT_EQ(pacer.advance(3.0 / 60.0), 3);
    EXPECT_EQ(pacer.advance(0.2), 5);  // 12 frames behind
    EXPECT_EQ(pacer.advance(0.0), 0);  // the backlog is gone, not spread over later ticks
    EXPECT_NEAR(pacer.timeUntilNextFrame(), 1.0 / 60.0, 1e-12);
}

TEST(SdlFramePacer, AStallGivesOneFrameAndIsForgotten) {
    engine::SdlFramePacer pacer(1.0 / 60.0, 5, 0.25);
    pacer.advance(0.01);
    // Three seconds lie beyond the 0.25 given to the constructor, so one frame results, not the
    // catch-up cap of five.
    EXPECT_EQ(pacer.advance(3.0), 1);
    EXPECT_EQ(pacer.advance(0.0), 0);
    EXPECT_NEAR(pacer.timeUntilNextFrame(), 1.0 / 60.0, 1e-12);
}

TEST(SdlFramePacer, GarbageTimeAndResetAndInterval) {
    engine::SdlFramePacer pacer(1.0 / 60.0);
    EXPECT_EQ(pacer.advance(-1.0), 0);
    EXPECT_EQ(pacer.advance(std::nan("")), 0);
    pacer.advance(0.01);
    pacer.reset();
    // Without the reset, 0.01 + 0.01 would exceed 1 / 60 and a frame would be due.
    EXPECT_EQ(pacer.advance(0.01), 0);
    pacer.setInterval(0);  // ignored
    EXPECT_DOUBLE_EQ(pacer.getInterval(), 1.0 / 60.0);
    pacer.setInterval(1.0 / 30.0);
    // The 0.01 from before the interval change still counts: 0.01 + 0.03 = 0.04 passes 1 / 30,
    // which 0.03 alone would not.
    EXPECT_EQ(pacer.advance(0.03), 1);
}

}  // namespace
