// readFloatingNumber: what it reads, where it stops and what it refuses, case by case, and the
// same answers as the standard library's from_chars where this compiler has it.
#include "engine/base/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using engine::formatGeneralNumber;
using engine::formatShortestNumber;
using engine::readFloatingNumber;

namespace {

// One text and what reading it must give. `value` is compared only when `error` is empty, and
// `used` is not looked at for invalid_argument, where the returned end must be the start of the
// text.
struct Case {
    const char* text;
    bool hex;
    std::errc error;
    std::size_t used;  // characters consumed
    double value;      // expected value when read (NaN: expect a NaN)
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Stopping early is still a success: "1e" has no exponent digits, so only the 1 is consumed, and
// "0x1p3" read as decimal stops at the x with 0. In hex mode there is no prefix and p gives a
// power of two: "1p4" is 1 * 2^4 = 16 and "-a.8" is -(10 + 8/16) = -10.5. A number out of range
// still consumes all its characters, 5 for "1e999".
const Case kCases[] = {
    {"1.5", false, std::errc(), 3, 1.5},
    {"-2.25", false, std::errc(), 5, -2.25},
    {"12", false, std::errc(), 2, 12.0},
    {".5", false, std::errc(), 2, 0.5},
    {"5.", false, std::errc(), 2, 5.0},
    {"1e3", false, std::errc(), 3, 1000.0},
    {"1e", false, std::errc(), 1, 1.0},
    {"2.5x", false, std::errc(), 3, 2.5},
    {"3 4", false, std::errc(), 1, 3.0},
    {"0x1p3", false, std::errc(), 1, 0.0},
    {"-0x10", false, std::errc(), 2, -0.0},
    {"inf", false, std::errc(), 3, kInf},
    {"-infinity", false, std::errc(), 9, -kInf},
    {"nan", false, std::errc(), 3, kNaN},
    {"4.9e-324", false, std::errc(), 8, 4.9e-324},
    {"", false, std::errc::invalid_argument, 0, 0},
    {"-", false, std::errc::invalid_argument, 0, 0},
    {"+1", false, std::errc::invalid_argument, 0, 0},
    {" 1", false, std::errc::invalid_argument, 0, 0},
    {"x1", false, std::errc::invalid_argument, 0, 0},
    {"--1", false, std::errc::invalid_argument, 0, 0},
    {"1e999", false, std::errc::result_out_of_range, 5, 0},
    {"-1e999", false, std::errc::result_out_of_range, 6, 0},
    {"1e-999", false, std::errc::result_out_of_range, 6, 0},
    {"ff", true, std::errc(), 2, 255.0},
    {"1p4", true, std::errc(), 3, 16.0},
    {"-a.8", true, std::errc(), 4, -10.5},
    {"g", true, std::errc::invalid_argument, 0, 0},
    {"1p99999", true, std::errc::result_out_of_range, 7, 0},
};

// The quotes keep the empty text and the one with a leading space readable in a failure message.
std::string describe(const Case& c) { return std::string("\"") + c.text + "\"" + (c.hex ? " (hex)" : ""); }

}  // namespace

TEST(NumberText, ReadsDoublesAsFromCharsDoes) {
    for (const Case& c : kCases) {
        // The returned end points into this string, so the pointer checks below need it alive and
        // unchanged.
        const std::string text = c.text;
        double value = 77.0;  // left alone unless a number is read
        const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), value, c.hex);
        EXPECT_EQ(error, c.error) << describe(c);
        if (c.error == std::errc::invalid_argument) {
            EXPECT_EQ(end, text.data()) << describe(c);
        } else {
            EXPECT_EQ(static_cast<std::size_t>(end - text.data()), c.used) << describe(c);
        }
        // Both kinds of error must leave the output at 77: a number too large does not become
        // infinity, nor one too small zero.
        if (c.error != std::errc()) {
            EXPECT_EQ(value, 77.0) << describe(c);
        } else if (std::isnan(c.value)) {
            // A NaN is unequal even to itself, so EXPECT_EQ could not pass here.
            EXPECT_TRUE(std::isnan(value)) << describe(c);
        } else {
            EXPECT_EQ(value, c.value) << describe(c);
            // 0.0 == -0.0 holds, so the sign needs its own check. Without it "-0x10", which reads
            // as -0.0, would pass with its minus lost.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << describe(c);
        }
#if defined(__cpp_lib_to_chars)
        // Where the standard library has the floating-point overloads, both agree.
        double standard = 77.0;
        const auto format = c.hex ? std::chars_format::hex : std::chars_format::general;
        // Only the error and the end are compared with the standard library; the value has already
        // been held against the table.
        const auto [standardEnd, standardError] = std::from_chars(text.data(), text.data() + text.size(), standard, format);
        EXPECT_EQ(error, standardError) << describe(c);
        EXPECT_EQ(end, standardEnd) << describe(c);
#endif
    }
}

// The range that counts is that of the output type: 1e39 and 1e-50 both fit a double, but the
// first is above the largest float and the second below the smallest one.
TEST(NumberText, ReadsFloatsAndTheirRange) {
    struct FloatCase {
        const char* text;
        std::errc error;
        float value;
    };
    const FloatCase cases[] = {
        {"0.1", std::errc(), 0.1f},
        {"-3.5", std::errc(), -3.5f},
        {"3.4e38", std::errc(), 3.4e38f},
        {"1e39", std::errc::result_out_of_range, 0},  // past float though within double
        {"1e-50", std::errc::result_out_of_range, 0},
        {"abc", std::errc::invalid_argument, 0},
    };
    for (const FloatCase& c : cases) {
        const std::string text = c.text;
        float value = 9.0f;
        const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(error, c.error) << c.text;
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value) << c.text;
            // The rows that succeed are read to their last character, so this table needs no
            // column for the characters used.
            EXPECT_EQ(end, text.data() + text.size()) << c.text;
        } else {
            EXPECT_EQ(value, 9.0f) << c.text;
        }
    }
}

TEST(NumberText, DecimalPointIsAPointWhateverTheLocale) {
    // A locale with a decimal comma, where the machine has one; the reading must not change.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    // setlocale returns null and changes nothing when the machine lacks a locale, so the loop
    // settles on the first one it can get.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    const std::string text = "2.75";
    double value = 0;
    // A reader that followed a decimal-comma locale would stop at the point and give 2 after one
    // character.
    const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), value);
    // The locale belongs to the whole process, so it is put back before the checks. `before` is a
    // std::string because a later setlocale call may overwrite the buffer that the query returned.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(error, std::errc()) << (comma ? comma : "C");
    EXPECT_EQ(value, 2.75);
    EXPECT_EQ(end, text.data() + text.size());
}

TEST(NumberText, FormatsLikePrintfWithAPointAndReadsBack) {
    struct GeneralCase {
        double value;
        int digits;
        const char* text;
    };
    // `digits` counts significant digits, as in %g, and trailing zeros are dropped: 123456789 with
    // 4 digits rounds to 1.235e+08, while 1.5 with 6 stays "1.5".
    const GeneralCase general[] = {
        {0.1, 17, "0.10000000000000001"}, {1.5, 6, "1.5"}, {-2.0, 6, "-2"}, {1e21, 6, "1e+21"},
        {123456789.0, 4, "1.235e+08"},    {0.0, 6, "0"},   {2.5e-7, 3, "2.5e-07"},
    };
    for (const GeneralCase& c : general) EXPECT_EQ(formatGeneralNumber(c.value, c.digits), c.text) << c.text;

    struct ShortCase {
        float value;
        const char* text;
    };
    // The shorter notation is expected: "1e+10" beats the 11 characters of 10000000000, but
    // 16777216 is shorter written out than with an exponent.
    const ShortCase shortest[] = {
        {0.1f, "0.1"},   {1.0f, "1"},         {-3.25f, "-3.25"},      {1e10f, "1e+10"},
        {0.3f, "0.3"},   {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const ShortCase& c : shortest) EXPECT_EQ(formatShortestNumber(c.value), c.text) << c.text;

    // Whatever the shortest text is, it reads back as the very same float.
    for (float v : {0.1f, 1.0f / 3.0f, 123.456f, 3.4028235e38f, 1.4e-45f, -0.0f, 2.7182817f}) {
        const std::string text = formatShortestNumber(v);
        float back = 0;
        // The values reach both ends of the float range, from the smallest positive one, 1.4e-45,
        // to the largest, 3.4028235e38, where one digit too few could read back as a different
        // number or fail.
        const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(error, std::errc()) << text;
        EXPECT_EQ(end, text.data() + text.size()) << text;
        EXPECT_EQ(back, v) << text;
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    }
}

TEST(NumberText, FormattingIgnoresADecimalCommaLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The second locale is tried only when the first is not installed. With neither, the locale in
    // force stays and the same texts are expected.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const std::string general = formatGeneralNumber(2.5, 6);
    const std::string shortest = formatShortestNumber(0.75f);
    // Both texts are built by now, so the checks and their messages run under the restored locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(general, "2.5") << (comma ? "in a decimal-comma locale" : "in the C locale");
    EXPECT_EQ(shortest, "0.75");
}

// The locale cases are only as good as the machine's locales; the others carry the weight.
