// Tiles laid edge to edge, as the course background is, drawn through the window's own path: an
// SDL renderer with linear filtering (SDL's offscreen video driver gives one without a display),
// scrolled by fractions of a pixel. No row or column between two tiles may show the transparent
// texels around the frame on the sheet.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/texture2d.h"

using namespace engine;

namespace {

constexpr Pixel kTile{200, 120, 40, 255};
constexpr int kDesignSide = 40;  // points
constexpr float kTilePoints = 8.0f;

// Mesa's GL driver keeps state for the whole process, and SDL_VideoQuit unloads it before leak
// reports are made, so they cannot name its library for a suppression: what this thread allocates
// while the window lives is left out of the leak check in sanitized builds.
struct DriverAllocationsUnchecked {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsUnchecked() { __lsan_disable(); }
    ~DriverAllocationsUnchecked() { __lsan_enable(); }
#endif
};

// A window-less GL renderer from SDL's offscreen driver, for as long as the fixture lives.
class OffscreenWindow {
public:
    OffscreenWindow(int width, int height) {
        if (SDL_VideoInit("offscreen") != 0) {
            error_ = std::string("offscreen video: ") + SDL_GetError();
            return;
        }
        videoUp_ = true;
        window_ = SDL_CreateWindow("seams", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("window: ") + SDL_GetError();
            return;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) error_ = std::string("accelerated renderer: ") + SDL_GetError();
    }
    ~OffscreenWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_VideoQuit();
    }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& error() const { return error_; }

private:
    DriverAllocationsUnchecked uncheckedDriver_;  // first member: made before, ended after the rest
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

struct SeamCase {
    const char* name;
    int windowPixels;  // the window's side: 80 is 2 pixels a point, as the art; 90 a fitted window
};

class TileSeams : public ::testing::TestWithParam<SeamCase> {
protected:
    void SetUp() override { setContentScaleFactor(2.0f); }
    void TearDown() override { setContentScaleFactor(1.0f); }
};

TEST_P(TileSeams, NoSeamBetweenTilesAtAnySubPixelScroll) {
    const SeamCase& c = GetParam();
    AutoreleasePool pool;
    std::unique_ptr<OffscreenWindow> window = std::make_unique<OffscreenWindow>(c.windowPixels, c.windowPixels);
    ASSERT_TRUE(window->error().empty()) << window->error();
    {
        // A sheet with one 16 x 16 pixel frame (8 points at 2 pixels a point) two pixels in from the
        // corner; everything around it is transparent, as between the frames of a packed sheet.
        Image sheet(32, 32, Pixel{0, 0, 0, 0});
        sheet.fillRect(2, 2, 16, 16, kTile);
        RefPtr<Texture2D> texture(Texture2D::createWithImage(sheet, "seam_sheet"));
        ASSERT_TRUE(texture->getTexParameters().linearFilter);

        SdlRenderBackend backend(window->renderer(), false);
        backend.fitDesignSize(kDesignSide, kDesignSide);
        Renderer renderer(&backend);
        renderer.setClearColor({0, 0, 0, 1});

        RefPtr<Node> course(Node::create());
        for (int column = -1; column <= kDesignSide / kTilePoints; ++column) {
            for (int row = -1; row <= kDesignSide / kTilePoints; ++row) {
                Sprite* tile = Sprite::createWithTexture(texture.get(), Rect(1, 1, kTilePoints, kTilePoints));
                tile->setAnchorPoint(Vec2::ZERO);
                tile->setPosition(Vec2(column * kTilePoints, row * kTilePoints));
                course->addChild(tile);
            }
        }

        // Scrolls of a sixteenth of a point at a time through a whole tile, in both directions.
        for (int step = 0; step < 16 * 8; ++step) {
            const float offset = static_cast<float>(step) / 16.0f;
            course->setPosition(Vec2(-offset * 0.5f, -offset));
            renderer.beginFrame();
            course->visit(renderer, AffineTransform::IDENTITY);
            backend.captureNextFrame();
            renderer.endFrame();
            const Image& shot = backend.getCapture();
            ASSERT_EQ(shot.getWidth(), c.windowPixels);
            int seams = 0;
            std::string first;
            for (int y = 0; y < shot.getHeight(); ++y) {
                for (int x = 0; x < shot.getWidth(); ++x) {
                    const Pixel p = shot.getPixel(x, y);
                    const bool off = std::abs(p.r - kTile.r) > 6 || std::abs(p.g - kTile.g) > 6 ||
                                     std::abs(p.b - kTile.b) > 6;
                    if (off && seams++ == 0) {
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p.r) +
                                "," + std::to_string(p.g) + "," + std::to_string(p.b);
                    }
                }
            }
            EXPECT_EQ(seams, 0) << "scrolled " << offset << " points: " << seams << " pixels off the tile colour, first "
                                << first;
            if (seams) break;
        }
        pool.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TileSeams,
                         ::testing::Values(SeamCase{"art_scale", 80}, SeamCase{"fitted_window", 90}),
                         [](const ::testing::TestParamInfo<SeamCase>& info) { return std::string(info.param.name); });

}  // namespace
