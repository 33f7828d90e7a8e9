// Sprites: frame geometry (trimmed and rotated sheet frames), colour, empty rectangles, batching,
// frame animation and the grey program.
#include <gtest/gtest.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/nodes/animate.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/sprite_batch_node.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "sheet_fixtures.h"

using namespace engine;
using namespace sheet_fixtures;

namespace {

// Loads one sheet with a plain, a trimmed and a turned frame, draws sprites made from them through
// a real renderer into a recording backend, and compares the recorded quads, draw counts and
// effects with worked values. The drawing helper runs one complete frame and hands back the
// backend's own list, and a second helper picks the four corners out of a quad's six vertices.
// Sheet, texture filter and backend are shared by all steps of a case, so a case that needs
// filtering switches it on itself. Other cases cover batching, frame animation and shader
// programs.
class SpriteTest : public sheet_fixtures::FilesTest {
protected:
    void SetUp() override {
        // The order matters: the scratch folder first, then the PNG, then the sheet that names it,
        // and only then the texture's filter, which needs the loaded sheet.
        openScratch("sprite");
        ASSERT_TRUE(sheetImage().saveToPng(dir_ + "/sheet.png"));
        // The frames may overlap on the sheet: trim.png covers 8 x 4 texels from x = 16, inside
        // the 16 x 8 that turned.png takes up when stored on its side.
        std::string frames = frame2("red.png", "{{0,0},{16,16}}", false, "{0,0}", "{16,16}") +
                             frame2("trim.png", "{{16,0},{8,4}}", false, "{2,1}", "{20,10}") +
                             frame2("turned.png", "{{16,0},{8,16}}", true, "{0,0}", "{8,16}");
        writeText(dir_ + "/sheet.plist", sheet(frames, 2, "sheet.png"));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_ + "/sheet.plist"));
        backend_.setRecordVertices(true);
        // Unfiltered, the corners' texture coordinates are the frame's own edges; the filtered
        // case has a test of its own.
        sheetTexture()->setAliasTexParameters();
    }
    static Texture2D* sheetTexture() {
        // Any frame would do, since the sheet has one texture; changing its filter therefore
        // affects all three frames. The sheet must be loaded, as the lookup is not checked for
        // null.
        return SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png")->getTexture();
    }
    // Draws `node` alone and returns the recorded draws.
    const std::vector<NullRenderBackend::RecordedDraw>& drawOnce(Node* node) {
        // The result refers to the backend's list for the latest frame, so read what is needed
        // before the next call; a reference kept from an earlier call shows the new frame.
        renderer_.beginFrame();
        node->visit(renderer_, AffineTransform::IDENTITY);
        renderer_.endFrame();
        return backend_.getDraws();
    }

    // Must stay above renderer_, whose initialiser takes its address; members are built in this
    // order and destroyed in reverse.
    NullRenderBackend backend_;
    Renderer renderer_{&backend_};
};

// The four corners of the first quad drawn: bl, br, tl, tr (the renderer's triangle order).
std::array<TexturedVertex, 4> corners(const NullRenderBackend::RecordedDraw& draw) {
    // A quad is two triangles of three vertices. The first holds bottom-left, bottom-right and
    // top-left; the second repeats two of them, so only index 5 adds a new corner. The draw must
    // have at least six vertices.
    return {draw.vertices[0], draw.vertices[1], draw.vertices[2], draw.vertices[5]};
}

}  // namespace

TEST_F(SpriteTest, FrameGeometryAndTextureCoordinates) {
    struct Case {
        const char* frame;
        Size contentSize;
        Rect quad;          // node space
        Vec2 uvBottomLeft;  // texture coordinates of the quad's corners
        Vec2 uvTopRight;
    };
    // Texture v runs downwards, so the bottom edge has the larger value. For red.png u ends at 16
    // / 32 = 0.5 and v at 16 / 16 = 1; for trim.png u goes from 16 / 32 to 24 / 32 and the bottom
    // is at 4 / 16 = 0.25.
    const Case cases[] = {
        {"red.png", {16, 16}, {0, 0, 16, 16}, {0, 1}, {0.5f, 0}},
        // Trimmed: 8 x 4 inside 20 x 10, centre shifted by (2, 1): bottom-left at (6 + 2, 3 + 1).
        {"trim.png", {20, 10}, {8, 4, 8, 4}, {0.5f, 0.25f}, {0.75f, 0}},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_TRUE(sprite) << c.frame;
        // With the anchor at the bottom left and an identity parent transform, the drawn positions
        // equal node space, which is how the table states them.
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.frame;
        auto& draws = drawOnce(sprite);
        // Stops the case before draws[0] would read an empty list.
        ASSERT_EQ(draws.size(), 1u);
        auto q = corners(draws[0]);
        EXPECT_EQ(q[0].position, c.quad.origin) << c.frame;
        EXPECT_EQ(q[3].position, Vec2(c.quad.getMaxX(), c.quad.getMaxY())) << c.frame;
        EXPECT_EQ(q[0].texCoords, c.uvBottomLeft) << c.frame;
        EXPECT_EQ(q[3].texCoords, c.uvTopRight) << c.frame;
    }
}

// Filtered, every corner is half a texel inside the frame (the sheet is 32 x 16 texels), so that
// no sample takes in the texels around the frame; turned frames are inset along their stored axes.
TEST_F(SpriteTest, FilteredFrameIsSampledHalfATexelInside) {
    // Undoes the unfiltered setting that SetUp made on the same texture.
    sheetTexture()->setAntiAliasTexParameters();
    // Half a texel is 1 / 64 across and 1 / 32 down, because the sheet is twice as wide as it is
    // high.
    const float u = 0.5f / 32.0f, v = 0.5f / 16.0f;
    struct Case {
        const char* frame;
        Vec2 bottomLeft, topRight;
    };
    // The inset points inwards at each corner, so its sign depends on the corner. For trim.png the
    // bottom edge moves up from 0.25 to 0.21875. For turned.png the frame's bottom-left lies at
    // the stored top-left, so there v is added instead of taken off.
    const Case cases[] = {
        {"red.png", {u, 1.0f - v}, {0.5f - u, v}},
        {"trim.png", {0.5f + u, 0.25f - v}, {0.75f - u, v}},
        {"turned.png", {0.5f + u, v}, {1.0f - u, 0.5f - v}},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_TRUE(sprite) << c.frame;
        auto q = corners(drawOnce(sprite)[0]);
        EXPECT_TRUE(q[0].texCoords.fuzzyEquals(c.bottomLeft, 1e-6f))
            << c.frame << ": " << q[0].texCoords.x << "," << q[0].texCoords.y;
        EXPECT_TRUE(q[3].texCoords.fuzzyEquals(c.topRight, 1e-6f))
            << c.frame << ": " << q[3].texCoords.x << "," << q[3].texCoords.y;
    }
}

TEST_F(SpriteTest, RotatedFrameMapsItsCornersThroughTheTurn) {
    // Stored turned clockwise in the 16 x 8 texels right of x = 16: the frame's bottom-left corner
    // is the stored top-left, its top-right the stored bottom-right.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(sprite);
    // The sprite itself stands upright at 8 x 16; only its texture coordinates know of the turn.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 16));
    auto q = corners(drawOnce(sprite)[0]);
    // Going along the frame's width of 8 moves down the sheet by 8 / 16 = 0.5 in v, and going up
    // its height of 16 moves right by 16 / 32 = 0.5 in u.
    EXPECT_EQ(q[0].texCoords, Vec2(0.5f, 0.0f));
    EXPECT_EQ(q[1].texCoords, Vec2(0.5f, 0.5f));
    EXPECT_EQ(q[2].texCoords, Vec2(1.0f, 0.0f));
    EXPECT_EQ(q[3].texCoords, Vec2(1.0f, 0.5f));
}

TEST_F(SpriteTest, ColourOpacityFrameChangeAndEmptyRect) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setOpacity(128);
    // Opacity ends up in alpha alone; red, green and blue are not multiplied by it.
    EXPECT_EQ(corners(drawOnce(sprite)[0])[2].color, Color4B(10, 20, 30, 128));
    sprite->setSpriteFrame("trim.png");
    // A new frame brings its own untrimmed size, 20 x 10, in place of the 16 x 16 before.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png")));
    // No draw is recorded at all, not merely one of zero area. The next rectangle shows that the
    // sprite recovers once it has a size again.
    sprite->setTextureRect(Rect(0, 0, 0, 0));
    EXPECT_TRUE(drawOnce(sprite).empty()) << "an empty rectangle draws nothing";
    sprite->setTextureRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(drawOnce(sprite).size(), 1u);
    // An unknown frame and a missing file both give null, so callers have to check before use.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create(dir_ + "/missing.png"), nullptr);
    RefPtr<Sprite> fromFile = Sprite::create(dir_ + "/sheet.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getContentSize(), Size(32, 16));
}

TEST_F(SpriteTest, ContentScaleTurnsPixelsIntoPoints) {
    // Has to precede the sprite's creation, since that is where 32 x 16 pixels become 16 x 8
    // points.
    setContentScaleFactor(2.0f);
    RefPtr<Sprite> sprite = Sprite::create(dir_ + "/sheet.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    auto q = corners(drawOnce(sprite)[0]);
    // Texture coordinates are fractions of the texture, so the content scale leaves them alone and
    // the top-right corner still reaches the full width.
    EXPECT_EQ(q[3].texCoords, Vec2(1, 0));
    setContentScaleFactor(1.0f);
}

TEST_F(SpriteTest, ManySpritesOfOneSheetAreOneBackendDraw) {
    // Created from the same file that the sheet names, so the batch and the frames share a
    // texture; without that no sprite could join.
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::create(dir_ + "/sheet.png");
    ASSERT_TRUE(batch);
    const char* names[] = {"red.png", "trim.png", "turned.png"};
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(names[i % 3]);
        // Lays the sprites out 20 to a row, 16 points apart: number 45 lands at (80, 32).
        s->setPosition(Vec2(float(i % 20) * 16, float(i / 20) * 16));
        s->setRotation(float(i));
        // Five z orders mix the three frames and their rotations, yet none of this may split the
        // draw, as the texture is the same throughout.
        batch->addChild(s, i % 5);
    }
    EXPECT_EQ(batch->getChildrenCount(), 300u);
    auto& draws = drawOnce(batch);
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(backend_.getVertexCount(), 300u * 6u);
    // Each sprite still issues a command of its own; the renderer merges the 300 into a single
    // draw of 1800 vertices.
    EXPECT_EQ(renderer_.getLastFrameStats().commands, 300u);

    // A sprite of another texture cannot join the batch.
    Image other(4, 4, {1, 2, 3, 255});
    // Held by a RefPtr because the batch will not take it, and its texture is used again below.
    RefPtr<Sprite> stranger = Sprite::createWithTexture(Texture2D::createWithImage(other, "other"));
    batch->addChild(stranger);
    EXPECT_EQ(stranger->getParent(), nullptr);
    // Outside a batch, alternating textures split the draws.
    RefPtr<Node> mixed = Node::create();
    // Even children use the sheet and odd ones the other texture, so the texture changes at each
    // step and no two neighbours can merge: four children, four draws.
    for (int i = 0; i < 4; ++i)
        mixed->addChild(i % 2 ? Sprite::createWithTexture(stranger->getTexture())
                              : Sprite::createWithSpriteFrameName("red.png"));
    EXPECT_EQ(drawOnce(mixed).size(), 4u);
}

TEST_F(SpriteTest, AnimateShowsFramesInTurnAndKeepsTheLast) {
    auto* cache = SpriteFrameCache::getInstance();
    Animation* animation = Animation::createWithSpriteFrames(
        {cache->getSpriteFrameByName("red.png"), cache->getSpriteFrameByName("trim.png"),
         cache->getSpriteFrameByName("turned.png")},
        0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    // Starts on the animation's last frame, so red.png can only come first in the record if the
    // animation really set it.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
    RefPtr<Animate> animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    std::vector<std::string> shown;
    // Finds the frame on show by asking the sprite about each known name, and gives "?" if none
    // fits.
    auto name = [&] {
        for (const char* n : {"red.png", "trim.png", "turned.png"})
            if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(n))) return std::string(n);
        return std::string("?");
    };
    // 0.3 s takes about 18 steps of 1/60 s. The limit of 20 leaves room for rounding and ends the
    // loop even if the action is not done by then.
    for (int i = 0; i < 20 && !animate->isDone(); ++i) {
        animate->step(1.0f / 60.0f);
        // Only changes are noted, so a frame held for several steps appears once, while a skipped
        // or repeated frame would alter the list.
        if (shown.empty() || shown.back() != name()) shown.push_back(name());
    }
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shown, (std::vector<std::string>{"red.png", "trim.png", "turned.png"}));
    animate->stop();
    // Stopping must not bring back the frame from before the start. Here both are turned.png, so
    // the list above is what shows that the other frames came between.
    EXPECT_EQ(name(), "turned.png") << "keeps the last frame";

    // A one-frame animation of 1/60 s shows its frame on the first step.
    RefPtr<Animate> once = Animate::create(Animation::createWithSpriteFrames({cache->getSpriteFrameByName("trim.png")}, 1.0f / 60));
    once->startWithTarget(sprite);
    // The sprite still shows turned.png at this point, so seeing trim.png proves that this single
    // step set it.
    once->step(1.0f / 60.0f);
    EXPECT_EQ(name(), "trim.png");
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(SpriteTest, GreyProgramIsRecognisedAndDrawsAsItsOwnEffect) {
    std::string vsh = dir_ + "/gray.vsh", fsh = dir_ + "/gray.fsh", plain = dir_ + "/plain.fsh";
    writeText(vsh, "attribute vec4 a_position; void main() { gl_Position = a_position; }");
    // The weighted sum of red, green and blue goes to all three channels and alpha is kept; this
    // is the source the program must recognise as grey.
    writeText(fsh, "void main() { vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
                   " float g = dot(c.rgb, vec3(0.299, 0.587, 0.114)); gl_FragColor = vec4(g, g, g, c.a); }");
    writeText(plain, "void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord); }");
    ShaderProgram* grey = ShaderProgram::createWithFilenames(vsh, fsh);
    ASSERT_NE(grey, nullptr);
    // Bound before linking, because an OpenGL program takes up attribute locations when it is
    // linked.
    grey->bindAttribLocation("a_position", 0);
    EXPECT_TRUE(grey->link());
    EXPECT_EQ(grey->getEffect(), TextureEffect::Grayscale);
    EXPECT_EQ(grey->getAttribLocation("a_position"), 0);
    // The counterpart to the grey case: with the same vertex shader, a fragment shader that passes
    // the texture colour on unchanged must not be taken for an effect.
    EXPECT_EQ(ShaderProgram::createWithFilenames(vsh, plain)->getEffect(), TextureEffect::None);
    EXPECT_EQ(ShaderProgram::createWithFilenames(vsh, dir_ + "/none.fsh"), nullptr);
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
    sprite->setShaderProgram(grey);
    // The effect has to travel from the program through the sprite into the recorded draw, not
    // just be known to the program.
    EXPECT_EQ(drawOnce(sprite)[0].effect, TextureEffect::Grayscale);
}
