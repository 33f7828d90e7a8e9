// Sprite sheets: both plist formats with trimming and rotation, and malformed sheets refused by name.
#include <gtest/gtest.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/render/display_scale.h"
#include "sheet_fixtures.h"

using namespace engine;
using namespace sheet_fixtures;

namespace {

// Writes small property lists beside a 32 x 16 PNG, loads them through the shared sprite frame
// cache and checks either the frames that come out or the log line that explains a refusal. The
// base fixture supplies the scratch folder, gathers the log and empties both caches after each
// case, so a case may count frames from zero. Sheets name their texture relative to the folder, so
// the PNG has to be written before a sheet is loaded. The closing case calls the brace parsers
// directly and needs no files.
class SpriteFrameCacheTest : public sheet_fixtures::FilesTest {
protected:
    void SetUp() override {
        // Comes first because it sets dir_, which the next line writes into, and resets the
        // content scale to 1.
        openScratch("sprite_frame_cache");
        ASSERT_TRUE(sheetImage().saveToPng(dir_ + "/sheet.png"));
    }
};

}  // namespace

TEST_F(SpriteFrameCacheTest, ReadsFormatTwoFramesWithOffsetRotationAndSourceSize) {
    // The second frame is 8 x 16 upright but stored turned, so it takes 16 x 8 texels of the
    // sheet, from x = 16 to the right edge at 32.
    std::string path = write("two.plist", sheet(frame2("red.png", "{{0,0},{16,16}}", false, "{0,0}", "{16,16}") +
                                                    frame2("trim.png", "{{16,0},{8,16}}", true, "{2,-1}", "{20,12}"),
                                                2, "sheet.png"));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path)) << log_;
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
    SpriteFrame* red = cache->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 16, 16));
    EXPECT_FALSE(red->isRotated());
    // The width of 32 shows that the texture is the PNG in the scratch folder, found from the bare
    // name in the sheet.
    EXPECT_EQ(red->getTexture()->getPixelsWide(), 32);
    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_TRUE(trim->isRotated());
    // The rectangle keeps the upright size from the file; width and height are not swapped for a
    // turned frame.
    EXPECT_EQ(trim->getRect(), Rect(16, 0, 8, 16));
    EXPECT_EQ(trim->getOffset(), Vec2(2, -1));
    EXPECT_EQ(trim->getOriginalSize(), Size(20, 12));
    EXPECT_EQ(trim->getTexture(), red->getTexture()) << "one texture per sheet";
}

TEST_F(SpriteFrameCacheTest, ReadsFormatThreeAndScalesPixelsToPoints) {
    // Set before the sheet is loaded, so that its pixel values are turned into points at 2 pixels
    // each. The fixture's TearDown puts the factor back to 1.
    setContentScaleFactor(2.0f);
    // Format 3 uses other keys than format 2, such as textureRect for frame and spriteOffset for
    // offset. The empty aliases array must not get in the way.
    std::string frames =
        "<key>a.png</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>{2,4}</string>"
        "<key>spriteSize</key><string>{8,6}</string><key>spriteSourceSize</key><string>{12,10}</string>"
        "<key>textureRect</key><string>{{4,2},{8,6}}</string><key>textureRotated</key><false/></dict>";
    std::string path = write("three.plist", sheet(frames, 3, "sheet.png"));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path)) << log_;
    SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    // Position and size are both halved: {{4,2},{8,6}} becomes (2, 1, 4, 3). Offset and source
    // size follow the same rule.
    EXPECT_EQ(a->getRect(), Rect(2, 1, 4, 3));
    EXPECT_EQ(a->getOffset(), Vec2(1, 2));
    EXPECT_EQ(a->getOriginalSize(), Size(6, 5));
    // The pixel rectangle still gives the numbers of the file.
    EXPECT_EQ(a->getRectInPixels(), Rect(4, 2, 8, 6));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsOnlyItsFrames) {
    // Both sheets name the same texture, so removal has to go by the property list a frame came
    // from; going by texture would drop y.png as well.
    std::string one = write("one.plist", sheet(frame2("x.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), 2, "sheet.png"));
    std::string two = write("other.plist", sheet(frame2("y.png", "{{4,4},{4,4}}", false, "{0,0}", "{4,4}"), 2, "sheet.png"));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(one));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(two));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(one));
    cache->removeSpriteFramesFromFile(one);
    EXPECT_FALSE(cache->hasSpriteFrame("x.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("y.png"));
    // The sheet's loaded mark goes together with its frames.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(one));
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsAddNothingAndNameFileAndProblem) {
    // The name doubles as the file name, and problem is a piece of text the log must contain.
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // Each sheet has one fault to be found. "outside" reaches x = 20 + 16 = 36 on a sheet 32 wide;
    // "rotated_outside" lies turned, so its height of 20 runs along x to 16 + 20 = 36.
    // "unbalanced" lacks its last brace, and "bad_offset" has no braces at all. The last entry
    // also leaves out the rotated key, yet the log has to mention sourceSize.
    const Case cases[] = {
        {"no_frames", plist("<dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict>"),
         "no \"frames\""},
        {"bad_rect", sheet(frame2("a.png", "{{0,0},{16}}", false, "{0,0}", "{16,16}"), 2, "sheet.png"),
         "malformed frame"},
        {"text_in_rect", sheet(frame2("a.png", "{{0,zero},{16,16}}", false, "{0,0}", "{16,16}"), 2, "sheet.png"),
         "malformed frame"},
        {"unbalanced", sheet(frame2("a.png", "{{0,0},{16,16}", false, "{0,0}", "{16,16}"), 2, "sheet.png"),
         "malformed frame"},
        {"bad_offset", sheet(frame2("a.png", "{{0,0},{16,16}}", false, "0,0", "{16,16}"), 2, "sheet.png"),
         "malformed offset"},
        {"outside", sheet(frame2("a.png", "{{20,0},{16,16}}", false, "{0,0}", "{16,16}"), 2, "sheet.png"),
         "outside"},
        {"rotated_outside", sheet(frame2("a.png", "{{16,0},{4,20}}", true, "{0,0}", "{4,20}"), 2, "sheet.png"),
         "outside"},
        {"negative", sheet(frame2("a.png", "{{0,0},{-4,4}}", false, "{0,0}", "{4,4}"), 2, "sheet.png"), "negative"},
        {"format", sheet(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), 7, "sheet.png"), "format 7"},
        {"missing_texture", sheet(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), 2, "gone.png"), "gone.png"},
        {"not_xml", "this is not a property list", ""},
        {"frame_not_dict", sheet("<key>a.png</key><string>oops</string>", 2, "sheet.png"), "not a dictionary"},
        {"missing_source_size",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
               "<string>{0,0}</string></dict>",
               2, "sheet.png"),
         "sourceSize"},
    };
    auto* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        // Several cases expect the same words, so a message left over from the previous sheet
        // could satisfy the next one.
        log_.clear();
        std::string file = std::string(c.name) + ".plist";
        std::string path = write(file, c.text);
        EXPECT_FALSE(cache->addSpriteFramesWithFile(path)) << c.name;
        // The count stays at zero through the whole loop because no case may leave a frame behind,
        // not even a partly read one.
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << c.name;
        EXPECT_NE(log_.find(file), std::string::npos) << c.name << ": " << log_;
        EXPECT_NE(log_.find(c.problem), std::string::npos) << c.name << ": " << log_;
    }
    log_.clear();
    // A file that does not exist is refused in the same way, with its name in the log.
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir_ + "/absent.plist"));
    EXPECT_NE(log_.find("absent.plist"), std::string::npos);
    EXPECT_EQ(cache->getSpriteFrameByName("nothing.png"), nullptr);
}

TEST(SpriteFrameCacheParse, BraceTexts) {
    Rect r;
    Vec2 v;
    Size s;
    EXPECT_TRUE(SpriteFrameCache::parseRect("{{1.5,2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1.5f, 2, 3, 4));
    // Blanks around braces, commas and numbers are accepted.
    EXPECT_TRUE(SpriteFrameCache::parseRect(" { { 1 , 2 } , { 3 , 4 } } ", r));
    // Signs and exponents are read as well: 3e1 is 30.
    EXPECT_TRUE(SpriteFrameCache::parseVec2("{-2,3e1}", v));
    EXPECT_EQ(v, Vec2(-2, 30));
    EXPECT_TRUE(SpriteFrameCache::parseSize("{5,6}", s));
    // Too few or too many numbers, missing or surplus braces and trailing text all fail. So do
    // values that are no usable float: nan, and 1e99, which is beyond the largest float of about
    // 3.4e38.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "1,2", "{1,2}}", "{{1,2},{3,4}}x", "{nan,1}", "{1e99,1}"})
        EXPECT_FALSE(SpriteFrameCache::parseVec2(bad, v)) << bad;
    // A rectangle must be exactly two pairs inside an outer brace: four numbers in a row, a short
    // second pair and a third pair are all refused.
    for (const char* bad : {"{1,2,3,4}", "{{1,2},{3}}", "{{1,2},{3,4},{5,6}}"})
        EXPECT_FALSE(SpriteFrameCache::parseRect(bad, r)) << bad;
}
