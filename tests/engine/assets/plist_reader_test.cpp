// The property-list reader: every element kind maps to its Value, and malformed lists are refused
// with the file name and the line of the fault.
#include "engine/assets/plist_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::PlistReader;
using engine::Value;

// Ends in a slash because file names are appended to it directly.
const std::string kPlists = std::string(PELMORA_TEST_FIXTURES) + "/engine/assets/plist/";

TEST(PlistReader, ReadsEveryElementKind) {
    auto result = PlistReader::readDictionaryFromFile(kPlists + "every_kind.plist");
    ASSERT_TRUE(result.ok()) << result.error();
    const engine::ValueMap& root = result.value();
    // Twelve keys, each looked up below, so an element that was dropped or invented changes the
    // count.
    EXPECT_EQ(root.size(), 12u);
    EXPECT_EQ(root.at("name"), Value("Fish & Chips"));
    // A text made only of blanks is kept, not trimmed away to nothing.
    EXPECT_EQ(root.at("spaces"), Value("  "));
    EXPECT_EQ(root.at("empty"), Value(""));
    EXPECT_EQ(root.at("count"), Value(-42));
    // This is 2 to the power 32, too large for a 32-bit int, so the reader turns it into a
    // floating-point value instead of cutting it short.
    EXPECT_EQ(root.at("big"), Value(4294967296.0));
    EXPECT_EQ(root.at("ratio"), Value(25.0));
    EXPECT_EQ(root.at("on"), Value(true));
    EXPECT_EQ(root.at("off"), Value(false));
    // Data elements arrive already decoded from base64, as a text Value.
    EXPECT_EQ(root.at("blob"), Value("Hello"));
    // Dates are not interpreted; they stay the text found in the file.
    EXPECT_EQ(root.at("when"), Value("2013-09-09T00:00:00Z"));
    const engine::ValueVector& list = root.at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("{1,2}"));
    EXPECT_EQ(list[2].getType(), Value::Type::Map);
    EXPECT_EQ(list[3].getType(), Value::Type::Vector);
    // 0.125 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(root.at("nested").asValueMap().at("inner"), Value(0.125));
}

// The same text goes through both entry points. Plain parsing accepts an array at the root, while
// the dictionary form adds a check on the root's type and refuses it.
TEST(PlistReader, RootMayBeAnArrayUnlessADictionaryIsAsked) {
    const char* xml = "<plist><array><true/></array></plist>";
    auto any = PlistReader::parse(xml, "a.plist");
    ASSERT_TRUE(any.ok()) << any.error();
    EXPECT_EQ(any.value().asValueVector().size(), 1u);
    auto dict = PlistReader::parseDictionary(xml, "a.plist");
    ASSERT_FALSE(dict.ok());
    EXPECT_EQ(dict.error(), "a.plist: the root object is not a <dict>");
}

struct BadPlist {
    const char* name;
    const char* xml;
    const char* expected;
};

class PlistRejects : public ::testing::TestWithParam<BadPlist> {};

// The backwards search from position 0 matches only at the start, so the message must begin with
// the given name. The second check looks for the fault anywhere in it.
TEST_P(PlistRejects, NamesTheFileAndTheFault) {
    auto result = PlistReader::parse(GetParam().xml, "sheets/bad.plist");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("sheets/bad.plist: ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find(GetParam().expected), std::string::npos) << result.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlistRejects,
    ::testing::Values(
        BadPlist{"empty", "", "malformed XML"},
        BadPlist{"binary", "bplist00\x01\x02", "binary property lists"},
        BadPlist{"truncated", "<plist><dict><key>a</key>", "malformed XML"},
        BadPlist{"wrong_root", "<html/>", "not <plist>"},
        BadPlist{"empty_plist", "<plist></plist>", "<plist> is empty"},
        BadPlist{"two_roots", "<plist><dict/><dict/></plist>", "more than one object"},
        BadPlist{"unknown", "<plist>\n<dict>\n<key>a</key>\n<float>1</float></dict></plist>",
                 "line 4: unknown element <float>"},
        BadPlist{"key_no_value", "<plist><dict><key>a</key></dict></plist>", "key 'a' has no value"},
        BadPlist{"two_keys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "key 'a' has no value"},
        BadPlist{"value_no_key", "<plist><dict><string>x</string></dict></plist>", "expects <key>"},
        BadPlist{"duplicate", "<plist><dict><key>a</key><true/><key>a</key><false/></dict></plist>", "appears twice"},
        BadPlist{"bad_integer", "<plist><integer>12px</integer></plist>", "not a whole number: '12px'"},
        BadPlist{"float_integer", "<plist><integer>1.5</integer></plist>", "not a whole number"},
        BadPlist{"bad_real", "<plist><real>abc</real></plist>", "not a finite number"},
        BadPlist{"infinite_real", "<plist><real>1e999</real></plist>", "not a finite number"},
        BadPlist{"bad_data", "<plist><data>@@@@</data></plist>", "not valid base64"},
        BadPlist{"text_in_dict", "<plist><dict>loose<key>a</key><true/></dict></plist>", "text outside"},
        BadPlist{"element_in_string", "<plist><string>a<b/></string></plist>", "may not contain <b>"},
        BadPlist{"true_with_text", "<plist><true>yes</true></plist>", "must be empty"}),
    [](const ::testing::TestParamInfo<BadPlist>& info) { return info.param.name; });

// The text is well-formed, so depth is all there is to object to. A reader that calls itself once
// per level with no limit could exhaust the stack on 100000 levels, and that would end the whole
// test run.
TEST(PlistReader, DeepNestingIsRefusedNotOverflowed) {
    std::string xml = "<plist>";
    for (int i = 0; i < 100000; ++i) xml += "<array>";
    for (int i = 0; i < 100000; ++i) xml += "</array>";
    xml += "</plist>";
    auto result = PlistReader::parse(xml, "deep.plist");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("nesting deeper"), std::string::npos) << result.error();
}

TEST(PlistReader, MissingFileIsAnError) {
    auto result = PlistReader::readFile(kPlists + "absent.plist");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("absent.plist: cannot open"), std::string::npos);
}

TEST(PlistReader, Base64) {
    EXPECT_EQ(PlistReader::decodeBase64(""), std::string());
    EXPECT_EQ(PlistReader::decodeBase64("TWFu"), std::string("Man"));
    EXPECT_EQ(PlistReader::decodeBase64("TWE="), std::string("Ma"));
    // Padding may be left out: three characters still hold two full bytes.
    EXPECT_EQ(PlistReader::decodeBase64("TWE"), std::string("Ma"));
    EXPECT_EQ(PlistReader::decodeBase64("TQ=="), std::string("M"));
    // The expected text gives its length, 3, since it starts with a zero byte and would otherwise
    // be empty.
    EXPECT_EQ(PlistReader::decodeBase64("AP8A"), std::string("\x00\xff\x00", 3));
    // One character carries 6 bits, less than a byte, so it cannot stand alone. The next two lines
    // refuse data after padding and a character outside the standard alphabet.
    EXPECT_FALSE(PlistReader::decodeBase64("T"));
    EXPECT_FALSE(PlistReader::decodeBase64("TQ==TQ"));
    EXPECT_FALSE(PlistReader::decodeBase64("T-Q="));
}

}  // namespace
