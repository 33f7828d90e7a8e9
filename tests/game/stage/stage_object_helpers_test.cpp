// Reading stage-object values: defaults, number and boolean rules, rectangles, polyline points,
// the underscore split and the strict integer conversion.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/base/value.h"
#include "game/stage/data_type_helper.h"
#include "game/stage/stage_object_helpers.h"

namespace pelmora {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The helpers are fed hand-made value maps and short texts, without a map file. Most tests run a
// table of inputs and name the failing one in the message. Two ways of reading an integer appear:
// getObjectsIntValue() accepts a number followed by other text, while
// DataTypeHelper::intFromString() wants nothing after it. Missing number, boolean and string
// values fall back to a default, but missing coordinates throw std::out_of_range.
struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(StageObjectHelpers, SplitKeepsInnerEmptyPiecesAndDropsATrailingOne) {
    const SplitCase cases[] = {
        {"enemy_3_stick_min", {"enemy", "3", "stick", "min"}},
        {"enemy__3", {"enemy", "", "3"}},
        {"enemy_", {"enemy"}},
        {"", {}},
        {"_enemy", {"", "enemy"}},
        {"__", {"", ""}},
        {"start_point", {"start", "point"}},
        {"goal", {"goal"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(split(c.text, '_'), c.pieces) << "'" << c.text << "'";
}

// Any other text counts as unreadable and gives the caller's default. Two result columns are
// needed to show this: "0" gives false with one default and true with the other, so it is not read
// as false.
TEST(StageObjectHelpers, BooleansAcceptOnlyTheFourSpellings) {
    struct Case {
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    const Case cases[] = {
        {"true", true, true},    {"True", true, true},   {"false", false, false}, {"False", false, false},
        {"TRUE", false, true},   {"FALSE", false, true}, {"1", false, true},      {"0", false, true},
        {"", false, true},       {" true", false, true}, {"yes", false, true},
    };
    for (const Case& c : cases) {
        const ValueMap object{{"loop", Value(c.text)}};
        EXPECT_EQ(getObjectsBoolValue(object, "loop", false), c.whenDefaultFalse) << "'" << c.text << "'";
        EXPECT_EQ(getObjectsBoolValue(object, "loop", true), c.whenDefaultTrue) << "'" << c.text << "'";
    }
    EXPECT_TRUE(getObjectsBoolValue(ValueMap{}, "loop", true));
    EXPECT_FALSE(getObjectsBoolValue(ValueMap{}, "loop", false));
}

// The default is for absent keys. A key whose text holds no number gives 0, so "abc" is 0 and not
// 99. The two readers part ways on "1e999": as a float it is out of range and gives 0, while the
// integer reader stops at the 'e' and gives 1.
TEST(StageObjectHelpers, NumbersReadTheirLeadingDecimalAndAbsentKeysGiveTheDefault) {
    struct Case {
        const char* text;
        float asFloat;
        int asInt;
    };
    const Case cases[] = {
        {"1.5", 1.5f, 1},     {"-3.25", -3.25f, -3}, {"42", 42.0f, 42},   {"02", 2.0f, 2},
        {"12px", 12.0f, 12},  {"abc", 0.0f, 0},      {"", 0.0f, 0},       {"2147483647", 2147483647.0f, INT_MAX},
        {"nan", 0.0f, 0},     {"inf", 0.0f, 0},      {"1e999", 0.0f, 1},
    };
    for (const Case& c : cases) {
        const ValueMap object{{"speed", Value(c.text)}};
        EXPECT_FLOAT_EQ(getObjectsFloatValue(object, "speed", 99.0f), c.asFloat) << "'" << c.text << "'";
        EXPECT_EQ(getObjectsIntValue(object, "speed", 99), c.asInt) << "'" << c.text << "'";
    }
    // The keys asked for below are absent here, so the defaults must come back unchanged, INT_MAX
    // included.
    const ValueMap other{{"score", Value("7")}};
    EXPECT_FLOAT_EQ(getObjectsFloatValue(other, "bonus_1.5", 35.0f), 35.0f);
    EXPECT_EQ(getObjectsIntValue(other, "cost_item_slow", INT_MAX), INT_MAX);
    EXPECT_EQ(getObjectStringValue(other, "move", ""), "");
    EXPECT_EQ(getObjectStringValue(other, "score", "none"), "7");
}

TEST(StageObjectHelpers, RectangleComesFromTheFourKeysAndRefusesAnObjectWithoutThem) {
    const ValueMap object{{"x", Value(10.0f)}, {"y", Value(20.0f)}, {"width", Value(30.0f)}, {"height", Value(40.0f)}};
    const engine::Rect r = getRectFromProperty(object);
    EXPECT_FLOAT_EQ(r.origin.x, 10.0f);
    EXPECT_FLOAT_EQ(r.origin.y, 20.0f);
    EXPECT_FLOAT_EQ(r.size.width, 30.0f);
    EXPECT_FLOAT_EQ(r.size.height, 40.0f);

    // Each pass removes one key from a fresh copy, so exactly one is missing, and the error text
    // must name it in quotes.
    for (const char* missing : {"x", "y", "width", "height"}) {
        ValueMap partial = object;
        partial.erase(missing);
        try {
            (void)getRectFromProperty(partial);
            ADD_FAILURE() << "no error without " << missing;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + missing + "\""), std::string::npos)
                << error.what();
        }
    }
    EXPECT_THROW((void)getRectFromProperty(ValueMap{}), std::out_of_range);
}

ValueVector pointList(std::initializer_list<std::pair<int, int>> points) {
    ValueVector list;
    for (const auto& [x, y] : points) list.push_back(Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}));
    return list;
}

// The point is divided by the scale, the offset is not, and y is subtracted because the two y axes
// run opposite ways. At scale 2 the point (10, 20) from (100, 500) becomes (100 + 10/2, 500 -
// 20/2) = (105, 490).
TEST(StageObjectHelpers, PolylinePointsTurnIntoWorldPointsAtTheContentScale) {
    const ValueVector points = pointList({{10, 20}});
    const std::vector<Vec2> atOne = getObjectsPolyLinePoints(points, Vec2(100, 500), 1.0f);
    ASSERT_EQ(atOne.size(), 1u);
    EXPECT_EQ(atOne[0], Vec2(110, 480));
    const std::vector<Vec2> atTwo = getObjectsPolyLinePoints(points, Vec2(100, 500), 2.0f);
    ASSERT_EQ(atTwo.size(), 1u);
    EXPECT_EQ(atTwo[0], Vec2(105, 490));
}

// Seven points become four. The later returns to (0, 0) and (10, 0) stay, because each differs
// from the point just before it.
TEST(StageObjectHelpers, OnlyConsecutiveRepeatsOfAPolylinePointCollapse) {
    const ValueVector points = pointList({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {0, 0}, {10, 0}});
    const std::vector<Vec2> result = getObjectsPolyLinePoints(points, Vec2(0, 0), 1.0f);
    const std::vector<Vec2> expected = {{0, 0}, {10, 0}, {0, 0}, {10, 0}};
    EXPECT_EQ(result, expected);
}

// One point without its y is enough to refuse the list, even though the point before it is
// complete.
TEST(StageObjectHelpers, APolylinePointWithoutItsCoordinatesIsRefused) {
    ValueVector points = pointList({{0, 0}});
    points.push_back(Value(ValueMap{{"x", Value(4)}}));
    EXPECT_THROW((void)getObjectsPolyLinePoints(points, Vec2(), 1.0f), std::out_of_range);
}

// Leading spaces and a sign are allowed, but anything after the digits makes the result 0, even a
// single space. A number outside the int range also gives 0 and is not cut to the nearest limit:
// 2147483647 is kept and 2147483648 is not. A caller cannot tell such a 0 from a real one.
TEST(DataTypeHelper, IntFromStringNeedsTheWholeTextToBeANumber) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},   {"  7", 7},     {"-3", -3},         {"+5", 5},          {"02", 2},
        {"7 ", 0},    {"2a", 0},      {"", 0},            {"abc", 0},         {"-", 0},
        {"0x10", 0},  {"1.5", 0},     {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", 0},
        {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DataTypeHelper::intFromString(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace pelmora
