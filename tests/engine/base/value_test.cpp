// Value: kinds, the lenient conversions the map and save readers rely on, deep copies, equality.
#include "engine/base/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

// The types are close enough for C++ to mix them up. A string literal, for one, would turn into a
// bool before a std::string if no constructor took it directly, so "text" has to come out as a
// String.
TEST(Value, EachConstructorGivesItsKind) {
    struct Case {
        Value value;
        Value::Type type;
    };
    const Case cases[] = {
        {Value(), Value::Type::None},
        {Value(static_cast<unsigned char>(7)), Value::Type::Byte},
        {Value(-3), Value::Type::Integer},
        {Value(3u), Value::Type::Unsigned},
        {Value(1.5f), Value::Type::Float},
        {Value(1.5), Value::Type::Double},
        {Value(true), Value::Type::Boolean},
        {Value("text"), Value::Type::String},
        {Value(std::string("text")), Value::Type::String},
        {Value(ValueVector{Value(1)}), Value::Type::Vector},
        {Value(ValueMap{{"a", Value(1)}}), Value::Type::Map},
        {Value(ValueMapIntKey{{1, Value(1)}}), Value::Type::IntKeyMap},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.getType(), c.type) << c.value.getDescription();
        EXPECT_EQ(c.value.isNull(), c.type == Value::Type::None);
    }
}

// Leading spaces and one sign are accepted, and reading stops at the first character that does not
// fit. The integer and floating readings may stop at different places: "1e3" is 1 as an int but
// 1000 as a double, and ".5" is 0 against 0.5. Text with no number gives 0, and an integer out of
// range is held at the nearest limit.
TEST(Value, TextReadsAsNumberByItsLeadingDigits) {
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    const Case cases[] = {
        {"42", 42, 42.0},
        {"  -17", -17, -17.0},
        {"+8", 8, 8.0},
        {"12px", 12, 12.0},
        {"3.75", 3, 3.75},
        {"-0.5", 0, -0.5},
        {"1e3", 1, 1000.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"+-1", 0, 0.0},
        {".5", 0, 0.5},
        {"99999999999", std::numeric_limits<int>::max(), 99999999999.0},
        {"-99999999999", std::numeric_limits<int>::min(), -99999999999.0},
    };
    for (const auto& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(v.asFloat(), static_cast<float>(c.asDouble)) << '"' << c.text << '"';
    }
    // This is above the largest int, 2147483647, so going through asInt() would cut it down to
    // that limit.
    EXPECT_EQ(Value("4000000000").asUnsignedInt(), 4000000000u);
    EXPECT_EQ(Value("200").asByte(), 200);
    // readFloatingNumber reports such texts as out of range and leaves its output alone; a Value
    // has to answer with infinity or zero instead.
    EXPECT_TRUE(std::isinf(Value("1e999").asDouble()));
    EXPECT_EQ(Value("1e-999").asDouble(), 0.0);
}

// Here only "false", "0" and the empty text are false. Other words count as true, whether or not
// they look like a flag.
TEST(Value, TextReadsAsBool) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"true", true}, {"false", false}, {"0", false}, {"1", true},
                          {"", false},    {"yes", true},    {"True", true}};
    for (const auto& c : cases) EXPECT_EQ(Value(c.text).asBool(), c.expected) << '"' << c.text << '"';
}

TEST(Value, NumbersAndFlagsReadAsText) {
    struct Case {
        Value value;
        const char* text;
    };
    // A float is written with up to 7 significant digits and a double with up to 16, so 0.1 stays
    // "0.1"; 17 digits would show 0.10000000000000001. The text need not read back as the same
    // float: 1/3 gives 0.3333333, though 0.33333334 is the shortest that does. Null and containers
    // give an empty text.
    const Case cases[] = {
        {Value(-12), "-12"},
        {Value(4000000000u), "4000000000"},
        {Value(static_cast<unsigned char>(255)), "255"},
        {Value(1.5f), "1.5"},
        {Value(100.0f), "100"},
        {Value(1.0f / 3.0f), "0.3333333"},
        {Value(1.0 / 3.0), "0.3333333333333333"},
        {Value(0.1), "0.1"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(), ""},
        {Value(ValueMap{{"a", Value(1)}}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asString(), c.text) << c.value.getDescription();
}

// Fractions are cut toward zero, values past the range stop at its limit (1e20 at the largest int,
// -1.0 at 0 for unsigned) and NaN becomes 0. A bare cast of such values would be undefined
// behaviour, so the range has to be checked first.
TEST(Value, NumbersConvertBetweenKinds) {
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(-2.9f).asInt(), -2);
    EXPECT_EQ(Value(1e20).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(-1.0).asUnsignedInt(), 0u);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_FLOAT_EQ(Value(7).asFloat(), 7.0f);
    EXPECT_DOUBLE_EQ(Value(0.25f).asDouble(), 0.25);
    // The number itself is compared with zero. Going through asInt() would cut 0.5 to 0 and give
    // false.
    EXPECT_TRUE(Value(0.5).asBool());
    EXPECT_FALSE(Value(0).asBool());
    EXPECT_EQ(Value().asInt(), 0);
    EXPECT_EQ(Value(ValueVector{Value(5)}).asInt(), 0);
}

TEST(Value, ContainerAccessOfAnotherKindIsEmpty) {
    // const selects the read-only accessors, which cannot change the value and answer a wrong kind
    // with an empty container.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());

    Value v(5);
    // On a value that is not const, the accessor first turns it into an empty map, so the 5 is
    // lost and the new key has somewhere to go.
    v.asValueMap()["k"] = Value("x");
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_EQ(v.asValueMap().at("k").asString(), "x");
    // The shared empty containers were not touched by the mutable access.
    EXPECT_TRUE(number.asValueMap().empty());
}

TEST(Value, CopiesAreDeepAndMovesLeaveNull) {
    Value original(ValueMap{{"item", Value(ValueMap{{"0", Value("1")}})}, {"list", Value(ValueVector{Value(1)})}});
    Value copy = original;
    // Both writes go below the top level, one into a map within the map and one into a list. A
    // copy that shared its inner containers would show them in `original` too.
    copy.asValueMap()["item"].asValueMap()["0"] = Value("9");
    copy.asValueMap()["list"].asValueVector().push_back(Value(2));
    EXPECT_EQ(original.asValueMap().at("item").asValueMap().at("0").asString(), "1");
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 1u);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is specified
    EXPECT_EQ(moved.asValueMap().at("item").asValueMap().at("0").asString(), "9");

    // Assigning a value its own child must not read freed memory.
    Value nested(ValueMap{{"inner", Value(ValueVector{Value("deep")})}});
    // The source lives inside the map that this assignment replaces. Its content has to be taken
    // out before the old map is destroyed.
    nested = std::move(nested.asValueMap()["inner"]);
    ASSERT_EQ(nested.getType(), Value::Type::Vector);
    EXPECT_EQ(nested.asValueVector().at(0).asString(), "deep");
    Value self(ValueMap{{"a", Value(1)}});
    // Self-assignment must not clear the content before copying it.
    self = self;
    EXPECT_EQ(self.asValueMap().at("a"), Value(1));
}

TEST(Value, EqualityNeedsSameKindAndContent) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(2));
    // Numbers are not converted before comparing: an Integer 1 and a Double 1.0 differ although
    // asDouble() is 1 for both.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value::Null);
    EXPECT_EQ(Value(ValueMap{{"a", Value(ValueVector{Value(true)})}}),
              Value(ValueMap{{"a", Value(ValueVector{Value(true)})}}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"b", Value(1)}}));
    EXPECT_NE(Value(ValueMapIntKey{{1, Value(1)}}), Value(ValueMapIntKey{{1, Value(2)}}));
}

TEST(Value, DescriptionNestsListsAndMaps) {
    struct Case {
        Value value;
        const char* text;
    };
    // Strings and string keys are quoted while integer keys are not, which keeps 7 and "7" apart.
    // No map here has more than one entry, so the expected texts do not depend on the order of the
    // keys.
    const Case cases[] = {
        {Value(), "null"},
        {Value(ValueVector{}), "[]"},
        {Value(ValueVector{Value(1), Value("a"), Value(), Value(ValueVector{Value(2)})}), "[1,\"a\",null,[2]]"},
        {Value(ValueMap{}), "{}"},
        {Value(ValueMap{{"k", Value(ValueVector{Value("x"), Value(3)})}}), "{\"k\":[\"x\",3]}"},
        {Value(ValueMapIntKey{{7, Value(ValueMap{{"n", Value(-1)}})}}), "{7:{\"n\":-1}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.getDescription(), c.text);
}
