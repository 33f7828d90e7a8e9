// The TMX reader against a map written the way current Tiled versions write them: positions come
// out in points with y up, texts stay texts, and damaged maps are refused with file and line.
#include "engine/assets/tmx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::TMXMapInfo;
using engine::TMXReader;
using engine::Value;
using engine::ValueMap;

// Ends in a slash because file names are appended to it directly. It also serves as the template
// folder in the reject tests.
const std::string kMaps = std::string(PELMORA_TEST_FIXTURES) + "/engine/assets/tmx/";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// test is marked as failed and an empty map is returned.
TMXMapInfo readCourse(float scale) {
    auto result = TMXReader::readFile(kMaps + "course.tmx", scale);
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result.value() : TMXMapInfo{};
}

// Turns a point list into pairs that can be compared whole, and checks on the way that coordinates
// are stored as integers.
std::vector<std::pair<int, int>> pointsOf(const Value& list) {
    std::vector<std::pair<int, int>> out;
    for (const Value& p : list.asValueVector()) {
        const ValueMap& m = p.asValueMap();
        EXPECT_EQ(m.at("x").getType(), Value::Type::Integer);
        out.emplace_back(m.at("x").asInt(), m.at("y").asInt());
    }
    return out;
}

// The sizes are raw file values: 20 by 10 tiles of 32 pixels make a map of 640 by 320 pixels, and
// the height of 320 is what the y values of later tests are measured against.
TEST(TMXReader, MapSizeTilesPropertiesAndGroupsInFileOrder) {
    TMXMapInfo map = readCourse(1);
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(map.height, 10);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tileHeight, 32);
    EXPECT_EQ(map.orientation, "orthogonal");
    EXPECT_EQ(map.properties.at("author"), Value("level team"));
    // Map properties stay texts, even one that looks like a number.
    EXPECT_EQ(map.properties.at("par"), Value("30"));
    std::vector<std::string> names;
    for (const auto& group : map.objectGroups) names.push_back(group.getGroupName());
    // The list is flat and keeps duplicates. The check_point group appears in it like the others
    // although it lies inside a group layer, and start_point appears twice.
    EXPECT_EQ(names, (std::vector<std::string>{"start_point", "main_shape", "enemy", "check_point", "legacy",
                                               "start_point"}));
    // The first of two groups of one name answers a lookup by name.
    ASSERT_NE(map.getObjectGroup("start_point"), nullptr);
    EXPECT_EQ(map.getObjectGroup("start_point")->getObjects().size(), 2u);
    EXPECT_EQ(map.getObjectGroup("missing"), nullptr);
}

// One object to look up, the content scale to read the map with, and the rectangle expected in
// points.
struct Placement {
    const char* group;
    const char* object;
    float scale;
    float x, y, width, height;
};

class TMXPlacement : public ::testing::TestWithParam<Placement> {};

// The file measures y down from the top edge; the result measures the lower edge up from the
// bottom. So y is (320 - top - height) / scale: the start point at top 64 and height 32 gives 224
// at scale 1 and 112 at scale 2. For the legacy object a group shift of 2 by 1 tiles adds 64 and
// 32 pixels first, so at scale 2 x is (10 + 64) / 2 = 37 and y is (320 - 10 - 32 - 6) / 2 = 136.
TEST_P(TMXPlacement, RectangleInPointsWithYUp) {
    const Placement& c = GetParam();
    TMXMapInfo map = readCourse(c.scale);
    const engine::TMXObjectGroup* group = map.getObjectGroup(c.group);
    ASSERT_NE(group, nullptr);
    ValueMap object = group->getObject(c.object);
    // An empty map stands for an object that was not found, and the lookups with at() below would
    // throw on it.
    ASSERT_FALSE(object.empty());
    // The rectangle is stored as floats even when its numbers are whole, unlike points, which are
    // integers, and properties, which are texts.
    for (const char* key : {"x", "y", "width", "height"}) EXPECT_EQ(object.at(key).getType(), Value::Type::Float);
    EXPECT_FLOAT_EQ(object.at("x").asFloat(), c.x);
    EXPECT_FLOAT_EQ(object.at("y").asFloat(), c.y);
    EXPECT_FLOAT_EQ(object.at("width").asFloat(), c.width);
    EXPECT_FLOAT_EQ(object.at("height").asFloat(), c.height);
}

// Map: 10 tiles of 32 pixels high, so its top edge is at 320 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, TMXPlacement,
    ::testing::Values(
        Placement{"start_point", "start_point", 1, 32, 320 - 64 - 32, 32, 32},
        Placement{"start_point", "start_point", 2, 16, 112, 16, 16},
        // Fractions are dropped before anything else: 0.75 -> 0, 0.9 -> 0, 10.6 -> 10, 20.2 -> 20.
        Placement{"start_point", "other", 1, 0, 300, 10, 20},
        // Objects without a size are 0 wide and high.
        Placement{"main_shape", "outline", 1, 100, 220, 0, 0},
        // Group layer offset (16, 8) plus the object group's own (4, 2).
        Placement{"check_point", "cp_a_1", 1, 40 + 20, 320 - 60 - 10 - 20, 10, 20},
        // Legacy x/y attributes of a group count in tiles.
        Placement{"legacy", "shifted", 1, 10 + 64, 320 - 10 - 32 - 6, 4, 6},
        Placement{"legacy", "shifted", 2, 37, 136, 2, 3}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        // The scale is part of the name because the same object appears at two scales and test
        // names must be unique. It is cast to int since a float would print with a dot, which test
        // names may not contain.
        return std::string(info.param.object) + "_scale" + std::to_string(static_cast<int>(info.param.scale));
    });

TEST(TMXReader, NamesTypesRotationAndPropertiesAsTexts) {
    TMXMapInfo map = readCourse(1);
    const engine::TMXObjectGroup* start = map.getObjectGroup("start_point");
    ValueMap marker = start->getObject("start_point");
    EXPECT_EQ(marker.at("type"), Value("marker"));
    EXPECT_EQ(marker.count("rotation"), 0u);  // only objects that carry the attribute have the key
    EXPECT_EQ(start->getObject("other").at("rotation"), Value("-30.5"));
    // An object without a type still has the key, with an empty text, whereas a missing rotation
    // leaves no key at all.
    EXPECT_EQ(start->getObject("other").at("type"), Value(""));

    ValueMap enemy = map.getObjectGroup("enemy")->getObject("enemy_3");
    EXPECT_EQ(enemy.at("type"), Value("gear"));  // written as "class" by Tiled 1.9
    EXPECT_EQ(enemy.at("rotation"), Value("90"));
    // Numbers and booleans set as properties are not converted, so code that uses them has to
    // parse the text itself.
    EXPECT_EQ(enemy.at("speed"), Value("2.5"));
    EXPECT_EQ(enemy.at("loop"), Value("false"));
    EXPECT_EQ(enemy.at("note"), Value("line one\nline two"));
    EXPECT_EQ(enemy.at("colour"), Value("#ff112233"));
    EXPECT_EQ(enemy.count("shape"), 0u);  // class-typed properties carry no single text
    // The eleven keys are name, type, rotation, x, y, width, height and the four properties speed,
    // loop, note and colour. An exact count shows that nothing else slips in.
    EXPECT_EQ(enemy.size(), 11u);
}

TEST(TMXReader, PolylineAndPolygonPointsStayRelativeInPixelsWithYDown) {
    // Read at scale 2 on purpose: the points below are still the pixel numbers of the file. Code
    // that uses them must divide by the scale and flip y itself, unlike the object's own position.
    TMXMapInfo map = readCourse(2);
    ValueMap outline = map.getObjectGroup("main_shape")->getObject("outline");
    EXPECT_EQ(pointsOf(outline.at("polylinePoints")),
              (std::vector<std::pair<int, int>>{{0, 0}, {10, 20}, {-5, 33}, {0, 0}}));
    // The key tells the two shapes apart: a polyline is stored under polylinePoints and a polygon
    // under points, never both for one object.
    EXPECT_EQ(outline.count("points"), 0u);

    ValueMap path = map.getObjectGroup("enemy")->getObject("enemy_4_path_1");
    EXPECT_EQ(pointsOf(path.at("points")), (std::vector<std::pair<int, int>>{{0, 0}, {30, 0}, {30, 40}}));
    EXPECT_EQ(path.count("polylinePoints"), 0u);

    // Inside an offset group the object moves, its relative points do not.
    ValueMap nested = map.getObjectGroup("check_point")->getObject("cp_a_2");
    EXPECT_EQ(pointsOf(nested.at("polylinePoints")), (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
}

TEST(TMXReader, TemplateObjectsTakeTheTemplatesValuesUnlessOverridden) {
    TMXMapInfo map = readCourse(1);
    ValueMap enemy = map.getObjectGroup("enemy")->getObject("enemy_9");
    ASSERT_FALSE(enemy.empty());
    EXPECT_EQ(enemy.at("type"), Value("mine"));
    EXPECT_FLOAT_EQ(enemy.at("x").asFloat(), 200);
    // The object's top is at 32 and its height is 48, so y is 240. The height has to be settled
    // between object and template before y is flipped.
    EXPECT_FLOAT_EQ(enemy.at("y").asFloat(), 320 - 32 - 48);
    EXPECT_FLOAT_EQ(enemy.at("width").asFloat(), 48);
    EXPECT_EQ(enemy.at("speed"), Value("9"));
    EXPECT_EQ(enemy.at("rotation_speed"), Value("45"));
}

// course_resaved.tmx is course.tmx opened and saved again by Tiled 1.8, which rewrote the CSV layer as
// zlib, reordered properties and dropped the 1.9 "class" attribute it does not know.
TEST(TMXReader, AMapResavedByTiledReadsTheSame) {
    // Both files are read at the same scale, so differences can come only from how they were
    // written.
    TMXMapInfo original = readCourse(2);
    auto resaved = TMXReader::readFile(kMaps + "course_resaved.tmx", 2);
    ASSERT_TRUE(resaved.ok()) << resaved.error();
    // Equal counts are asserted first because one index runs over both lists.
    ASSERT_EQ(resaved.value().objectGroups.size(), original.objectGroups.size());
    for (size_t g = 0; g < original.objectGroups.size(); ++g) {
        const auto& a = original.objectGroups[g];
        const auto& b = resaved.value().objectGroups[g];
        EXPECT_EQ(a.getGroupName(), b.getGroupName());
        ASSERT_EQ(a.getObjects().size(), b.getObjects().size()) << a.getGroupName();
        for (size_t o = 0; o < a.getObjects().size(); ++o) {
            // Copies, so that keys can be erased below without touching the maps that were read.
            ValueMap left = a.getObjects()[o].asValueMap();
            ValueMap right = b.getObjects()[o].asValueMap();
            // This object's type was written in the attribute that the resave dropped, so it must
            // now be empty. The key is then removed from both sides and all the other values are
            // still compared.
            if (left.at("name").asString() == "enemy_3") {
                EXPECT_EQ(right.at("type"), Value(""));
                left.erase("type");
                right.erase("type");
            }
            // Compares everything at once, points and properties included. The maps are looked up
            // by key, so the new order of the properties makes no difference. The descriptions
            // show both sides when they differ.
            EXPECT_EQ(Value(left), Value(right)) << Value(left).getDescription() << "\n" << Value(right).getDescription();
        }
    }
    EXPECT_EQ(Value(resaved.value().properties), Value(original.properties));
}

TEST(TMXReader, TileLayersOfEveryEncodingAreSkippedUnread) {
    // Tile data the game never draws: even damaged data must not stop the objects being read.
    const char* xml = R"(<map width="2" height="2" tilewidth="8" tileheight="8" infinite="1">
        <layer id="1" name="csv" width="2" height="2"><data encoding="csv">1,2,x,</data></layer>
        <layer id="2" name="b64" width="2" height="2"><data encoding="base64">!!notbase64</data></layer>
        <layer id="3" name="gz" width="2" height="2"><data encoding="base64" compression="gzip">H4sI</data></layer>
        <layer id="4" name="zstd" width="2" height="2"><data encoding="base64" compression="zstd">KLUv</data></layer>
        <layer id="5" name="inf" width="2" height="2"><data encoding="csv"><chunk x="0" y="0" width="16" height="16">1</chunk></data></layer>
        <layer id="6" name="xml" width="2" height="2"><data><tile gid="1"/><tile/></data></layer>
        <imagelayer id="7" name="img"><image source="missing.png"/></imagelayer>
        <objectgroup name="g"><object name="o" x="1" y="2" width="3" height="4"/></objectgroup></map>)";
    // The object group comes after all the layers, so it is reached only if each of them is passed
    // over, bad numbers, bad base64 and unusual compression included. The map is also marked
    // infinite, which must not stop the reading.
    auto result = TMXReader::parse(xml, "layers.tmx", 1);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result.value().objectGroups.size(), 1u);
    // Two tiles of 8 pixels make the map 16 high, so y is 16 - 2 - 4 = 10.
    EXPECT_FLOAT_EQ(result.value().objectGroups[0].getObject("o").at("y").asFloat(), 16 - 2 - 4);
}

// A property with the name of an attribute wins, and it changes the type as well: x is now the
// text 99 and no longer a float. A map author who names a property x, y, width or height therefore
// overrides the position or size.
TEST(TMXReader, PropertiesReplaceAttributeKeysTheyShare) {
    const char* xml = R"(<map width="1" height="1" tilewidth="8" tileheight="8">
        <objectgroup name="g"><object name="a" x="1" y="1">
          <properties><property name="x" value="99"/></properties></object></objectgroup></map>)";
    auto result = TMXReader::parse(xml, "mem.tmx", 1);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().objectGroups[0].getObject("a").at("x"), Value("99"));
}

// One damaged map and a piece of the message it must produce.
struct BadMap {
    const char* name;
    const char* xml;
    const char* expected;
};

class TMXRejects : public ::testing::TestWithParam<BadMap> {};

// The name in the messages and the folder searched for templates are separate arguments: the first
// is a made-up path, the second a real folder. The backwards search from position 0 proves that
// the message starts with the name.
TEST_P(TMXRejects, NamesTheFileAndTheFault) {
    auto result = TMXReader::parse(GetParam().xml, "data/stage_99.tmx", 2, kMaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("data/stage_99.tmx: ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find(GetParam().expected), std::string::npos) << result.error();
}

#define MAP_OPEN "<map width=\"4\" height=\"4\" tilewidth=\"32\" tileheight=\"32\">\n"

// The value 1e30 is a proper number but far too large for a coordinate. In bad_point the first
// pair is sound and the second lacks its comma, so the message must quote the second. The template
// cases separate two stages: an absolute path and one that climbs with two dots are refused for
// where they point, while nope.tx and the single dot pass that test and fail on opening, one being
// absent and the other a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, TMXRejects,
    ::testing::Values(
        BadMap{"empty", "", "malformed XML"},
        BadMap{"truncated", MAP_OPEN "<objectgroup name=\"a\">", "malformed XML"},
        BadMap{"not_a_map", "<tileset/>", "not <map>"},
        BadMap{"no_width", "<map height=\"4\" tilewidth=\"32\" tileheight=\"32\"/>", "has no width"},
        BadMap{"zero_tile", "<map width=\"4\" height=\"4\" tilewidth=\"0\" tileheight=\"32\"/>",
               "tilewidth must be a positive whole number"},
        BadMap{"text_size", "<map width=\"four\" height=\"4\" tilewidth=\"32\" tileheight=\"32\"/>", "'four'"},
        BadMap{"bad_x", MAP_OPEN "<objectgroup name=\"g\">\n<object name=\"o\" x=\"abc\" y=\"1\"/></objectgroup></map>",
               "line 3: x is not a number: 'abc'"},
        BadMap{"huge_y", MAP_OPEN "<objectgroup name=\"g\"><object y=\"1e30\"/></objectgroup></map>", "out of range"},
        BadMap{"negative_size", MAP_OPEN "<objectgroup name=\"g\"><object width=\"-3\"/></objectgroup></map>",
               "negative size"},
        BadMap{"bad_rotation", MAP_OPEN "<objectgroup name=\"g\"><object rotation=\"left\"/></objectgroup></map>",
               "rotation is not a number"},
        BadMap{"bad_point", MAP_OPEN "<objectgroup name=\"g\"><object><polyline points=\"0,0 5\"/></object></objectgroup></map>",
               "point '5' is not of the form x,y"},
        BadMap{"bad_point_number", MAP_OPEN "<objectgroup name=\"g\"><object><polyline points=\"0,0 5,q\"/></object></objectgroup></map>",
               "point y is not a number: 'q'"},
        BadMap{"empty_points", MAP_OPEN "<objectgroup name=\"g\"><object><polygon points=\"\"/></object></objectgroup></map>",
               "point list is empty"},
        BadMap{"bad_offset", MAP_OPEN "<objectgroup name=\"g\" offsetx=\"a\"/></map>", "offsetx is not a number"},
        BadMap{"nameless_property", MAP_OPEN "<properties><property value=\"1\"/></properties></map>", "property has no name"},
        BadMap{"missing_template", MAP_OPEN "<objectgroup name=\"g\"><object template=\"nope.tx\"/></objectgroup></map>",
               "cannot open template 'nope.tx'"},
        BadMap{"device_template", MAP_OPEN "<objectgroup name=\"g\"><object template=\"/dev/zero\"/></objectgroup></map>",
               "template '/dev/zero' is not in the map's folder"},
        BadMap{"template_above", MAP_OPEN "<objectgroup name=\"g\"><object template=\"../maps/t.tx\"/></objectgroup></map>",
               "template '../maps/t.tx' is not in the map's folder"},
        BadMap{"template_folder", MAP_OPEN "<objectgroup name=\"g\"><object template=\".\"/></objectgroup></map>",
               "cannot open template '.'"}),
    [](const ::testing::TestParamInfo<BadMap>& info) { return info.param.name; });

TEST(TMXReader, MissingFileAndBadScaleAreErrors) {
    auto missing = TMXReader::readFile(kMaps + "absent.tmx", 2);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.tmx: cannot open"), std::string::npos);
    // The file exists and reads well elsewhere, so the scale alone is at fault. Positions are
    // divided by it, so zero cannot be accepted.
    auto scale = TMXReader::readFile(kMaps + "course.tmx", 0);
    ASSERT_FALSE(scale.ok());
    EXPECT_NE(scale.error().find("content scale factor"), std::string::npos);
}

// The 200 groups are properly closed, so the refusal can come only from a limit on depth, which
// keeps a hostile or broken map from using up the stack.
TEST(TMXReader, DeeplyNestedGroupsAreRefused) {
    std::string xml = MAP_OPEN;
    for (int i = 0; i < 200; ++i) xml += "<group>";
    for (int i = 0; i < 200; ++i) xml += "</group>";
    xml += "</map>";
    auto result = TMXReader::parse(xml, "deep.tmx", 1);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("nested too deeply"), std::string::npos);
}

}  // namespace

namespace {

// Every committed stage map must read, and every polyline in it must carry points.
TEST(TMXReaderContent, EveryCommittedMapReads) {
    // These are the maps in the source tree, not the test fixtures, so a mistake made while
    // editing a stage fails here.
    const std::filesystem::path maps = std::filesystem::path(PELMORA_SOURCE_DIR) / "content" / "data";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(maps)) {
        if (entry.path().extension() != ".tmx") continue;
        ++count;
        // ASSERT ends the test at the first map that cannot be read, and the message already names
        // the file.
        auto result = TMXReader::readFile(entry.path().string(), 2.0f);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_FALSE(result.value().objectGroups.empty()) << entry.path();
        for (const auto& group : result.value().objectGroups) {
            for (const Value& object : group.getObjects()) {
                // Uses find because the key is present only on objects drawn as polylines; other
                // objects are passed over.
                auto it = object.asValueMap().find("polylinePoints");
                if (it != object.asValueMap().end()) {
                    EXPECT_FALSE(it->second.asValueVector().empty()) << entry.path();
                }
            }
        }
    }
    // Without this check a folder holding no maps would pass, since the loop would have tested
    // nothing.
    EXPECT_GT(count, 0);
}

}  // namespace
