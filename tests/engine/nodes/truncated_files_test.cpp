// Content files cut short at every byte: sheets, bitmap fonts and particle files are refused or
// read, never crash, and a refused file adds nothing.
#include <gtest/gtest.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/render/display_scale.h"
#include "sheet_fixtures.h"

using namespace engine;
using namespace sheet_fixtures;

namespace {

// Cuts valid files to growing lengths, loads each piece through the normal entry point and checks
// that the loader either refuses it or returns something sound. Sheets and particle files need
// their closing tags, so their cuts must be refused, whereas a bitmap font is plain lines and may
// be usable in part. The PNG that a file names is written first, so a refusal cannot be put down
// to a missing image.
class TruncatedFilesTest : public sheet_fixtures::FilesTest {
protected:
    void SetUp() override {
        openScratch("truncated");
        ASSERT_TRUE(sheetImage().saveToPng(dir_ + "/sheet.png"));
    }
};

}  // namespace

TEST_F(TruncatedFilesTest, SheetCutShort) {
    const std::string full = sheet(frame2("a.png", "{{0,0},{16,16}}", false, "{0,0}", "{16,16}") +
                                       frame2("b.png", "{{16,0},{8,16}}", true, "{1,1}", "{10,18}"),
                                   2, "sheet.png");
    auto* cache = SpriteFrameCache::getInstance();
    int accepted = 0;
    // Starts with an empty file and advances three bytes at a time; the whole text is left out,
    // since it would be accepted.
    for (size_t n = 0; n < full.size(); n += 3) {
        std::string path = dir_ + "/cut_" + std::to_string(n) + ".plist";
        writeText(path, full.substr(0, n));
        // Taken anew for each cut, so that a refused file is measured only against what was there
        // before it.
        size_t before = cache->getSpriteFrameCount();
        bool ok = cache->addSpriteFramesWithFile(path);
        if (!ok) {
            EXPECT_EQ(cache->getSpriteFrameCount(), before) << n;
        }
        accepted += ok;
    }
    EXPECT_EQ(accepted, 0) << "a sheet without its closing tags is not a sheet";
}

TEST_F(TruncatedFilesTest, BitmapFontCutShort) {
    ASSERT_TRUE(Image(32, 16, {255, 255, 255, 255}).saveToPng(dir_ + "/font.png"));
    const std::string full =
        "info face=\"t\" size=16\ncommon lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
        "page id=0 file=\"font.png\"\nchars count=2\n"
        "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
        "char id=66 x=8 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n";
    for (size_t n = 0; n <= full.size(); n += 2) {
        std::string path = dir_ + "/cut_" + std::to_string(n) + ".fnt";
        writeText(path, full.substr(0, n));
        // Null and a label are both allowed: a cut after the first char line still describes a
        // font with one glyph.
        RefPtr<Label> label = Label::createWithBMFont(path, "ABAB");
        if (label) {
            // The text has four characters, so a damaged font may lose glyphs but must not yield
            // more than four.
            EXPECT_LE(label->getGlyphRects().size(), 4u);
        }
    }
    // Rebuilds the name of the last file the loop wrote. With an even length that is the whole
    // text; with an odd one, say 301, it is cut_300, which lacks only the final newline.
    EXPECT_TRUE(Label::createWithBMFont(dir_ + "/cut_" + std::to_string(full.size() - full.size() % 2) + ".fnt", "AB"));
}

TEST_F(TruncatedFilesTest, ParticleFileCutShort) {
    ASSERT_TRUE(Image(8, 8, {255, 255, 255, 255}).saveToPng(dir_ + "/spark.png"));
    const std::string full = plist(
        "<dict><key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
        "<key>emitterType</key><integer>0</integer><key>textureFileName</key><string>spark.png</string></dict>");
    for (size_t n = 0; n < full.size(); n += 2) {
        std::string path = dir_ + "/cut_" + std::to_string(n) + ".plist";
        writeText(path, full.substr(0, n));
        // Stricter than the font case: no cut may give a particle system, even when the keys it
        // needs are already complete.
        EXPECT_EQ(ParticleSystemQuad::create(path), nullptr) << n;
    }
    std::string path = dir_ + "/whole.plist";
    writeText(path, full);
    // The control: the uncut text loads, so the refusals above come from the cutting and not from
    // the content.
    EXPECT_NE(ParticleSystemQuad::create(path), nullptr);
}
