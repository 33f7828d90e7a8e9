// Labels: bitmap-font layout (advances, kerning, lines, alignment, wrapping), TrueType sizing and
// font-size changes, and fonts that cannot be used.
#include <gtest/gtest.h>

#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "sheet_fixtures.h"

using namespace engine;
using namespace sheet_fixtures;

namespace {

// Checks label layout against two kinds of font. Bitmap tests use a tiny three-character font that
// SetUp writes to a scratch folder, so glyph positions can be computed by hand. TrueType tests
// load this installed face, which must exist on the machine, and mostly compare sizes with each
// other or with loose bounds because the metrics belong to the font. Failed loads are judged by a
// null or false result together with the text captured in log_.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds a text font description whose numbers drive the expectations below. A advances 9, B
// advances 10 and is drawn 1 to the right of the pen, a space advances 5, the pair AB is pulled
// together by 2, and a line is 16 high. The page argument lets a test name an image that does not
// exist.
std::string fnt(const std::string& page = "font.png") {
    return "info face=\"t\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
           "padding=0,0,0,0 spacing=1,1 outline=0\n"
           "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1 packed=0\n"
           "page id=0 file=\"" + page + "\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
           "char id=66 x=8 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
}

class LabelTest : public sheet_fixtures::FilesTest {
protected:
    void SetUp() override {
        openScratch("label");
        // The image has the 32 by 16 size that the description gives as scaleW and scaleH.
        ASSERT_TRUE(Image(32, 16, {255, 255, 255, 255}).saveToPng(dir_ + "/font.png"));
        write("font.fnt", fnt());
    }
};

}  // namespace

TEST_F(LabelTest, BitmapFontPlacesGlyphsByAdvanceAndKerning) {
    RefPtr<Label> label = Label::createWithBMFont(dir_ + "/font.fnt", "AB");
    ASSERT_TRUE(label) << log_;
    EXPECT_TRUE(label->isBitmapFont());
    // The width is the final pen position, 9 - 2 + 10 = 17, and the height is one line.
    EXPECT_EQ(label->getContentSize(), Size(17, 16));
    auto rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 2u);
    // The y value is the glyph's yoffset, measured down from the top of the line.
    EXPECT_EQ(rects[0], Rect(0, 2, 8, 12));
    EXPECT_EQ(rects[1], Rect(8, 2, 8, 12)) << "pen 9, kerning -2, xoffset 1";
    NullRenderBackend backend;
    Renderer renderer(&backend);
    renderer.beginFrame();
    label->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    EXPECT_EQ(backend.getDrawCount(), 1u) << "glyphs of one page are one draw";
    // Two glyphs of two triangles each, with three vertices per triangle.
    EXPECT_EQ(backend.getVertexCount(), 12u);
}

TEST_F(LabelTest, BitmapFontLinesAlignmentAndWrapping) {
    struct Case {
        const char* name;
        const char* text;
        TextHAlignment align;
        float wrap;
        Size size;
        std::vector<float> glyphX;
    };
    // B's line is 10 wide and A's is 9, so A shifts by 0.5 when centred and by 1 at the right,
    // while B stays at its xoffset of 1. "AB AB" would need 17 + 5 + 17 = 39, so a limit of 20
    // breaks it at the space, which then adds no width. The three-byte character has no glyph and
    // no advance, leaving 9 + 9 = 18. Empty text keeps the height of one line.
    const Case cases[] = {
        {"two lines, left", "A\nB", TextHAlignment::LEFT, 0, {10, 32}, {0, 1}},
        {"two lines, centred", "A\nB", TextHAlignment::CENTER, 0, {10, 32}, {0.5f, 1}},
        {"two lines, right", "A\nB", TextHAlignment::RIGHT, 0, {10, 32}, {1, 1}},
        {"wrapped at the space", "AB AB", TextHAlignment::LEFT, 20, {17, 32}, {0, 8, 0, 8}},
        {"unknown characters leave no gap", "A\xE2\x98\x83" "A", TextHAlignment::LEFT, 0, {18, 16}, {0, 9}},
        {"empty", "", TextHAlignment::LEFT, 0, {0, 16}, {}},
    };
    for (const Case& c : cases) {
        RefPtr<Label> label = Label::createWithBMFont(dir_ + "/font.fnt", c.text, c.align, c.wrap);
        ASSERT_TRUE(label) << c.name;
        EXPECT_EQ(label->getContentSize(), c.size) << c.name;
        auto rects = label->getGlyphRects();
        // A fatal check, because the loop below indexes glyphX by the number of rectangles.
        ASSERT_EQ(rects.size(), c.glyphX.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_FLOAT_EQ(rects[i].origin.x, c.glyphX[i]) << c.name << " glyph " << i;
    }
    RefPtr<Label> label = Label::createWithBMFont(dir_ + "/font.fnt", "A");
    ASSERT_TRUE(label);
    label->setString("ABA");
    EXPECT_EQ(label->getStringLength(), 3u);
    EXPECT_EQ(label->getGlyphRects().size(), 3u);
}

TEST_F(LabelTest, UnusableBitmapFontsAreRefusedWithTheFileNamed) {
    struct Case {
        const char* file;
        std::string text;
        const char* problem;
    };
    // The cases fail at different points: the page image is missing, the content is unreadable,
    // the common line is absent, or there is no file at all.
    const Case cases[] = {
        {"missing_page.fnt", fnt("nothere.png"), "nothere.png"},
        {"garbage.fnt", "\x01\x02 this is not a font", "garbage.fnt"},
        {"no_common.fnt", "info face=\"t\" size=16\npage id=0 file=\"font.png\"\n", "no_common.fnt"},
        {"absent.fnt", "", "absent.fnt"},
    };
    for (const Case& c : cases) {
        // Emptied so that a message from an earlier case cannot satisfy the search below.
        log_.clear();
        if (std::string(c.file) != "absent.fnt") writeText(dir_ + "/" + c.file, c.text);
        EXPECT_EQ(Label::createWithBMFont(dir_ + "/" + c.file, "A"), nullptr) << c.file;
        EXPECT_NE(log_.find(c.problem), std::string::npos) << c.file << ": " << log_;
    }
    RefPtr<Label> label = Label::createWithBMFont(dir_ + "/font.fnt", "AB");
    ASSERT_TRUE(label) << log_;
    // A refused font must leave the old one in use, so the layout still measures 17 by 16.
    EXPECT_FALSE(label->setBMFontFilePath(dir_ + "/garbage.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(17, 16)) << "unchanged";
}

TEST_F(LabelTest, TrueTypeSizeFollowsTextAndFontSize) {
    RefPtr<Label> label = Label::createWithTTF("best 0pts", kDejaVu, 17);
    ASSERT_TRUE(label) << log_;
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 40);
    EXPECT_GT(small.height, 15);
    // The whole text is one quad here, unlike a bitmap font with a quad per glyph.
    EXPECT_EQ(label->getQuadCount(), 1u);
    // A local copy: edits to it reach the label only through setTTFConfig.
    TTFConfig config = label->getTTFConfig();
    EXPECT_EQ(config.fontFilePath, kDejaVu);
    config.fontSize = 34;
    ASSERT_TRUE(label->setTTFConfig(config));
    Size big = label->getContentSize();
    // Twice the font size should give about twice the width. The margin leaves room for glyph
    // rounding.
    EXPECT_NEAR(big.width / small.width, 2.0, 0.15);
    EXPECT_FLOAT_EQ(label->getFontSize(), 34);
    label->setString("best 0pts best 0pts");
    // The text is repeated with a space between, so its width should be near double. The factor
    // 1.8 is a loose lower bound.
    EXPECT_GT(label->getContentSize().width, big.width * 1.8f);
    // The size stays at 34 and the path alone becomes unusable, so the refusal below comes from
    // the font file.
    config.fontFilePath = dir_ + "/nofont.ttf";
    EXPECT_FALSE(label->setTTFConfig(config));
    EXPECT_FLOAT_EQ(label->getFontSize(), 34) << "unchanged";
    EXPECT_NE(log_.find("nofont.ttf"), std::string::npos);
    EXPECT_EQ(Label::createWithTTF("x", dir_ + "/nofont.ttf", 12), nullptr);

    // The scale is global, so it is set back to 1 at the end of the test.
    setContentScaleFactor(2.0f);
    RefPtr<Label> sharp = Label::createWithTTF("best 0pts", kDejaVu, 17);
    EXPECT_NEAR(sharp->getContentSize().width, small.width, 2.0f) << "points stay points at any content scale";
    EXPECT_GT(sharp->getQuadCount(), 0u);
    setContentScaleFactor(1.0f);
}

TEST_F(LabelTest, TrueTypeBoxAlignsText) {
    RefPtr<Label> label = Label::createWithTTF("Hi", kDejaVu, 12, Size(100, 40), TextHAlignment::RIGHT,
                                               TextVAlignment::BOTTOM);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    NullRenderBackend backend;
    // Switched on before the frame so that the vertex positions can be read afterwards.
    backend.setRecordVertices(true);
    Renderer renderer(&backend);
    renderer.beginFrame();
    // With this anchor and an identity transform, the box's lower left corner is the origin and
    // vertex positions read directly as positions in the box.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    ASSERT_EQ(backend.getDrawCount(), 1u);
    const auto& v = backend.getDraws()[0].vertices;
    // These checks depend on the vertex order of the quad: vertex 1 lies on its right side and
    // vertex 0 on its bottom.
    EXPECT_FLOAT_EQ(v[1].position.x, 100) << "right edge";
    EXPECT_FLOAT_EQ(v[0].position.y, 0) << "bottom edge";
}
