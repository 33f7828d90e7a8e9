// The command queue: merging into draws, and the pixels the software backend produces from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"
#include "engine/render/texture2d.h"

using namespace engine;

namespace {

// Queues textured quads in a Renderer and checks the outcome from two sides: the null backend
// tells how many draws and vertices arrive, and the software backend gives the pixels they
// produce. A test opens a frame, queues through quad(), closes the frame and only then reads the
// backend or the frame statistics. Tests that make textures open an AutoreleasePool first. The
// last tests leave the queue and check image files and the letterbox arithmetic on their own.
RefPtr<Texture2D> solidTexture(Pixel p, int w = 4, int h = 4) {
    return RefPtr<Texture2D>(Texture2D::createWithImage(Image(w, h, p), "solid"));
}

// A quad covering the design rectangle, full texture.
void quad(Renderer& r, const Texture2D* t, Rect rc, Color4B c = Color4B::WHITE,
          BlendFunc blend = BlendFunc::alphaNonPremultiplied(), TextureEffect effect = TextureEffect::None) {
    // Corners in the order bottom-left, bottom-right, top-left, top-right. The texture's v is 1 at
    // the bottom edge because image rows run downwards while design y runs upwards, so the image's
    // first row lands at the top of the quad.
    TexturedVertex q[4] = {{{rc.getMinX(), rc.getMinY()}, c, {0, 1}},
                           {{rc.getMaxX(), rc.getMinY()}, c, {1, 1}},
                           {{rc.getMinX(), rc.getMaxY()}, c, {0, 0}},
                           {{rc.getMaxX(), rc.getMaxY()}, c, {1, 0}}};
    r.addQuad(t, blend, q, effect);
}

// Compares alpha as well as colour; the default tolerance leaves room for rounding in blending and
// sampling.
bool near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace

TEST(Renderer, MergesConsecutiveCommandsOfOneTextureAndBlend) {
    AutoreleasePool pool;
    auto a = solidTexture({255, 0, 0, 255});
    auto b = solidTexture({0, 255, 0, 255});
    NullRenderBackend backend;
    Renderer renderer(&backend);

    struct Case {
        const char* name;
        // A null texture stands for a quad drawn in its vertex colour only.
        std::vector<std::pair<const Texture2D*, BlendFunc>> commands;
        size_t draws;
    };
    const BlendFunc alpha = BlendFunc::alphaNonPremultiplied();
    const BlendFunc add = BlendFunc::additive();
    // Only neighbours may merge. In a, b, a the two quads of the first texture stay apart, since
    // joining them would move one past b and change what lies on top.
    const Case cases[] = {
        {"one texture", {{a, alpha}, {a, alpha}, {a, alpha}}, 1},
        {"alternating textures", {{a, alpha}, {b, alpha}, {a, alpha}}, 3},
        {"blend change splits", {{a, alpha}, {a, add}, {a, add}}, 2},
        {"colour only merges", {{nullptr, alpha}, {nullptr, alpha}}, 1},
        {"empty frame", {}, 0},
    };
    // One renderer and backend serve all cases, so the counts must start afresh with each frame.
    for (const Case& c : cases) {
        renderer.beginFrame();
        for (auto& [texture, blend] : c.commands) quad(renderer, texture, {0, 0, 10, 10}, Color4B::WHITE, blend);
        renderer.endFrame();
        EXPECT_EQ(backend.getDrawCount(), c.draws) << c.name;
        // A quad arrives as two triangles, 6 vertices, whether or not it was merged: three quads
        // of one texture make 18 vertices in 1 draw.
        EXPECT_EQ(backend.getVertexCount(), c.commands.size() * 6) << c.name;
        EXPECT_EQ(renderer.getLastFrameStats().commands, c.commands.size()) << c.name;
    }
}

// The two quads share texture and blend and differ only in their effect, so the effect must be
// part of what decides a merge.
TEST(Renderer, GreyEffectIsItsOwnBatch) {
    AutoreleasePool pool;
    auto a = solidTexture({255, 0, 0, 255});
    NullRenderBackend backend;
    Renderer renderer(&backend);
    renderer.beginFrame();
    quad(renderer, a, {0, 0, 1, 1});
    quad(renderer, a, {0, 0, 1, 1}, Color4B::WHITE, BlendFunc::alphaNonPremultiplied(), TextureEffect::Grayscale);
    renderer.endFrame();
    // Fatal on failure, because the next line indexes the second draw.
    ASSERT_EQ(backend.getDrawCount(), 2u);
    EXPECT_EQ(backend.getDraws()[1].effect, TextureEffect::Grayscale);
}

TEST(Renderer, DropsIncompleteTriangles) {
    NullRenderBackend backend;
    Renderer renderer(&backend);
    TexturedVertex v[5] = {};
    renderer.beginFrame();
    // Five vertices hold one whole triangle, so 3 are kept and 2 dropped. The call with 2 holds
    // none and must not even count as a command.
    renderer.addTriangles(nullptr, BlendFunc::alphaNonPremultiplied(), v, 5);
    renderer.addTriangles(nullptr, BlendFunc::alphaNonPremultiplied(), v, 2);
    renderer.endFrame();
    EXPECT_EQ(backend.getVertexCount(), 3u);
    EXPECT_EQ(renderer.getLastFrameStats().commands, 1u);
}

TEST(SoftwareBackend, MapsDesignPointsToPixelsWithScaleAndFlip) {
    AutoreleasePool pool;
    // A texture whose top half is red and bottom half blue: the top row of the image must land at
    // the top of the quad on screen.
    Image img(4, 4, {0, 0, 255, 255});
    // Image rows count from the top, so this fills the upper two of the four rows.
    img.fillRect(0, 0, 4, 2, {255, 0, 0, 255});
    RefPtr<Texture2D> tex(Texture2D::createWithImage(img, "halves"));
    SoftwareRenderBackend backend(40, 60);
    ASSERT_TRUE(backend.isValid());
    backend.setDesignMapping(20, 30, 2.0f);
    Renderer renderer(&backend);
    renderer.setClearColor({0, 0, 0, 1});
    renderer.beginFrame();
    quad(renderer, tex, {0, 0, 10, 10});  // design bottom-left 10x10 -> pixels x 0..20, y 40..60
    renderer.endFrame();
    Image shot = backend.readPixels();
    // The quad covers pixel rows 40 to 59. Row 44 is in its upper half and must be red; row 56 is
    // in its lower half and must be blue.
    EXPECT_TRUE(near(shot.getPixel(10, 44), {255, 0, 0, 255})) << "upper half of the quad";
    EXPECT_TRUE(near(shot.getPixel(10, 56), {0, 0, 255, 255})) << "lower half of the quad";
    EXPECT_TRUE(near(shot.getPixel(30, 50), {0, 0, 0, 255})) << "right of the quad";
    EXPECT_TRUE(near(shot.getPixel(10, 30), {0, 0, 0, 255})) << "above the quad";
}

TEST(SoftwareBackend, FittedDesignAreaKeepsTheLetterboxBarsClear) {
    AutoreleasePool pool;
    RefPtr<Texture2D> white = solidTexture({255, 255, 255, 255});
    SoftwareRenderBackend backend(60, 30);
    ASSERT_TRUE(backend.isValid());
    backend.fitDesignSize(10, 10);  // 30 x 30 pixels in the middle, bars of 15 on either side
    Renderer renderer(&backend);
    renderer.setClearColor({0, 0, 0, 1});
    renderer.beginFrame();
    // At 3 pixels a point this quad would reach from column -15 to 75, over both bars, so the bars
    // stay black only if drawing is cut at the design area.
    quad(renderer, white, {-10, -10, 30, 30});  // far past the design area on every side
    renderer.endFrame();
    Image shot = backend.readPixels();
    struct Case {
        int x, y;
        Pixel expected;
        const char* where;
    };
    // The picture takes columns 15 to 44. The pairs 14 and 15, 44 and 45 test both sides of each
    // edge, where a clip wrong by one pixel would show.
    const Case cases[] = {
        {5, 15, {0, 0, 0, 255}, "left bar"},        {55, 15, {0, 0, 0, 255}, "right bar"},
        {14, 15, {0, 0, 0, 255}, "left bar's edge"}, {15, 15, {255, 255, 255, 255}, "picture's left edge"},
        {30, 0, {255, 255, 255, 255}, "picture's top"}, {44, 29, {255, 255, 255, 255}, "picture's corner"},
        {45, 15, {0, 0, 0, 255}, "right bar's edge"},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(shot.getPixel(c.x, c.y), c.expected)) << c.where;
}

TEST(SoftwareBackend, VertexColourTintsAndGreyEffectRemovesHue) {
    AutoreleasePool pool;
    auto white = solidTexture({255, 255, 255, 255});
    auto red = solidTexture({255, 0, 0, 255});
    SoftwareRenderBackend backend(30, 10);
    backend.setDesignMapping(30, 10, 1.0f);
    Renderer renderer(&backend);
    renderer.beginFrame();
    quad(renderer, white, {0, 0, 10, 10}, Color4B(0, 255, 0, 255));
    quad(renderer, white, {10, 0, 10, 10}, Color4B(255, 255, 255, 128));  // half over black
    quad(renderer, red, {20, 0, 10, 10}, Color4B::WHITE, BlendFunc::alphaNonPremultiplied(), TextureEffect::Grayscale);
    renderer.endFrame();
    Image shot = backend.readPixels();
    EXPECT_TRUE(near(shot.getPixel(5, 5), {0, 255, 0, 255}));
    // White at alpha 128 over black gives 255 x 128 / 255 = 128 in each colour channel.
    EXPECT_TRUE(near(shot.getPixel(15, 5), {128, 128, 128, 255}, 4));
    Pixel grey = shot.getPixel(25, 5);
    // Grey is weighted by channel and is not a plain average: pure red gives 0.299 x 255, about
    // 76, where an average would give 85.
    EXPECT_TRUE(near(grey, {76, 76, 76, 255}, 4)) << int(grey.r) << "," << int(grey.g) << "," << int(grey.b);
}

TEST(SoftwareBackend, AdditiveBlendAddsToWhatIsThere) {
    AutoreleasePool pool;
    auto white = solidTexture({255, 255, 255, 255});
    SoftwareRenderBackend backend(10, 10);
    backend.setDesignMapping(10, 10, 1.0f);
    Renderer renderer(&backend);
    renderer.setClearColor({0, 0, 0, 1});
    renderer.beginFrame();
    quad(renderer, white, {0, 0, 10, 10}, Color4B(100, 0, 0, 255));
    quad(renderer, white, {0, 0, 10, 10}, Color4B(100, 50, 0, 255), BlendFunc::additive());
    renderer.endFrame();
    // The channels add up: red 100 + 100 = 200, green 0 + 50 = 50.
    EXPECT_TRUE(near(backend.readPixels().getPixel(5, 5), {200, 50, 0, 255}));
}

// A layer at half opacity over red: a blue ground with a green square on it. Composed as one
// picture, the square shows half green over red; faded vertex by vertex it would also let the blue
// ground through. Without layer support (the null backend) the vertices carry the faded alpha.
TEST(Renderer, LayerIsLaidOverWhatCameBeforeAsOnePicture) {
    AutoreleasePool pool;
    auto white = solidTexture({255, 255, 255, 255});
    // Both backends are fed by this same function, so their results differ only by how each
    // handles the layer.
    const auto drawScene = [&](Renderer& renderer) {
        renderer.beginFrame();
        quad(renderer, white, {0, 0, 20, 10}, Color4B(255, 0, 0, 255));
        renderer.beginLayer(128);
        quad(renderer, white, {0, 0, 20, 10}, Color4B(0, 0, 255, 255));
        quad(renderer, white, {10, 0, 10, 10}, Color4B(0, 255, 0, 255));
        renderer.endLayer();
        quad(renderer, white, {0, 0, 2, 2}, Color4B(255, 255, 255, 255));  // after the layer: opaque again
        renderer.endFrame();
    };

    SoftwareRenderBackend backend(20, 10);
    backend.setDesignMapping(20, 10, 1.0f);
    Renderer composed(&backend);
    composed.setClearColor({0, 0, 0, 1});
    drawScene(composed);
    const Image shot = backend.readPixels();
    // Opacity 128 of 255 is about a half: red keeps 255 - 128 = 127 and blue gets 128.
    EXPECT_TRUE(near(shot.getPixel(5, 5), {127, 0, 128, 255}, 3)) << "blue half over red";
    const Pixel square = shot.getPixel(15, 5);
    // Inside the layer the opaque green hides the blue, so no blue is left here. Fading each quad
    // by itself would give about (63, 128, 64).
    EXPECT_TRUE(near(square, {127, 128, 0, 255}, 3)) << int(square.r) << "," << int(square.g) << "," << int(square.b);
    // Pixel row 9 is the bottom row, where the small white quad lies. Full white shows that the
    // layer's opacity ended with it.
    EXPECT_TRUE(near(shot.getPixel(0, 9), {255, 255, 255, 255})) << "drawn after the layer";
    // One texture throughout: the two quads inside the layer merge, but nothing merges across the
    // layer's edges.
    EXPECT_EQ(composed.getLastFrameStats().draws, 3u);

    NullRenderBackend null;
    // The alphas are read from the recorded vertices below, so recording is switched on before the
    // frame is drawn.
    null.setRecordVertices(true);
    Renderer faded(&null);
    drawScene(faded);
    // The layer splits the draws here too, although all four quads share one texture and blend.
    ASSERT_EQ(null.getDraws().size(), 3u);
    std::vector<int> alphas;
    for (const auto& draw : null.getDraws()) {
        for (const TexturedVertex& v : draw.vertices) alphas.push_back(v.color.a);
    }
    std::vector<int> expected(6, 255);            // red
    expected.insert(expected.end(), 12, 128);     // blue and green, faded
    expected.insert(expected.end(), 6, 255);      // white, after the layer
    EXPECT_EQ(alphas, expected);
}

TEST(Renderer, UnclosedLayerEndsWithTheFrameAndNestedLayersMultiply) {
    AutoreleasePool pool;
    auto white = solidTexture({255, 255, 255, 255});
    NullRenderBackend null;
    null.setRecordVertices(true);
    Renderer renderer(&null);
    renderer.beginFrame();
    renderer.beginLayer(128);
    renderer.beginLayer(128);
    quad(renderer, white, {0, 0, 4, 4});
    renderer.endLayer();
    quad(renderer, white, {0, 0, 4, 4}, Color4B(0, 0, 0, 255));
    renderer.endLayer();
    renderer.endLayer();  // one too many: ignored
    // Left open on purpose, with nothing drawn in it: the frame's end must close it, and it must
    // add no draw.
    renderer.beginLayer(0);
    renderer.endFrame();
    ASSERT_EQ(null.getDraws().size(), 2u);
    // Nested opacities multiply: 128 x 128 / 255 is about 64. The second quad came after the inner
    // endLayer, so only the outer 128 applies to it.
    EXPECT_EQ(null.getDraws()[0].vertices[0].color.a, 64);
    EXPECT_EQ(null.getDraws()[1].vertices[0].color.a, 128);

    renderer.beginFrame();  // a new frame starts with no layer open
    quad(renderer, white, {0, 0, 4, 4});
    renderer.endFrame();
    // If the layer of opacity 0 had carried over from the last frame, this alpha would be 0.
    EXPECT_EQ(null.getDraws()[0].vertices[0].color.a, 255);
}

TEST(SoftwareBackend, TextureOutlivingOrPrecedingBackendIsSafe) {
    AutoreleasePool pool;
    // Declared outside the inner block, so this texture is still alive when the first backend,
    // which holds a handle for it, is destroyed.
    auto tex = solidTexture({1, 2, 3, 255});
    {
        SoftwareRenderBackend backend(4, 4);
        Renderer renderer(&backend);
        renderer.beginFrame();
        quad(renderer, tex, {0, 0, 4, 4});
        renderer.endFrame();
        EXPECT_NE(tex->getBackendHandle(&backend, TextureEffect::None), nullptr);
    }
    SoftwareRenderBackend backend(4, 4);
    {
        auto other = solidTexture({9, 9, 9, 255});
        Renderer renderer(&backend);
        renderer.beginFrame();
        quad(renderer, other, {0, 0, 4, 4});
        renderer.endFrame();
        // The opposite order: the reference is dropped and the pool cleared while the second
        // backend is still alive.
        other = nullptr;
        pool.clear();
    }
    // There is no value to compare; the test passes by getting through both orders of destruction
    // without a crash.
    SUCCEED();
}

TEST(Image, PngRoundTripKeepsStraightAlpha) {
    // The low alpha is what makes the check sharp. Colours multiplied by alpha on the way out
    // would shrink 10 to about 2, and dividing again would give about 13 and not 10.
    Image img(3, 2, {10, 20, 30, 40});
    img.setPixel(2, 1, {200, 100, 50, 255});
    // The process id keeps test processes running side by side from writing the same file.
    std::string path = std::string(PELMORA_BINARY_DIR) + "/render_image_roundtrip_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(img.saveToPng(path));
    Image back;
    std::string error;
    ASSERT_TRUE(back.loadFromFile(path, &error)) << error;
    EXPECT_EQ(back.getWidth(), 3);
    EXPECT_EQ(back.getPixel(0, 0), (Pixel{10, 20, 30, 40}));
    EXPECT_EQ(back.getPixel(2, 1), (Pixel{200, 100, 50, 255}));
    std::remove(path.c_str());
}

TEST(Image, BrokenFileGivesNamedError) {
    std::string error;
    Image img;
    const char junk[] = "not a png at all";
    EXPECT_FALSE(img.loadFromMemory(junk, sizeof junk, "junk.png", &error));
    // The name passed in must appear in the message, so that a broken asset can be found from the
    // log.
    EXPECT_NE(error.find("junk.png"), std::string::npos);
    EXPECT_FALSE(img.loadFromFile("/nonexistent/x.png", &error));
    EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
    // After both failed loads the image must still hold nothing.
    EXPECT_TRUE(img.isEmpty());
}

TEST(ViewMapping, FitLetterboxesTheLongerSide) {
    ViewMapping m = ViewMapping::fit(320, 480, 640, 1136);
    EXPECT_FLOAT_EQ(m.scaleX, 2.0f);
    // The width allows a scale of 640 / 320 = 2 and the height about 2.37; the smaller one is used
    // so that everything fits. The picture is then 960 pixels high, and half of the remaining 176
    // is 88.
    EXPECT_FLOAT_EQ(m.offsetY, 88.0f);
    // The design's top-left corner has the largest y, 480, and must map to the first picture row
    // below the upper bar, row 88.
    Vec2 topLeft = m.toPixels({0, 480});
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 88.0f);
}
