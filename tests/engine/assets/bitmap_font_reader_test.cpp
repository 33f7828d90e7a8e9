// The BMFont text reader: a complete font is read field by field, and every kind of damage is
// refused with a message that names the file and the fault.
#include "engine/assets/bitmap_font_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Ends in a slash because file names are appended to it directly, and the page path check below
// relies on the same prefix.
const std::string kFonts = std::string(PELMORA_TEST_FIXTURES) + "/engine/assets/fonts/";

TEST(BitmapFontReader, ReadsEveryFieldOfAFont) {
    auto result = engine::readBitmapFont(kFonts + "good.fnt");
    // ASSERT rather than EXPECT: the value read below exists only when the result is ok, so the
    // test must stop here on failure.
    ASSERT_TRUE(result.ok()) << result.error();
    const engine::BitmapFontData& font = result.value();
    EXPECT_EQ(font.info.face, "Test Sans");
    EXPECT_EQ(font.info.size, 32);
    EXPECT_TRUE(font.info.bold);
    EXPECT_EQ(font.info.padding[1], 2);
    EXPECT_EQ(font.info.padding[3], 4);
    EXPECT_EQ(font.common.lineHeight, 36);
    EXPECT_EQ(font.common.base, 29);
    EXPECT_EQ(font.common.scaleW, 128);
    EXPECT_EQ(font.common.scaleH, 64);
    // The page count is asserted before pages[1] is indexed; with a shorter list that access would
    // be out of bounds.
    ASSERT_EQ(font.pages.size(), 2u);
    EXPECT_EQ(font.pages[1], "digits 1.png");  // quoted values keep their spaces
    // A page path is the font file's own folder plus the page name, so a caller can open it from
    // any working directory.
    EXPECT_EQ(font.pagePaths[0], kFonts + "digits_0.png");
    ASSERT_EQ(font.chars.size(), 3u);
    const engine::BitmapFontChar* a = font.findChar('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 100);
    EXPECT_EQ(a->y, 30);
    EXPECT_EQ(a->width, 28);
    EXPECT_EQ(a->height, 34);
    EXPECT_EQ(a->xoffset, -2);
    EXPECT_EQ(a->yoffset, -1);
    EXPECT_EQ(a->xadvance, 24);
    EXPECT_EQ(a->page, 1);
    EXPECT_EQ(font.findChar(' ')->xadvance, 9);
    EXPECT_EQ(font.findChar('B'), nullptr);
    // A kerning pair is ordered: '0' then 'A' is moved by -3, while the reverse order has no
    // amount and gives 0.
    EXPECT_EQ(font.getKerning('0', 'A'), -3);
    EXPECT_EQ(font.getKerning('A', '0'), 0);
}

const char* const kHeader =
    "info face=\"F\" size=10\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=32 pages=1\n"
    "page id=0 file=\"f.png\"\n";

// One damaged font. The text is a std::string and not a char pointer so that it can carry zero
// bytes, which the binary case needs.
struct BadFont {
    const char* name;
    std::string text;
    const char* expected;  // a piece of the message
};

class BitmapFontRejects : public ::testing::TestWithParam<BadFont> {};

// Parses from memory; the second argument supplies the name used in messages. Searching backwards
// from position 0 can match only at the very start, so the first check proves that the message
// begins with the file name.
TEST_P(BitmapFontRejects, NamesTheFileAndTheFault) {
    const BadFont& bad = GetParam();
    auto result = engine::parseBitmapFont(bad.text, "fonts/bad.fnt");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("fonts/bad.fnt: ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find(bad.expected), std::string::npos) << result.error();
}

// The cases built on kHeader add one bad line to text that is otherwise sound, so one fault can
// answer. In outside_page the glyph spans 20 + 13 = 33 pixels on a 32 pixel page, one too many.
// The binary text gives its length, 7, because it would otherwise end at its first zero byte. The
// case name becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontRejects,
    ::testing::Values(
        BadFont{"empty", "", "no 'info' line"},
        BadFont{"binary", std::string("BMF\x03\x01\x00\x00", 7), "binary"},
        BadFont{"xml", "<?xml version=\"1.0\"?><font/>", "XML"},
        BadFont{"no_common", "info face=\"F\"\npage id=0 file=\"a.png\"\nchar id=1 x=0 y=0 width=1 height=1\n",
                "no 'common'"},
        BadFont{"no_chars", kHeader, "no 'char'"},
        BadFont{"not_a_number", std::string(kHeader) + "char id=65 x=abc y=0 width=1 height=1\n",
                "line 4: x is not a whole number"},
        BadFont{"overflow", std::string(kHeader) + "char id=65 x=99999999999 y=0 width=1 height=1\n",
                "out of range"},
        BadFont{"missing_field", std::string(kHeader) + "char id=65 x=0 y=0 height=1\n", "has no width"},
        BadFont{"outside_page", std::string(kHeader) + "char id=65 x=20 y=0 width=13 height=1\n",
                "outside the 32x32 page"},
        BadFont{"negative_rect", std::string(kHeader) + "char id=65 x=0 y=0 width=-1 height=1\n", "negative"},
        BadFont{"unknown_page", std::string(kHeader) + "char id=65 x=0 y=0 width=1 height=1 page=3\n",
                "uses page 3"},
        BadFont{"page_count", "info face=\"F\"\ncommon lineHeight=12 scaleW=32 scaleH=32 pages=2\n"
                              "page id=0 file=\"f.png\"\nchar id=65 x=0 y=0 width=1 height=1\n",
                "2 page(s) but 1"},
        BadFont{"duplicate_page", std::string(kHeader) + "page id=0 file=\"g.png\"\n", "appears twice"},
        BadFont{"unterminated", "info face=\"F size=10\n", "unterminated quote"},
        BadFont{"zero_line_height", "info face=\"F\"\ncommon lineHeight=0 scaleW=32 scaleH=32 pages=1\n",
                "lineHeight must be positive"},
        BadFont{"bad_padding", "info face=\"F\" padding=1,2\n", "padding needs 4"}),
    [](const ::testing::TestParamInfo<BadFont>& info) { return info.param.name; });

TEST(BitmapFontReader, MissingFileIsAnError) {
    auto result = engine::readBitmapFont(kFonts + "absent.fnt");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("absent.fnt: cannot open"), std::string::npos);
}

}  // namespace

namespace {

// Every bitmap font the build generates must read, with its page beside it.
TEST(BitmapFontGeneratedContent, EveryGeneratedFontReads) {
    const std::filesystem::path fonts = std::filesystem::path(PELMORA_RESOURCE_DIR) / "fonts";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fonts)) {
        // Other files in the folder, such as page images, are passed over.
        if (entry.path().extension() != ".fnt") continue;
        ++count;
        auto result = engine::readBitmapFont(entry.path().string());
        ASSERT_TRUE(result.ok()) << result.error();
        // EXPECT inside the loop lets one run report every missing page of a font, not just the
        // first.
        for (const std::string& page : result.value().pagePaths) {
            EXPECT_TRUE(std::filesystem::exists(page)) << page;
        }
    }
    // Without this check a folder holding no fonts would pass, since the loop would have tested
    // nothing.
    EXPECT_GT(count, 0);
}

}  // namespace
