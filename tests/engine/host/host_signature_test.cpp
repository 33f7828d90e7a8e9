// Host method descriptors: parsing, errors and argument checks.
#include "engine/host/host_signature.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Descriptor texts go through HostSignature::parse, which gives either a signature or an empty
// optional with an error text. One table checks the parameter kinds, the result kind, the kept
// text and whether the method can be called; a second checks the message for each malformed text.
// The last test takes a parsed signature and matches lists of values against it by count and kind.
struct ParseCase {
    const char* text;
    std::vector<HostType> parameters;
    HostType result;
    bool callable;
};

class SignatureParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SignatureParse, ReadsParametersAndResult) {
    const ParseCase& c = GetParam();
    std::string error;
    auto s = HostSignature::parse(c.text, &error);
    // Stops here on failure, since the checks below dereference the optional.
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_EQ(s->getParameters(), c.parameters);
    EXPECT_EQ(s->getResult(), c.result);
    EXPECT_EQ(s->isCallable(), c.callable);
    EXPECT_EQ(s->getText(), c.text);
}

using T = HostType;
// "[I" is one array parameter and "[[Ljava/lang/String;" one array result: the element type is
// consumed with the brackets and not listed. String has a kind of its own, while another class
// such as Activity is a plain object. A descriptor with an array or object in it still parses but
// is not callable.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, SignatureParse,
    ::testing::Values(ParseCase{"()V", {}, T::Void, true}, ParseCase{"()Z", {}, T::Boolean, true},
                      ParseCase{"()I", {}, T::Int, true}, ParseCase{"(FF)V", {T::Float, T::Float}, T::Void, true},
                      ParseCase{"(JI)V", {T::Long, T::Int}, T::Void, true},
                      ParseCase{"(Ljava/lang/String;I)V", {T::String, T::Int}, T::Void, true},
                      ParseCase{"(IJLjava/lang/String;)V", {T::Int, T::Long, T::String}, T::Void, true},
                      ParseCase{"(Ljava/lang/String;)Z", {T::String}, T::Boolean, true},
                      ParseCase{"(BCSD)Ljava/lang/String;", {T::Byte, T::Char, T::Short, T::Double}, T::String, true},
                      ParseCase{"([ILandroid/app/Activity;)V", {T::Array, T::Object}, T::Void, false},
                      ParseCase{"()[[Ljava/lang/String;", {}, T::Array, false}));

class SignatureReject : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SignatureReject, SaysWhatIsWrong) {
    const auto& [text, expected] = GetParam();
    std::string error;
    EXPECT_FALSE(HostSignature::parse(text, &error).has_value());
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    // The message also has to quote the whole descriptor, so that a log line alone shows which one
    // was bad.
    EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos) << error;
}

// Positions count from zero, so the X in "(X)V" is at 1. V is accepted as a result but not as a
// parameter, and an empty class name, "L;", gets the same message as one without its semicolon.
INSTANTIATE_TEST_SUITE_P(Malformed, SignatureReject,
                         ::testing::Values(std::pair{"", "'(' expected"}, std::pair{"V", "'(' expected"},
                                           std::pair{"(I", "')' expected"}, std::pair{"(I)", "type expected"},
                                           std::pair{"(X)V", "unexpected 'X' at 1"},
                                           std::pair{"(Ljava/lang/String)V", "unterminated class name"},
                                           std::pair{"(L;)V", "unterminated class name"},
                                           std::pair{"(V)V", "unexpected 'V'"},
                                           std::pair{"()VV", "unexpected text after the result"},
                                           std::pair{"([)V", "unexpected ')'"}));

TEST(SignatureAccepts, ChecksCountAndKinds) {
    auto s = *HostSignature::parse("(Ljava/lang/String;IJ)V");
    std::string error;
    std::vector<HostValue> good{std::string("x"), int32_t{1}, int64_t{2}};
    EXPECT_TRUE(s.accepts(good, &error)) << error;

    std::vector<HostValue> tooFew{std::string("x"), int32_t{1}};
    EXPECT_FALSE(s.accepts(tooFew, &error));
    EXPECT_NE(error.find("takes 3 arguments, 2 given"), std::string::npos) << error;

    // The count is right here, so the kinds decide: 2 would fit in a long, but an int is not
    // widened to one. The message counts arguments from one, making the third value "argument 3".
    std::vector<HostValue> intForLong{std::string("x"), int32_t{1}, int32_t{2}};
    EXPECT_FALSE(s.accepts(intForLong, &error));
    EXPECT_NE(error.find("argument 3"), std::string::npos) << error;
    EXPECT_NE(error.find("long"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
