// Launch arithmetic for the frame sizes that matter: phones, tablets, landscape and square frames.
#include "game/app/launch_layout.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Derives the launch layout from a frame size alone and compares it with a table. A frame taller
// than wide gets the 320 x 480 design, the others 480 x 320. The window keeps the design width and
// takes the height that matches the frame's aspect, rounded up to a whole point. The content scale
// is 2 throughout.
struct FrameCase {
    int fw, fh;
    bool portrait;
    float designW, designH;
    float windowW, windowH;
};

class LaunchArithmetic : public ::testing::TestWithParam<FrameCase> {};

TEST_P(LaunchArithmetic, GivesDesignScaleAndWindow) {
    const FrameCase& c = GetParam();
    const LaunchLayout l = LaunchLayout::forFrame(c.fw, c.fh);
    EXPECT_EQ(l.portrait, c.portrait);
    EXPECT_EQ(l.designSize, engine::Size(c.designW, c.designH));
    EXPECT_EQ(l.contentScaleFactor, 2.0f);
    EXPECT_EQ(l.windowSize, engine::Size(c.windowW, c.windowH)) << l.windowSize.width << " x " << l.windowSize.height;
}

// The window height is not tied to the design height: 1920 x 1080 gives 480 * 1080 / 1920 = 270,
// below the design's 320, and the square gives 480, above it. A width of 0 would leave nothing to
// divide by, so that frame gets a fixed substitute.
INSTANTIATE_TEST_SUITE_P(Frames, LaunchArithmetic,
                         ::testing::Values(FrameCase{1080, 1920, true, 320, 480, 320, 569},   // 568.9 rounds up
                                           FrameCase{1536, 2048, true, 320, 480, 320, 427},   // 3:4 tablet
                                           FrameCase{640, 960, true, 320, 480, 320, 480},     // exactly 2:3
                                           FrameCase{640, 1136, true, 320, 480, 320, 568},    // exact, no extra point
                                           FrameCase{1125, 2436, true, 320, 480, 320, 693},   // 692.9
                                           FrameCase{1, 2, true, 320, 480, 320, 640},
                                           FrameCase{960, 640, false, 480, 320, 480, 320},    // landscape
                                           FrameCase{1920, 1080, false, 480, 320, 480, 270},
                                           FrameCase{1000, 1000, false, 480, 320, 480, 480},  // square: landscape
                                           FrameCase{720, 1280, true, 320, 480, 320, 569},    // 9:16, 568.9
                                           FrameCase{0, 960, true, 320, 480, 320, 569}));     // nonsense: 720 x 1280

}  // namespace
}  // namespace pelmora
