// Maps that cannot be a stage are refused with the usual one-line map error before they can hang
// the game or exhaust its memory (huge outlines, far-off points, floods of objects, prices below
// zero); values with a sound meaning are brought into range instead (a generator that would
// release an enemy every frame).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/obstacles/enemy_generator.h"
#include "game/stage/stage_limits.h"
#include "game/stage/stage_map_error.h"
#include "tests/game/stage/stage_test_support.h"
#include "tests/support/scratch_dir.h"

namespace pelmora {
namespace {

// The tests take the text of a fixture map, change one spot in it with replaced(), write the
// result to a scratch directory and build that file. The StageLimits cases expect either a
// StageMapError with a given text or, at the edge of a limit, a map that builds. GeneratorInterval
// covers the values that are adjusted instead of refused, and reads the result from the built
// world.
std::string fixtureText(const std::string& name) {
    std::ifstream in(testing::fixtureMap(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with its one `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search has to succeed. Otherwise the map would stay as it was, and a case that expects a
    // successful build would pass without testing anything. The second check is needed because
    // EXPECT does not stop the function, and replace() throws on npos.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An outline of `count` points around the minimal map's square course, with one more at `lastX`
// (in the map's units from the outline's start) when asked.
std::string outline(int count, int lastX = 0) {
    std::string points = "0,0 512,0 512,-512";
    // The extra points crowd round the corner at (0, -512): x stays within -6 to 0 and y within
    // -512 to -508. Point 3 is (-3, -509) and point 4 is (-4, -508). Neighbours always differ, so
    // none is a consecutive repeat. The first three points are fixed, so `count` must be at least
    // 3.
    for (int i = 3; i < count; ++i) points += " " + std::to_string(-i % 7) + "," + std::to_string(-512 + i % 5);
    // This point comes on top of `count`, so outline(4, 9'990) has five points.
    if (lastX != 0) points += " " + std::to_string(lastX) + ",-256";
    return "<polyline points=\"" + points + "\"/>";
}

// This must match the fixture's text character for character, since replaced() looks for it
// literally.
constexpr const char* kMinimalOutline = "<polyline points=\"0,0 512,0 512,-512 0,-512\"/>";

// The result takes the place of the closing map tag, so it has to end with that tag itself. The
// fixture already holds 6 objects: 995 added ones make the 1001 that are refused, and 994 make
// exactly 1000.
std::string manyObjects(int count) {
    std::string group = "<objectgroup id=\"9\" name=\"notes\">";
    for (int i = 0; i < count; ++i) group += "<object id=\"" + std::to_string(100 + i) + "\" x=\"1\" y=\"1\"/>";
    return group + "</objectgroup>\n</map>";
}

struct RefusedCase {
    const char* name;
    // A function instead of finished text means the map is made when its test runs. The outline of
    // a million points is not built at registration, and a failed check inside replaced() counts
    // against the right test.
    std::function<std::string()> map;
    const char* problem;  // empty: the map builds
};

// GoogleTest finds this function by its name and parameter type and prints the case's name with
// it. Without it the parameter would be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class StageLimits : public testing::StageTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(StageLimits, WhatCannotBeAStageIsRefusedInOneLine) {
    const RefusedCase& c = GetParam();
    test_support::ScratchDir dir;
    const std::string path = dir.file("stage.tmx");
    test_support::writeBytes(path, c.map());
    if (std::string(c.problem).empty()) {
        EXPECT_NO_THROW(build(path));
        return;
    }
    // Only StageMapError is caught. Any other exception leaves the body, and GoogleTest reports it
    // as a failure.
    try {
        build(path);
        ADD_FAILURE() << "built";
    } catch (const StageMapError& error) {
        EXPECT_EQ(error.getMapFile(), path);
        EXPECT_NE(error.getProblem().find(c.problem), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
}

// The fixture is read once, at the first call. replaced() takes its text by value, so the cases
// change copies and this string stays as it was read.
const std::string& minimal() {
    static const std::string text = fixtureText("minimal.tmx");
    return text;
}

// Most limits are tested from both sides: 2000 points build and 2001 do not, and a price of 0
// builds while -300 does not. The widest accepted outline runs from x = -3 to 9990, which is 9993
// across and still within 10000.
INSTANTIATE_TEST_SUITE_P(
    Maps, StageLimits,
    ::testing::Values(
        RefusedCase{"OutlineAtTheMost",
                    [] { return replaced(minimal(), kMinimalOutline, outline(stage_limits::kMostPolylinePoints)); }, ""},
        RefusedCase{"OutlineOfTooManyPoints",
                    [] { return replaced(minimal(), kMinimalOutline, outline(stage_limits::kMostPolylinePoints + 1)); },
                    "a polyline of 2001 points (at most 2000)"},
        RefusedCase{"OutlineOfAMillionPoints", [] { return replaced(minimal(), kMinimalOutline, outline(1'000'000)); },
                    "a polyline of 1000000 points"},
        RefusedCase{"PointFarOff", [] { return replaced(minimal(), kMinimalOutline, outline(4, 999'999'999)); },
                    "a polyline reaches further than 10000 across or 100000 along"},
        RefusedCase{"TooWide", [] { return replaced(minimal(), kMinimalOutline, outline(4, 10'001)); },
                    "reaches further than"},
        RefusedCase{"AsWideAsCanBe", [] { return replaced(minimal(), kMinimalOutline, outline(4, 9'990)); }, ""},
        RefusedCase{"TooLong",
                    [] {
                        // The third point lies one unit past the 100000 allowed along the course,
                        // while the width stays at 512.
                        return replaced(minimal(), kMinimalOutline,
                                        "<polyline points=\"0,0 512,0 512,-100001 0,-512\"/>");
                    },
                    "reaches further than"},
        RefusedCase{"ObjectsAtTheMost",
                    [] { return replaced(minimal(), "</map>", manyObjects(stage_limits::kMostObjects - 6)); }, ""},
        RefusedCase{"TooManyObjects",
                    [] { return replaced(minimal(), "</map>", manyObjects(stage_limits::kMostObjects - 5)); },
                    "the map holds 1001 objects (at most 1000)"},
        RefusedCase{"NegativePrice",
                    [] {
                        return replaced(minimal(), "name=\"cost_item_slow\" type=\"int\" value=\"300\"",
                                        "name=\"cost_item_slow\" type=\"int\" value=\"-300\"");
                    },
                    "the item price \"cost_item_slow\" is below zero"},
        RefusedCase{"LeastIntPrice",
                    [] {
                        // This is the least 32-bit int, which has no positive counterpart, so a
                        // check that negated the price could miss it.
                        return replaced(minimal(), "name=\"cost_item_small\" type=\"int\" value=\"400\"",
                                        "name=\"cost_item_small\" type=\"int\" value=\"-2147483648\"");
                    },
                    "the item price \"cost_item_small\" is below zero"},
        RefusedCase{"FreeItem",
                    [] {
                        return replaced(minimal(), "name=\"cost_item_slow\" type=\"int\" value=\"300\"",
                                        "name=\"cost_item_slow\" type=\"int\" value=\"0\"");
                    },
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

class GeneratorInterval : public testing::StageTest {};

// Pauses from 0.1 upwards are kept, and shorter ones become 0.1: 0.05, 0 and -3 all end there, as
// does the text "nan". The map has to build in each case.
TEST_F(GeneratorInterval, ATooShortPauseIsTheShortestOne) {
    struct Case {
        const char* value;
        float interval;
    };
    for (const Case c : {Case{"2", 2.0f}, Case{"0.1", 0.1f}, Case{"0.05", 0.1f}, Case{"0", 0.1f}, Case{"-3", 0.1f},
                         Case{"nan", 0.1f}}) {
        // All cases fail on the same lines, so the trace is what tells which value was being
        // tried.
        SCOPED_TRACE(c.value);
        test_support::ScratchDir dir;
        const std::string path = dir.file("stage.tmx");
        test_support::writeBytes(path, replaced(fixtureText("enemies.tmx"), "name=\"interval\" type=\"float\" value=\"2\"",
                                                std::string("name=\"interval\" type=\"float\" value=\"") + c.value + "\""));
        ASSERT_NO_THROW(build(path));
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(world->getEnemyGenerators().size(), 1u);
        EXPECT_FLOAT_EQ(world->getEnemyGenerators()[0]->getInterval(), c.interval);
    }
}

}  // namespace
}  // namespace pelmora
