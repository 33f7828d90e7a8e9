// The demo scene through the headless screenshot backend: every element shows where it stands.
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"
#include "tools/engine_demo/demo_scene.h"

using namespace engine;
namespace L = engine_demo::layout;

namespace {

// Renders the demo scene into memory with the software backend and compares single pixels and
// pixel counts with the demo's own layout constants. The fixture does the work in a fixed order:
// it writes the assets, sets up the shared director with its renderer, runs the scene for twelve
// frames and keeps the picture in shot_. The test then only reads that picture, giving positions
// in design points with y upwards, which the fixture turns into pixels at two per point with y
// downwards. The colour comparison here ignores alpha.
bool near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Pixel p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: CTest runs cases in parallel processes.
        dir_ = std::string(PELMORA_BINARY_DIR) + "/test_scratch/demo_" + std::to_string(::getpid());
        // The assets must be on disk before createDemoScene is given the folder.
        ASSERT_TRUE(engine_demo::writeDemoAssets(dir_));
        auto* director = Director::getInstance();
        director->reset();
        director->setContentScaleFactor(2.0f);
        // 320 x 480 points at 2 pixels a point fill the 640 x 960 backend exactly; at() and
        // count() repeat these numbers and must change with them.
        backend_.setDesignMapping(320, 480, 2.0f);
        // Color4F takes channels from 0 to 1, hence the division by 255.
        renderer_.setClearColor(Color4F(L::clear.r / 255.0f, L::clear.g / 255.0f, L::clear.b / 255.0f, 1));
        director->setRenderer(&renderer_);
        Scene* scene = engine_demo::createDemoScene(dir_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        // Fixed steps, 0.2 seconds in all, so the picture does not depend on how fast the machine
        // runs.
        for (int i = 0; i < 12; ++i) director->mainLoop(1.0f / 60.0f);
        shot_ = backend_.readPixels();
        ASSERT_TRUE(shot_.saveToPng(dir_ + "/engine_demo_headless.png"));
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failure without throwing, so the resets below still
        // run.
        std::filesystem::remove_all(dir_, ignored);
        // The director was given the address of renderer_, a member of this fixture, so it is
        // reset before the fixture goes away.
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        setContentScaleFactor(1.0f);
    }
    // The pixel at a design point.
    Pixel at(float x, float y) const { return shot_.getPixel(int(x * 2), int(960 - y * 2)); }
    // How many pixels of a design rectangle match `colour`.
    int count(Rect r, const std::function<bool(Pixel)>& match) const {
        int n = 0;
        // Design y grows upwards and pixel rows downwards, so the rectangle's top edge gives the
        // first row. Rect(0, 220, 40, 40) covers rows 440 to 519 and columns 0 to 79, 6400 pixels.
        for (int py = int(960 - r.getMaxY() * 2); py < int(960 - r.getMinY() * 2); ++py)
            for (int px = int(r.getMinX() * 2); px < int(r.getMaxX() * 2); ++px) n += match(shot_.getPixel(px, py));
        return n;
    }

    std::string dir_;
    // Declared before renderer_, which takes its address: members are built in this order and
    // destroyed in reverse.
    SoftwareRenderBackend backend_{640, 960};
    Renderer renderer_{&backend_};
    Image shot_;
};

}  // namespace

TEST_F(DemoSceneTest, EveryElementShowsWhereItStands) {
    struct Probe {
        const char* what;
        Vec2 where;
        Pixel expected;
    };
    // Offsets are in points from an element's layout position. For the floor, divide by 16 and add
    // the square numbers: an even sum is dark, an odd one light. {44, 76} is square 2, 4 and dark;
    // {148, 108} is square 9, 6 and light.
    const Probe probes[] = {
        {"sheet sprite centre", L::sheetSprite, L::red},
        {"sheet sprite inside its right edge", L::sheetSprite + Vec2(18, 14), L::red},
        {"right of the sheet sprite", L::sheetSprite + Vec2(23, 0), L::clear},
        {"nine-slice left cap (4 points kept)", L::nineSlice + Vec2(-58, 0), L::blue},
        {"nine-slice stretched middle", L::nineSlice + Vec2(0, 10), L::yellow},
        {"nine-slice right cap", L::nineSlice + Vec2(58, -12), L::blue},
        {"bitmap label glyph A", L::bitmapLabel + Vec2(-10, 0), L::green},
        {"bitmap label glyph B", L::bitmapLabel + Vec2(10, 0), L::cyan},
        {"between the glyphs", L::bitmapLabel + Vec2(-1.5f, 0), L::clear},
        {"progress bar filled quarter", L::progressBar + Vec2(-25, 0), L::magenta},
        {"progress bar empty quarter", L::progressBar + Vec2(25, 0), L::clear},
        // The checker's 16-point squares, anchored at the world origin: the square at the origin shows
        // the image's bottom-left (dark) quarter.
        {"floor square at the origin", {12, 12}, L::checkerDark},
        {"floor next square right", {20, 12}, L::checkerLight},
        {"floor next square up", {12, 20}, L::checkerLight},
        {"floor repeats every 32 points", {44, 76}, L::checkerDark},
        {"floor repeats, far corner", {148, 108}, L::checkerLight},
        {"outside the floor's cut corner", {12, 138}, L::clear},
        {"joystick thumb pushed right", L::joystick + Vec2(20, 0), L::stickThumb},
        {"joystick background", L::joystick + Vec2(-30, 0), L::stickBack},
        {"outside the joystick", L::joystick + Vec2(0, 45), L::clear},
    };
    for (const Probe& p : probes) {
        Pixel got = at(p.where.x, p.where.y);
        EXPECT_TRUE(near(got, p.expected, 12)) << p.what << ": got " << describe(got) << " expected " << describe(p.expected);
    }
    // TrueType text: white glyph pixels inside its box, none far beside it.
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(count(Rect(L::trueTypeLabel.x - 40, L::trueTypeLabel.y - 15, 80, 30), white), 300);
    // This strip ends 25 points below the label's position, 10 points clear of the box counted
    // above.
    EXPECT_EQ(count(Rect(L::trueTypeLabel.x - 40, L::trueTypeLabel.y - 45, 80, 20), white), 0);
    // The burst: bright additive orange around the emitter, nothing far away.
    auto orange = [](Pixel p) { return p.r > 150 && p.g > 60 && p.b < 120; };
    // The box is 120 x 120 pixels, so 500 asks for only a small part of its 14400; the exact
    // spread of the particles does not matter.
    EXPECT_GT(count(Rect(L::particles.x - 30, L::particles.y - 30, 60, 60), orange), 500);
    EXPECT_EQ(count(Rect(0, 220, 40, 40), orange), 0);
}
