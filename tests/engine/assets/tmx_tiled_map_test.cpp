// Loading a map by name: the values come out at the engine's content scale, and a missing or broken
// file gives no map and one log line.
#include "engine/assets/tmx_tiled_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/render/display_scale.h"

namespace {

// The trailing slash matters, because the tests append bare file names such as "course.tmx"
// straight onto this prefix.
const std::string kMaps = std::string(PELMORA_TEST_FIXTURES) + "/engine/assets/tmx/";

TEST(TMXTiledMap, CreateReadsAtTheContentScale) {
    engine::AutoreleasePool pool;
    // The factor is global state, so it is 2 only while create() reads the map and goes back to 1
    // before the first check. A failing ASSERT leaves the test at once, and a reset placed after
    // it would be skipped, leaving later tests at scale 2.
    engine::setContentScaleFactor(2.0f);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kMaps + "course.tmx");
    engine::setContentScaleFactor(1.0f);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), engine::Size(20, 10));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 32));
    EXPECT_EQ(map->getProperty("author"), engine::Value("level team"));
    EXPECT_TRUE(map->getProperty("nothing").isNull());
    EXPECT_EQ(map->getObjectGroups().size(), 6u);
    const engine::TMXObjectGroup* start = map->getObjectGroup("start_point");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->getObject("start_point").at("y").asFloat(), 112.0f);
}

TEST(TMXTiledMap, MissingOrBrokenFilesGiveNoMap) {
    engine::AutoreleasePool pool;
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it has to be taken out again before this test
    // returns.
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(engine::TMXTiledMap::create("data/stage_77.tmx"), nullptr);
    EXPECT_EQ(engine::TMXTiledMap::create(kMaps + "enemy.tx"), nullptr);  // a template, not a map
    engine::setLogSink({});
    // This has to be fatal, since the checks below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("data/stage_77.tmx: file not found"), std::string::npos);
    EXPECT_NE(lines[1].find("enemy.tx: line 2: the root element is <template>, not <map>"), std::string::npos)
        << lines[1];
}

}  // namespace
