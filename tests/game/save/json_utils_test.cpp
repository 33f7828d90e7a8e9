// JSONUtils and JSONLoad: the writer's exact bytes, escaping, number kinds and the strict reader.
#include "game/save/json_utils.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/save/json_load.h"

namespace pelmora {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Runs values through the shared JSONUtils instance in both directions: the writer is compared
// byte for byte with expected text, and the reader by value. Rejected input shows up as a null
// value, and a value the writer cannot express as empty text. Round trips then tie the two halves
// together, and the last test covers the life of the shared instance itself.
std::string write(const Value& value) { return JSONUtils::getInstance()->JSONStringFromValue(value); }
Value read(const std::string& text) { return JSONUtils::getInstance()->valueFromString(text); }

// The maps here have at most one entry per level, so the expected text does not depend on the
// order in which a map yields its keys.
TEST(JsonWriter, WritesEachKindExactly) {
    struct Case {
        Value value;
        const char* json;
    };
    const Case cases[] = {
        {Value(ValueMap{}), "{}"},
        {Value(ValueVector{}), "[]"},
        {Value(ValueMap{{"coin", Value("120")}}), R"({"coin":"120"})"},
        {Value(ValueMap{{"n", Value(-42)}}), R"({"n":-42})"},
        {Value(ValueMap{{"b", Value(true)}}), R"({"b":true})"},
        {Value(ValueMap{{"item", Value(ValueMap{{"0", Value("3")}})}}), R"({"item":{"0":"3"}})"},
        {Value(ValueVector{Value(1), Value(ValueVector{Value(2), Value(3)})}), "[1,[2,3]]"},
        {Value(ValueVector{Value(false), Value("x"), Value(ValueMap{})}), R"([false,"x",{}])"},
        // Skipped kinds write nothing, not even their key; nothing left gives "".
        {Value(ValueMap{{"gone", Value()}}), ""},
        {Value(ValueMap{{"byte", Value(static_cast<unsigned char>(1))}}), ""},
        {Value(ValueMap{{"ints", Value(engine::ValueMapIntKey{{1, Value(1)}})}}), ""},
        {Value(ValueVector{Value(), Value(7), Value()}), "[7]"},
        {Value(ValueVector{Value()}), ""},
        // Keys are written as they are.
        {Value(ValueMap{{"a\"b", Value(1)}}), R"({"a"b":1})"},
        // Only maps and vectors are written at the top.
        {Value("text"), ""},
        {Value(5), ""},
        {Value(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.value), c.json) << c.value.getDescription();
}

// Seven digits hide the error of a float: 0.1f prints as 0.1, not 0.100000001. A whole number
// loses its decimal point, so 100.0f becomes 100 and the text no longer shows that it was a float.
TEST(JsonWriter, FloatsHaveSevenAndDoublesSixteenSignificantDigits) {
    struct Case {
        Value value;
        const char* json;
    };
    const Case cases[] = {
        {Value(1.5f), "1.5"},         {Value(100.0f), "100"},          {Value(0.00001f), "1e-05"},
        {Value(0.1f), "0.1"},         {Value(1.0f / 3.0f), "0.3333333"}, {Value(-2.5e10f), "-2.5e+10"},
        {Value(0.1), "0.1"},          {Value(1.0 / 3.0), "0.3333333333333333"},
        {Value(1e100), "1e+100"},     {Value(123456789.0), "123456789"}, {Value(0.0), "0"},
    };
    for (const auto& c : cases) {
        // The number is wrapped in a vector because a bare one at the top would write nothing.
        EXPECT_EQ(write(Value(ValueVector{c.value})), std::string("[") + c.json + "]") << c.value.getDescription();
    }
}

TEST(JsonWriter, EscapesControlBytesQuotesAndBackslashesOnly) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\"", "\\u0022"},
        {"\\", "\\u005c"},
        {"\n", "\\u000a"},
        {std::string("\0", 1), "\\u0000"},
        {"\x1f\t\r", "\\u001f\\u0009\\u000d"},
        {"/ ~\x7f", "/ ~\x7f"},
        {"\xE3\x82\xB3\xE3\x82\xA4\xE3\x83\xB3", "\xE3\x82\xB3\xE3\x82\xA4\xE3\x83\xB3"},  // UTF-8 passes through
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert_string(c.text), c.escaped);
        EXPECT_EQ(write(Value(ValueVector{Value(c.text)})), "[\"" + c.escaped + "\"]");
        // RapidJSON reads our escapes back to the same bytes.
        EXPECT_EQ(read("[\"" + c.escaped + "\"]"), Value(ValueVector{Value(c.text)})) << c.escaped;
    }
}

// The null in the array is dropped, so the elements after a null would move down by one.
TEST(JsonReader, ConvertsEachJsonKind) {
    const Value value = read(R"({"a":1,"b":2.5,"c":"x","d":[true,null],"e":{}})");
    const Value expected(ValueMap{
        {"a", Value(1)},
        {"b", Value(2.5)},
        {"c", Value("x")},
        {"d", Value(ValueVector{Value(true)})},
        {"e", Value(ValueMap{})},
    });
    EXPECT_EQ(value, expected) << value.getDescription();
}

// A whole number within the range of int stays an int, and one past its end, such as 2147483648,
// becomes a double. A decimal point or an exponent makes a double even when the value is whole, as
// in 1e2. The lowest int is written as a subtraction because 2147483648 itself does not fit an
// int.
TEST(JsonReader, NumberKinds) {
    struct Case {
        const char* json;
        Value expected;
    };
    const Case cases[] = {
        {R"({"n":2147483647})", Value(2147483647)},
        {R"({"n":-2147483648})", Value(-2147483647 - 1)},
        {R"({"n":2147483648})", Value(2147483648.0)},
        {R"({"n":3000000000})", Value(3000000000.0)},
        {R"({"n":1.0})", Value(1.0)},
        {R"({"n":1e2})", Value(100.0)},
        {R"({"n":-0})", Value(0)},
    };
    for (const auto& c : cases) {
        const Value value = read(c.json);
        EXPECT_EQ(value.asValueMap().at("n"), c.expected) << c.json << " -> " << value.getDescription();
    }
}

// A lone scalar and broken text give the same null value, so callers cannot tell them apart. An
// empty object or array is a proper result and not null, and spaces around the root are allowed.
TEST(JsonReader, AnythingButAnObjectOrArrayIsEmpty) {
    const char* cases[] = {
        "3000000000", "\"lone\"", "true", "null", "",
        R"({"coin":"1)",          // cut off
        R"({"a":1} x)",           // text after the root
        R"({'a':1})",             // not standard JSON
        R"({"a":1,})",            // trailing comma
        "[1,2",
        "{\"a\":\"\x01\"}",       // raw control byte in a string
    };
    for (const char* text : cases) EXPECT_TRUE(read(text).isNull()) << text;
    EXPECT_EQ(read("[]"), Value(ValueVector{}));
    EXPECT_EQ(read(" {} "), Value(ValueMap{}));
}

TEST(JsonReader, TextIsReadUpToItsFirstNul) {
    // The explicit length 15 covers 7 bytes of JSON, the NUL and 7 bytes after it. Without the
    // NUL, such trailing text would be refused.
    EXPECT_EQ(read(std::string("{\"a\":1}\0garbage", 15)), Value(ValueMap{{"a", Value(1)}}));
}

// The reader must refuse the text at a depth limit before nesting can exhaust the stack. A depth
// of exactly kMaxDepth is still accepted.
TEST(JsonReader, DeepNestingIsRejectedWithoutCrashing) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_TRUE(read(deep).isNull());
    const int allowed = JSONLoad::kMaxDepth;
    const std::string fine = std::string(allowed, '[') + std::string(allowed, ']');
    EXPECT_EQ(read(fine).getType(), Value::Type::Vector);
}

TEST(JsonRoundTrip, WrittenMapsReadBackEqual) {
    const ValueMap original{
        {"coin", Value("1250")},
        {"item", Value(ValueMap{{"0", Value("1")}, {"1", Value("0")}, {"2", Value("0")}})},
        {"list", Value(ValueVector{Value(1), Value(-7), Value(true), Value("q\"\\\n"), Value(ValueVector{})})},
        {"flag", Value(false)},
        {"empty", Value(ValueMap{})},
        {"\xE3\x81\x82", Value("\xE3\x81\x84")},
    };
    const std::string json = JSONUtils::getInstance()->JSONStringFromDictionary(original);
    // Values are compared, not text, since the order of several keys is no part of the contract.
    EXPECT_EQ(read(json), Value(original)) << json;
    // Floats come back as doubles of the printed value.
    const Value floats = read(JSONUtils::getInstance()->JSONStringFromDictionary({{"f", Value(0.25f)}}));
    // 0.25 is exact in binary, so the printed digits give the same number as a double.
    EXPECT_EQ(floats.asValueMap().at("f"), Value(0.25));
}

// Destroying the instance first makes the eight threads compete to create it, and all must receive
// the same one.
TEST(JsonUtilsInstance, IsSharedAndRecreatedAfterDestroy) {
    std::vector<JSONUtils*> seen(8);
    JSONUtils::destroyInstance();
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector sized beforehand, so the slots need no
    // lock. Joining comes before the comparison, which reads them all.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = JSONUtils::getInstance(); });
    for (auto& t : threads) t.join();
    for (JSONUtils* p : seen) EXPECT_EQ(p, seen.front());
    JSONUtils::destroyInstance();
    // Only non-null is checked, because a new instance may well land at the old address.
    EXPECT_NE(JSONUtils::getInstance(), nullptr);
}

}  // namespace
}  // namespace pelmora
