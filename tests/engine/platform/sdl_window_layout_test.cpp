// Window geometry: the default frame opens as is where it fits and shrinks with its aspect where it
// does not; mouse positions map back to design points through the letterboxed picture.
#include "engine/platform/sdl_window_layout.h"

#include <gtest/gtest.h>

namespace {

using engine::PixelSize;
using engine::SdlWindowLayout;
using engine::Vec2;
using engine::ViewMapping;

struct FitCase {
    const char* name;
    PixelSize frame, display, expected;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, FrameOrTheLargestSizeOfItsAspectThatFits) {
    EXPECT_EQ(SdlWindowLayout::fitWindow(GetParam().frame, GetParam().display), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFit,
    ::testing::Values(FitCase{"fits", {640, 960}, {1920, 1040}, {640, 960}},
                      FitCase{"exact", {640, 960}, {640, 960}, {640, 960}},
                      FitCase{"laptop", {640, 960}, {1366, 728}, {485, 728}},
                      FitCase{"narrow", {640, 960}, {320, 2000}, {320, 480}},
                      FitCase{"tall_phone", {1080, 1920}, {1920, 1040}, {585, 1040}},
                      FitCase{"unknown_display", {640, 960}, {0, 0}, {640, 960}},
                      FitCase{"tiny_display", {640, 960}, {1, 1}, {1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(WindowToDesign, ExactFitMapsCornersToTheDesignCorners) {
    ViewMapping m = ViewMapping::fit(320, 480, 640, 960);
    Vec2 topLeft = SdlWindowLayout::windowToDesign({0, 0}, m);
    Vec2 bottomRight = SdlWindowLayout::windowToDesign({640, 960}, m);
    Vec2 middle = SdlWindowLayout::windowToDesign({320, 480}, m);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 480);  // y up
    EXPECT_FLOAT_EQ(bottomRight.x, 320);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    EXPECT_FLOAT_EQ(middle.x, 160);
    EXPECT_FLOAT_EQ(middle.y, 240);
}

TEST(WindowToDesign, LetterboxBarsAreOutsideThePicture) {
    // A window widened to 1000 x 960: the 640-wide picture is centred with 180-pixel bars.
    ViewMapping m = ViewMapping::fit(320, 480, 1000, 960);
    Vec2 pictureCorner = SdlWindowLayout::windowToDesign({180, 960}, m);
    EXPECT_FLOAT_EQ(pictureCorner.x, 0);
    EXPECT_FLOAT_EQ(pictureCorner.y, 0);
    EXPECT_LT(SdlWindowLayout::windowToDesign({90, 480}, m).x, 0);
    // Shrunk to half size: window coordinates count double.
    ViewMapping half = ViewMapping::fit(320, 480, 320, 480);
    Vec2 p = SdlWindowLayout::windowToDesign({160, 120}, half);
    EXPECT_FLOAT_EQ(p.x, 160);
    EXPECT_FLOAT_EQ(p.y, 360);
    // A high-density window reports half the pixels in window coordinates.
    Vec2 hd = SdlWindowLayout::windowToDesign({160, 240}, m = ViewMapping::fit(320, 480, 640, 960), Vec2(2, 2));
    EXPECT_FLOAT_EQ(hd.x, 160);
    EXPECT_FLOAT_EQ(hd.y, 240);
}

}  // namespace
