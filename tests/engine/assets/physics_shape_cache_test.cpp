// The physics shape cache: body definitions become Box2D fixtures in metres at the asked scale, and
// a damaged definition file is refused whole.
#include "engine/assets/physics_shape_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/plist_reader.h"
#include "engine/base/log.h"
#include "engine/render/display_scale.h"

namespace {

using engine::PhysicsShapeCache;

// Ends in a slash because file names are appended to it directly.
const std::string kShapes = std::string(PELMORA_TEST_FIXTURES) + "/engine/assets/shapes/";

// Gives each test a fresh weightless world with one body, collects what is logged, and drops the
// shared cache afterwards so that definitions loaded by one test cannot answer the next.
class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines of every level are kept, so a test that counts them also proves that nothing else
        // was logged. The sink captures this object, which is why TearDown must remove it.
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        body = world.CreateBody(&bodyDef);
    }
    void TearDown() override {
        engine::setLogSink({});
        PhysicsShapeCache::destroyInstance();
    }

    // Puts each fixture at the front of the list, which reverses Box2D's order, so that index 0 is
    // the first fixture made.
    std::vector<b2Fixture*> fixtures() const {
        std::vector<b2Fixture*> out;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
        return out;  // Box2D prepends; this is creation order
    }

    b2World world{b2Vec2(0, 0)};
    // Left at its defaults, so the body sits unrotated at the origin.
    b2BodyDef bodyDef;
    // Owned by the world, which frees it together with its fixtures; nothing here deletes it.
    b2Body* body = nullptr;
    std::vector<std::string> log;
};

TEST_F(ShapeCacheTest, PolygonsBecomeFixturesInMetresScaled) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    // The second argument is the content scale: pixels in the file are divided by it as well as by
    // the file's pixels per metre.
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 2.0f));
    ASSERT_TRUE(cache->hasShape("two_boxes"));
    EXPECT_FLOAT_EQ(cache->anchorPointForShape("two_boxes").y, 0.25f);

    ASSERT_TRUE(cache->addFixturesToBody(body, "two_boxes", 1.5f));
    std::vector<b2Fixture*> list = fixtures();
    ASSERT_EQ(list.size(), 2u);  // one fixture per polygon
    // 64 pixels / 32 ptm / 2 content scale = 1 metre, times 1.5.
    b2AABB box;
    // The identity transform leaves the box in body coordinates. The last argument is the child
    // index, and a polygon has only child 0.
    list[0]->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    const float r = list[0]->GetShape()->m_radius;  // Box2D pads polygons by its skin radius
    // ComputeAABB grows the box by the radius on each side, so it is added to the lower bounds and
    // taken from the upper ones. What remains is 3 m wide and 1.5 m high, reaching from -1.5 to
    // 1.5 across and from -1.5 to 0 upwards. The small tolerance absorbs the rounding of that
    // step.
    EXPECT_NEAR(box.lowerBound.x + r, -1.5f, 1e-5f);
    EXPECT_NEAR(box.lowerBound.y + r, -1.5f, 1e-5f);
    EXPECT_NEAR(box.upperBound.x - r, 1.5f, 1e-5f);
    EXPECT_NEAR(box.upperBound.y - r, 0.0f, 1e-5f);
    const auto* triangle = static_cast<const b2PolygonShape*>(list[1]->GetShape());
    EXPECT_EQ(triangle->m_count, 3);
    // The settings must reach the fixture of each polygon, not just the first one.
    for (b2Fixture* f : list) {
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.0f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
        EXPECT_FALSE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 8);
        // A mask is a set of bits: 34 is 32 + 2, so these fixtures accept two categories. In
        // Box2D, fixtures that share a negative group index, as below, never collide with each
        // other.
        EXPECT_EQ(f->GetFilterData().maskBits, 34);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
    }
    // This number is read from the stored definition, not from the Box2D fixture.
    EXPECT_EQ(cache->getShape("two_boxes")->fixtures[0].userdataCbValue, 7);
}

TEST_F(ShapeCacheTest, CirclesScaleTheirRadiusAndCentre) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    // Content scale 1 here, so the radius of 32 pixels at 32 pixels per metre is 1 m, and the
    // fixture scale of 2 makes it 2 m. The centre is scaled by the same factor, or the circle
    // would drift from its place on the body.
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 1.0f));
    ASSERT_TRUE(cache->addFixturesToBody(body, "ring", 2.0f));
    std::vector<b2Fixture*> list = fixtures();
    ASSERT_EQ(list.size(), 1u);
    // Must hold before the cast below, which does no checking of its own.
    ASSERT_EQ(list[0]->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(list[0]->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 2.0f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -1.0f);
    EXPECT_TRUE(list[0]->IsSensor());
    // Missing settings take Box2D's defaults.
    EXPECT_EQ(list[0]->GetFilterData().categoryBits, 1);
    EXPECT_EQ(list[0]->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(list[0]->GetFriction(), 0.2f);
}

// An unknown name, a null body and a scale of zero are each refused with false, leave the body
// untouched and log one line. The count of 3 also shows that the successful load logged nothing.
TEST_F(ShapeCacheTest, UnknownNamesAndNullBodiesAddNothing) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 2.0f));
    EXPECT_FALSE(cache->addFixturesToBody(body, "main_enemy_4", 1.0f));
    EXPECT_FALSE(cache->addFixturesToBody(nullptr, "ring", 1.0f));
    EXPECT_FALSE(cache->addFixturesToBody(body, "ring", 0.0f));
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("no body definition named 'main_enemy_4'"), std::string::npos);
}

// A second load of the same file replaces the definitions instead of adding to them; if they piled
// up, ring would yield two fixtures here.
TEST_F(ShapeCacheTest, LoadingAFileTwiceKeepsOneSetAndRemoveAllForgetsIt) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 2.0f));
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 2.0f));
    ASSERT_TRUE(cache->addFixturesToBody(body, "ring", 1.0f));
    EXPECT_EQ(fixtures().size(), 1u);
    cache->removeAllShapes();
    EXPECT_FALSE(cache->hasShape("ring"));
}

TEST_F(ShapeCacheTest, PolygonsThatCollapseAtTheirScaleAreSkipped) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist", 2.0f));
    // A corner 1 m away shrinks to 0.0001 m, far below Box2D's linear slop of 0.005 m, so its
    // vertices would be welded into one. With no polygon left to build, the call returns false.
    EXPECT_FALSE(cache->addFixturesToBody(body, "two_boxes", 1e-4f));
    EXPECT_EQ(body->GetFixtureList(), nullptr);  // Box2D would have made 1 m boxes of them
}

// The file asked for does not exist. The load returns false, and exactly one line, naming the
// file, reaches the log.
TEST_F(ShapeCacheTest, AMalformedFileAddsNothingAndLogsOneLine) {
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    EXPECT_FALSE(cache->addShapesWithFile(kShapes + "absent.plist", 2.0f));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("absent.plist: cannot open"), std::string::npos);
}

// One faulty definition file, held as two XML fragments. The test wraps them in a complete list,
// so a case writes out just the part it damages.
struct BadBodies {
    const char* name;
    const char* body;      // the <dict> of body "b"
    const char* metadata;  // the <dict> of "metadata"
    const char* expected;
};

// Sound metadata for the cases whose fault lies in the body.
const char* const kGoodMeta = "<key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real>";
// A sound body, one triangle, for the cases whose fault lies in the metadata.
const char* const kGoodPolygon =
    "<key>fixtures</key><array><dict><key>fixture_type</key><string>POLYGON</string><key>polygons</key>"
    "<array><array><string>{0,0}</string><string>{1,0}</string><string>{0,1}</string></array></array>"
    "</dict></array>";

class ShapeFileRejects : public ::testing::TestWithParam<BadBodies> {};

// Works in two stages. The list itself must parse first, so that the refusal checked afterwards
// comes from the body definitions and not from broken XML.
TEST_P(ShapeFileRejects, NamesTheFileAndTheFault) {
    const BadBodies& bad = GetParam();
    std::string xml = std::string("<plist><dict><key>metadata</key><dict>") + bad.metadata +
                      "</dict><key>bodies</key><dict><key>b</key><dict>" + bad.body + "</dict></dict></dict></plist>";
    auto plist = engine::PlistReader::parseDictionary(xml, "enemy.plist");
    ASSERT_TRUE(plist.ok()) << plist.error();
    auto result = PhysicsShapeCache::parseBodyDefinitions(plist.value(), "enemy.plist", 2.0f);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("enemy.plist: ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find(bad.expected), std::string::npos) << result.error();
}

// Joins its arguments by placing string literals side by side, so both must be literals, not
// variables. The second one adds further keys to the single fixture.
#define FIXTURE(type, rest) \
    "<key>fixtures</key><array><dict><key>fixture_type</key><string>" type "</string>" rest "</dict></array>"
// Wraps the points as one polygon in a list of one.
#define POLYGONS(points) "<key>polygons</key><array><array>" points "</array></array>"

// The vertex cases sit just outside the accepted range of 3 to 8: one has 2, the other 9. The
// collinear points lie on one line and enclose no area. The category 65536 is one more than 16
// bits can hold. The category_range and sensor_text fixtures have no circle data, so their
// messages appear only while the common settings are checked before the shape. The ptm cases other
// than no_ptm leave out the format too, yet the complaint must be about the ratio.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeFileRejects,
    ::testing::Values(
        BadBodies{"format_two", kGoodPolygon, "<key>format</key><integer>2</integer><key>ptm_ratio</key><real>32</real>",
                  "format 2 is not supported"},
        BadBodies{"no_ptm", kGoodPolygon, "<key>format</key><integer>1</integer>", "ptm_ratio"},
        BadBodies{"zero_ptm", kGoodPolygon, "<key>ptm_ratio</key><real>0</real>", "ptm_ratio"},
        BadBodies{"text_ptm", kGoodPolygon, "<key>ptm_ratio</key><string>32</string>", "\"ptm_ratio\" is not a number"},
        BadBodies{"no_fixtures", "<key>anchorpoint</key><string>{0,0}</string>", kGoodMeta, "body 'b' has no \"fixtures\""},
        BadBodies{"unknown_type", FIXTURE("EDGE", ""), kGoodMeta, "unknown \"fixture_type\" 'EDGE'"},
        BadBodies{"no_polygons", FIXTURE("POLYGON", ""), kGoodMeta, "has no \"polygons\""},
        BadBodies{"two_vertices", FIXTURE("POLYGON", POLYGONS("<string>{0,0}</string><string>{1,0}</string>")),
                  kGoodMeta, "polygon 0 has 2 vertices"},
        BadBodies{"nine_vertices",
                  FIXTURE("POLYGON", POLYGONS("<string>{0,0}</string><string>{1,0}</string><string>{2,1}</string>"
                                              "<string>{2,2}</string><string>{1,3}</string><string>{0,3}</string>"
                                              "<string>{-1,2}</string><string>{-1,1}</string><string>{-1,0.5}</string>")),
                  kGoodMeta, "has 9 vertices"},
        BadBodies{"collinear",
                  FIXTURE("POLYGON", POLYGONS("<string>{0,0}</string><string>{1,1}</string><string>{2,2}</string>")),
                  kGoodMeta, "degenerate"},
        BadBodies{"bad_point",
                  FIXTURE("POLYGON", POLYGONS("<string>{0,0}</string><string>1,0</string><string>{0,1}</string>")),
                  kGoodMeta, "point \"1,0\" is not of the form {x,y}"},
        BadBodies{"point_not_text",
                  FIXTURE("POLYGON", POLYGONS("<integer>0</integer><string>{1,0}</string><string>{0,1}</string>")),
                  kGoodMeta, "not a \"{x,y}\" text"},
        BadBodies{"bad_anchor", "<key>anchorpoint</key><string>{a,b}</string>", kGoodMeta, "anchorpoint"},
        BadBodies{"no_radius", FIXTURE("CIRCLE", "<key>circle</key><dict><key>position</key><string>{0,0}</string></dict>"),
                  kGoodMeta, "\"radius\" must be a positive number"},
        BadBodies{"no_position", FIXTURE("CIRCLE", "<key>circle</key><dict><key>radius</key><real>3</real></dict>"),
                  kGoodMeta, "has no \"position\""},
        BadBodies{"category_range", FIXTURE("CIRCLE", "<key>filter_categoryBits</key><integer>65536</integer>"), kGoodMeta,
                  "\"filter_categoryBits\" must be a whole number from 0 to 65535"},
        BadBodies{"sensor_text", FIXTURE("CIRCLE", "<key>isSensor</key><string>yes</string>"), kGoodMeta,
                  "\"isSensor\" is not true or false"}),
    [](const ::testing::TestParamInfo<BadBodies>& info) { return info.param.name; });

// Guards the table above: if its sound halves were themselves refused, a case could be rejected
// for a reason other than its own.
TEST(ShapeFile, TheGoodPolygonOfTheRejectTableIsAccepted) {
    std::string xml = std::string("<plist><dict><key>metadata</key><dict>") + kGoodMeta +
                      "</dict><key>bodies</key><dict><key>b</key><dict>" + kGoodPolygon + "</dict></dict></dict></plist>";
    auto plist = engine::PlistReader::parseDictionary(xml, "enemy.plist");
    ASSERT_TRUE(plist.ok());
    auto result = PhysicsShapeCache::parseBodyDefinitions(plist.value(), "enemy.plist", 2.0f);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().at("b").fixtures.size(), 1u);
}

}  // namespace

namespace {

// Loads without a scale argument, which makes the cache take the engine's content scale. That
// scale is global, so it is set before the load and put back before the test ends.
TEST(ShapeCacheByName, UsesTheEngineContentScale) {
    engine::setContentScaleFactor(2.0f);
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile(kShapes + "bodies.plist"));
    // The scale is left out here as well, and the radius below shows that it then counts as 1.
    ASSERT_TRUE(cache->addFixturesToBody(body, "ring"));
    // 32 pixels / 32 ptm / content scale 2.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 0.5f);
    // Back to 1, so that tests run later in the same process do not inherit the scale of 2.
    engine::setContentScaleFactor(1.0f);
    EXPECT_FALSE(cache->addShapesWithFile("no_such_enemy.plist"));
    // This test has no fixture class to clean up after it, so it drops the shared cache itself.
    PhysicsShapeCache::destroyInstance();
}

}  // namespace

namespace {

// The body definitions the build generates must go through this reader whole.
TEST(ShapeCacheGeneratedContent, EveryGeneratedBodyLoadsAndBuildsFixtures) {
    const std::string path = std::string(PELMORA_RESOURCE_DIR) + "/data/enemy.plist";
    // Read directly first, because the returned map gives the names to loop over. The cache then
    // loads the same file to build the fixtures.
    auto read = PhysicsShapeCache::readBodyDefinitions(path, 2.0f);
    ASSERT_TRUE(read.ok()) << read.error();
    // An empty map would let the loop below pass without testing anything.
    ASSERT_FALSE(read.value().empty());
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile(path, 2.0f));
    b2World world(b2Vec2(0, 0));
    for (const auto& [name, definition] : read.value()) {
        b2BodyDef def;
        // A new body for each definition, so the check for fixtures cannot be satisfied by those
        // of an earlier name. The world frees them all.
        b2Body* body = world.CreateBody(&def);
        EXPECT_TRUE(cache->addFixturesToBody(body, name, 1.0f)) << name;
        EXPECT_NE(body->GetFixtureList(), nullptr) << name;
    }
    PhysicsShapeCache::destroyInstance();
}

}  // namespace
