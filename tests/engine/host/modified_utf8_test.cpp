// Texts to and from the virtual machine's modified UTF-8: zero bytes as C0 80, characters above
// U+FFFF as two three-byte surrogate halves, and bad input replaced instead of passed on.
#include "engine/host/modified_utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_literals;

// One table of well-formed texts is converted to the modified form and back, and both results must
// match byte for byte. Two more tables feed bad input to each direction separately, because the
// replaced bytes cannot be recovered by converting back. The two directions also count
// replacements differently for surrogates.
const std::string kReplacement = "\xEF\xBF\xBD";

struct RoundTrip {
    const char* label;
    std::string utf8;
    std::string modified;
};

// The test library finds this by argument-dependent lookup and prints the label instead of the raw
// bytes of the struct, so it has to stay in the namespace of the type.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }

class BothWays : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(BothWays, ConvertsAndComesBack) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified);
    EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8);
    // With no zero byte inside, the result can be handed on as a zero-terminated string without
    // being cut short.
    EXPECT_EQ(toModifiedUtf8(c.utf8).find('\0'), std::string::npos);
}

// The s suffix keeps the length of literals with a zero inside; a plain literal would end at it.
// For U+1F3AE, subtracting 0x10000 leaves 0xF3AE: its upper ten bits, 0x3C, give D83C and its
// lower ten, 0x3AE, give DFAE. Each half is then written as three bytes, ED A0 BC and ED BE AE.
INSTANTIATE_TEST_SUITE_P(
    Texts, BothWays,
    ::testing::Values(
        RoundTrip{"empty", "", ""},
        RoundTrip{"ascii", "E_SHARE_BUTTON", "E_SHARE_BUTTON"},
        RoundTrip{"two and three bytes", "\xC3\xA9ステージ", "\xC3\xA9ステージ"},
        RoundTrip{"zero byte", "a\0b"s, "a\xC0\x80" "b"},
        RoundTrip{"only a zero", "\0"s, "\xC0\x80"},
        // U+1F3AE: surrogates D83C DFAE
        RoundTrip{"above U+FFFF", "\xF0\x9F\x8E\xAE", "\xED\xA0\xBC\xED\xBE\xAE"},
        // U+10000 and U+10FFFF, the ends of the supplementary range
        RoundTrip{"first supplementary", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
        RoundTrip{"last code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
        RoundTrip{"mixed", "x\0\xF0\x9F\x8E\xAE" "y"s, "x\xC0\x80\xED\xA0\xBC\xED\xBE\xAE" "y"}));

struct Malformed {
    const char* label;
    std::string input;
    std::string expected;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.label; }

class MalformedUtf8 : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedUtf8, BecomesReplacementCharactersOnTheWayOut) {
    EXPECT_EQ(toModifiedUtf8(GetParam().input), GetParam().expected);
}

// In standard UTF-8 an encoded surrogate is just three bad bytes, hence three replacements.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedUtf8,
    ::testing::Values(Malformed{"stray byte", "a\xFFz", "a" + kReplacement + "z"},
                      Malformed{"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                      Malformed{"cut short", "ab\xE3\x83", "ab" + kReplacement + kReplacement}));

class MalformedModified : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedModified, BecomesReplacementCharactersOnTheWayIn) {
    EXPECT_EQ(fromModifiedUtf8(GetParam().input), GetParam().expected);
}

// Here a surrogate half is a proper three-byte unit, so a lone one costs a single replacement. In
// "high then high" the first half is replaced and the second still pairs with the low half after
// it. The four-byte form is not part of modified UTF-8, so each of its bytes is replaced.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedModified,
    ::testing::Values(Malformed{"lone high surrogate", "\xED\xA0\xBC" "a", kReplacement + "a"},
                      Malformed{"lone low surrogate", "a\xED\xBE\xAE", "a" + kReplacement},
                      Malformed{"high then high", "\xED\xA0\xBC\xED\xA0\xBC\xED\xBE\xAE",
                                kReplacement + "\xF0\x9F\x8E\xAE"},
                      Malformed{"four-byte form", "\xF0\x9F\x8E\xAE",
                                kReplacement + kReplacement + kReplacement + kReplacement},
                      Malformed{"overlong other than zero", "\xC0\xAF", kReplacement + kReplacement},
                      Malformed{"cut short", "\xE3\x83", kReplacement + kReplacement}));

}  // namespace
}  // namespace engine
