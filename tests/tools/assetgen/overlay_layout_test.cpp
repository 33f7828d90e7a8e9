// The end-of-play overlay places its pieces by their own sizes: the score label centred in the
// score panel, the bonus ribbon centred one ribbon height above the panel's bottom. The pictures
// and the score font are sized here so that the ribbon stays below the digits it explains.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tools/assetgen/manifest.h"

namespace {

std::optional<assetgen::Frame> frameNamed(const std::string& name) {
    for (const assetgen::SheetSpec& sheet : assetgen::manifest().sheets) {
        for (const assetgen::Frame& frame : sheet.frames()) {
            if (frame.name == name) return frame;
        }
    }
    return std::nullopt;
}

// A "key=value" number of the generated font's "common" line, in pixels.
int commonValue(const std::string& fnt, const std::string& key) {
    std::ifstream in(std::string(PELMORA_RESOURCE_DIR) + "/" + fnt);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) != 0) continue;
        const size_t at = line.find(" " + key + "=");
        if (at != std::string::npos) return std::stoi(line.substr(at + key.size() + 2));
    }
    return -1;
}

}  // namespace

TEST(OverlayLayout, BonusRibbonsStayBelowTheScoreDigits) {
    const std::optional<assetgen::Frame> panel = frameNamed("main_frame_score.png");
    ASSERT_TRUE(panel);
    const int lineHeight = commonValue("fonts/main_font_score_new.fnt", "lineHeight");
    const int base = commonValue("fonts/main_font_score_new.fnt", "base");
    ASSERT_GT(lineHeight, 0);
    ASSERT_GT(base, 0);
    // The label is one line high (two pixels a point), centred in the panel; digits stand on the base line.
    const double labelTop = panel->height / 2 + lineHeight / 4.0;
    const double baseline = labelTop - base / 2.0;
    for (const char* name : {"main_time_bonus_1.5.png", "main_time_bonus_2.png", "main_movie_bonus.png"}) {
        SCOPED_TRACE(name);
        const std::optional<assetgen::Frame> ribbon = frameNamed(name);
        ASSERT_TRUE(ribbon);
        const double ribbonTop = ribbon->height * 1.5;
        EXPECT_LE(ribbonTop, baseline) << "the ribbon covers the foot of the score";
        EXPECT_GE(ribbon->height, 20.0) << "its lettering stays readable";
    }
}
