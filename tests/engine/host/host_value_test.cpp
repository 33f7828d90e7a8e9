// UTF-8 checking of texts passed to the host.
#include "engine/host/host_value.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each text is checked for validity, sanitized, and the sanitized text checked again, so a repair
// that left bad bytes behind would fail. Valid texts must come through unchanged. A separate test
// covers which value kinds may stand for which host types.
struct Utf8Case {
    std::string input;
    bool valid;
    std::string sanitized;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, ValidatesAndReplacesBadBytes) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(isValidUtf8(c.input), c.valid);
    EXPECT_EQ(sanitizeUtf8(c.input), c.sanitized);
    EXPECT_TRUE(isValidUtf8(sanitizeUtf8(c.input)));
}

const std::string kReplacement = "\xEF\xBF\xBD";

// Each bad byte gets its own replacement, not each bad sequence: the cut-short "ab\xE3\x83" keeps
// "ab" and gains two, and the four bytes above U+10FFFF become four.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8,
    ::testing::Values(Utf8Case{"", true, ""}, Utf8Case{"T_GAME_START", true, "T_GAME_START"},
                      Utf8Case{"ツイート完了", true, "ツイート完了"},
                      Utf8Case{"\xF0\x9F\x8E\xAE", true, "\xF0\x9F\x8E\xAE"},          // U+1F3AE
                      Utf8Case{"a\xFFz", false, "a" + kReplacement + "z"},              // never valid
                      Utf8Case{"\xC0\xAF", false, kReplacement + kReplacement},         // overlong '/'
                      Utf8Case{"\xED\xA0\x80", false, kReplacement + kReplacement + kReplacement},  // surrogate
                      Utf8Case{"\xF4\x90\x80\x80", false,
                               kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
                      Utf8Case{"ab\xE3\x83", false, "ab" + kReplacement + kReplacement}));  // cut short

// Byte-sized and short types have no value kind of their own here, so an int32_t stands for a
// short. Between int and long the match is strict both ways, even for a 3 that fits either.
TEST(HostValueFits, SmallIntegerKindsTravelAsInt) {
    EXPECT_TRUE(hostValueFits(int32_t{3}, HostType::Short));
    EXPECT_TRUE(hostValueFits(int32_t{3}, HostType::Int));
    EXPECT_FALSE(hostValueFits(int32_t{3}, HostType::Long));
    EXPECT_FALSE(hostValueFits(int64_t{3}, HostType::Int));
    EXPECT_FALSE(hostValueFits(std::string("x"), HostType::Object));
    EXPECT_TRUE(hostValueFits(std::monostate{}, HostType::Void));
}

}  // namespace
}  // namespace engine
