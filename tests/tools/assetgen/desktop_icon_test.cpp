// The desktop icons: one square PNG per size with a transparent corner and an opaque middle, an
// SVG of the same picture, the same bytes on every run of the generator, and a clear error when the folder cannot be
// made.
#include "tools/assetgen/desktop_icon.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Alpha of the pixel at (x, y) of an ARGB32 surface.
int alphaAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, 4);
    return int(pixel >> 24);
}

class DesktopIcons : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
    const fs::path& base = scratch.path();
};

TEST_F(DesktopIcons, EverySizeIsASquareIconOnATransparentGround) {
    std::string error;
    ASSERT_TRUE(assetgen::writeDesktopIcons(base.string(), "game", error)) << error;
    ASSERT_EQ(assetgen::desktopIconSizes(), (std::vector<int>{48, 128, 256}));
    for (int size : assetgen::desktopIconSizes()) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = base / "hicolor" / name / "apps" / "game.png";
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        EXPECT_EQ(alphaAt(png, 0, 0), 0);
        EXPECT_EQ(alphaAt(png, size - 1, size - 1), 0);
        EXPECT_EQ(alphaAt(png, size / 2, size / 2), 255);
        EXPECT_EQ(alphaAt(png, size / 4, size * 3 / 4), 255);
        cairo_surface_destroy(png);
    }
#if CAIRO_HAS_SVG_SURFACE
    const std::string svg = test_support::readBytes((base / "hicolor" / "scalable" / "apps" / "game.svg").string());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
#endif
}

// Two runs of the generator, as two builds would make them (Cairo numbers the SVG's gradients per
// process, so the comparison is between processes).
TEST_F(DesktopIcons, TwoRunsWriteTheSameBytes) {
    for (const char* run : {"a", "b"}) {
        const std::string command =
            std::string("\"") + PELMORA_ASSETGEN_EXE + "\" --icons \"" + (base / run).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(base / "a")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), base / "a");
        EXPECT_TRUE(test_support::readBytes(entry.path().string()) ==
                    test_support::readBytes((base / "b" / relative).string())) << relative << " differs";
    }
    EXPECT_GE(files, assetgen::desktopIconSizes().size());
    for (const auto& entry : fs::recursive_directory_iterator(base / "a")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().stem(), "pelmora") << entry.path();
    }
}

TEST_F(DesktopIcons, AFolderInTheWayIsReported) {
    std::ofstream(base / "hicolor") << "a file where the theme folder goes";
    std::string error;
    EXPECT_FALSE(assetgen::writeDesktopIcons(base.string(), "game", error));
    EXPECT_NE(error.find("hicolor"), std::string::npos) << error;
}

}  // namespace
