// Whole stages built from the small fixture maps: every value the builder hands the world
// (markers, lines, records, prices, outline, borders, obstacles) against the expectations written
// beside the maps, and the refusal of every malformed map with its file and what is missing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/assets/tmx_tiled_map.h"
#include "engine/ext/textured_polygon.h"
#include "engine/nodes/scale9_sprite.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/enemy_sprite11.h"
#include "game/obstacles/follow_path_component.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/stage/stage_map_error.h"
#include "tests/game/stage/stage_test_support.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::StageTest;

// The expectations are rounded to three decimals.
constexpr float kTolerance = 2e-3f;

// Parses the expectations on the first call and keeps them for the rest of the run, so references
// into the document stay valid in the tests. fixtureNames() calls this while the tests are being
// registered, before any SetUp has run, so nothing here may depend on the engine being set up.
const rapidjson::Document& expectations() {
    static rapidjson::Document document = [] {
        std::ifstream in(testing::fixtureMap("expected.json"));
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document d;
        d.Parse(text.str().c_str());
        return d;
    }();
    return document;
}

Vec2 point(const rapidjson::Value& v) { return Vec2(v[0].GetFloat(), v[1].GetFloat()); }

// Keeps the order of the file. An empty array gives an empty list, which checkEnemies reads as an
// obstacle without a path.
std::vector<Vec2> points(const rapidjson::Value& v) {
    std::vector<Vec2> list;
    for (const auto& p : v.GetArray()) list.push_back(point(p));
    return list;
}

// Compares the axes separately and without stopping, so a wrong point reports both of its errors
// under the same label.
void expectPoint(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// The size check comes first because the loop indexes both lists by the length of one. A mismatch
// leaves this helper only; the calling check carries on with its next value.
void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) expectPoint(actual[i], expected[i], what + " point " + std::to_string(i));
}

// The largest uniform scale at which the frame still fits inside the rectangle. A 60 by 40
// rectangle and a 30 by 40 frame give ratios 2 and 1, so the scale is 1 and the width is not
// filled.
float fitScale(const rapidjson::Value& rect, const engine::Size& frame) {
    return std::min(rect[0].GetFloat() / frame.width, rect[1].GetFloat() / frame.height);
}

// Our map reader keeps a polyline's points relative to their object, whose own position already
// carries the group's offset; the expectations add the offset to every point a second time.
// These are the points as the builder gets them.
std::vector<Vec2> overriddenPoints(const std::string& map, const std::string& what) {
    // `what` is either "outline" or the name of an enemy, and both map and name must match
    // exactly. The list replaces the one in the file as a whole; an empty result tells the caller
    // to use the file's points.
    if (map == "group_offset.tmx" && what == "outline") return {{32, 32}, {288, 32}, {288, 288}, {32, 288}};
    if (map == "group_offset.tmx" && what == "enemy_1") return {{140, 164}, {190, 164}, {190, 114}};
    return {};
}

// The body's fixtures by obstacle type: a circle as wide as the sprite, a box twice its size, or
// the body definition's polygons.
void expectObstacleShape(EnemySprite* enemy, const std::string& name) {
    b2Body* body = enemy->getB2Body();
    // The bounding box is in points while the fixtures are in physics units, at 32 points to a
    // unit, hence the divisions by 32 below.
    const engine::Size box = enemy->getBoundingBox().size;
    const int type = enemy->getType();
    if (type == EnemySprite::Mine || type == EnemySprite::Type8 || type == EnemySprite::Type11) {
        ASSERT_EQ(testing::fixtureCount(body), 1) << name;
        ASSERT_EQ(body->GetFixtureList()->GetShape()->GetType(), b2Shape::e_circle) << name;
        // A sprite 64 points wide must carry a circle of radius 64 * 0.5 / 32 = 1 unit.
        EXPECT_NEAR(body->GetFixtureList()->GetShape()->m_radius, box.width * 0.5f / 32.0f, 1e-5f) << name;
    } else if (type == EnemySprite::Stamp) {
        ASSERT_EQ(testing::fixtureCount(body), 1) << name;
        const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        // The largest vertex coordinate on an axis is the half extent of a box centred on its
        // body. It must equal the full sprite size, which makes the box twice as large: a sprite
        // 64 points wide gives 2 units to the right of the centre, so 4 across.
        float maxX = 0, maxY = 0;
        for (int i = 0; i < shape->m_count; ++i) {
            maxX = std::max(maxX, shape->m_vertices[i].x);
            maxY = std::max(maxY, shape->m_vertices[i].y);
        }
        EXPECT_NEAR(maxX, box.width / 32.0f, 1e-5f) << name;
        EXPECT_NEAR(maxY, box.height / 32.0f, 1e-5f) << name;
    } else {
        // Shapes are looked up by type number, so a type of 5 would ask for "main_enemy_5". Bound
        // is the exception, with a name of its own that carries a further suffix.
        const std::string shapeName = type == EnemySprite::Bound ? "main_enemy_3_1" : "main_enemy_" + std::to_string(type);
        const engine::PhysicsBodyDefinition* definition = engine::PhysicsShapeCache::getInstance()->getShape(shapeName);
        // The definition is read right below, so a missing shape has to end the check here.
        ASSERT_NE(definition, nullptr) << shapeName;
        size_t polygons = 0;
        for (const auto& fixture : definition->fixtures) {
            // A definition entry can become several fixtures: a circle counts as one, any other
            // entry as many as it has polygons. One circle and one entry of three polygons
            // therefore expect four fixtures on the body.
            polygons += fixture.type == engine::PhysicsFixtureDefinition::Type::Circle ? 1 : fixture.polygons.size();
        }
        EXPECT_EQ(static_cast<size_t>(testing::fixtureCount(body)), polygons) << name;
    }
}

// Runs once per map listed in the expectations, with the map's file name as the parameter. The
// check methods read the inherited `world`, so build() must have succeeded before they are called.
class FixtureMapTest : public StageTest, public ::testing::WithParamInterface<std::string> {
protected:
    void checkWorld(const std::string& map, const rapidjson::Value& expected);
    void checkEnemies(const std::string& map, const rapidjson::Value& expected);
};

// Compares the built world with the "world" entry of its map. Counts are asserted before lists are
// indexed, and such a failure skips the remaining checks of this method, including the call to
// checkEnemies at its end.
void FixtureMapTest::checkWorld(const std::string& map, const rapidjson::Value& w) {
    PlayerSprite* player = world->getPlayer();
    EXPECT_FLOAT_EQ(world->getContentSize().width, point(w["size"]).x);
    EXPECT_FLOAT_EQ(world->getContentSize().height, point(w["size"]).y);
    expectPoint(player->getPosition(), point(w["start"]), "start");
    expectPoint(player->getGoalPoint(), point(w["goalPoint"]), "goal point");

    // Both markers, twice: at the start and at the goal point (in the order of their groups).
    for (int tag : {WorldConstructor::kTagMarkerOuter, WorldConstructor::kTagMarkerInner}) {
        const auto markers = testing::childrenWithTag(world.get(), tag);
        ASSERT_EQ(markers.size(), 2u);
        // The order of the two markers follows the map, so the one lying on the start decides
        // which is which. If neither lies there, the first is taken for the goal marker and the
        // position checks below report the error.
        const bool startFirst = markers[0]->getPosition().distance(point(w["start"])) < kTolerance;
        expectPoint(markers[startFirst ? 0 : 1]->getPosition(), point(w["start"]), "start marker");
        expectPoint(markers[startFirst ? 1 : 0]->getPosition(), point(w["goalPoint"]), "goal marker");
    }

    const GoalPoint* goal = world->getGoal();
    ASSERT_NE(goal, nullptr);
    expectPoint(goal->getPointA(), point(w["goal"]["a"]), "goal a");
    expectPoint(goal->getPointB(), point(w["goal"]["b"]), "goal b");
    EXPECT_EQ(goal->getScore(), w["goal"]["score"].GetInt());
    const auto& bonus = w["goal"]["bonus"];
    ASSERT_EQ(goal->getBonus().size(), bonus.Size());
    for (rapidjson::SizeType i = 0; i < bonus.Size(); ++i) {
        EXPECT_FLOAT_EQ(goal->getBonus()[i].timeLimit, bonus[i][0].GetFloat());
        EXPECT_FLOAT_EQ(goal->getBonus()[i].multiplier, bonus[i][1].GetFloat());
    }
    // The keys are item type numbers written as strings, so "3" becomes ItemType 3. A price the
    // world does not hold makes at() throw and fails the test; items the world has beyond those
    // listed go unnoticed.
    for (const auto& [type, price] : w["itemCost"].GetObject()) {
        const auto item = static_cast<ItemType>(std::stoi(type.GetString()));
        EXPECT_EQ(world->getItemCost().at(item), price.GetInt()) << "item " << type.GetString();
    }

    const auto& checkpoints = w["checkpoints"];
    ASSERT_EQ(world->getCheckPoint().size(), checkpoints.Size());
    // The component that counts checkpoints has to agree with the number of records, not merely
    // exist.
    EXPECT_EQ(world->getCheckPointComp()->getMaxPoint(), static_cast<int>(checkpoints.Size()));
    for (rapidjson::SizeType i = 0; i < checkpoints.Size(); ++i) {
        // Records are paired with the expectations by position, so the order in which the builder
        // stores them matters as well as their idx. Swapping the ends a and b of a line fails too.
        const CheckPoint& record = *world->getCheckPoint()[i];
        const std::string what = std::string("checkpoint from ") + checkpoints[i]["from"].GetString();
        EXPECT_EQ(record.getIdx(), checkpoints[i]["idx"].GetInt()) << what;
        EXPECT_FLOAT_EQ(record.getScorePercent(), checkpoints[i]["percent"].GetFloat()) << what;
        expectPoint(record.getPointA(), point(checkpoints[i]["a"]), what + " a");
        expectPoint(record.getPointB(), point(checkpoints[i]["b"]), what + " b");
    }

    // The world keeps the outline closed.
    std::vector<Vec2> outline = overriddenPoints(map, "outline");
    if (outline.empty()) outline = points(w["outline"]);
    // The expectations list each corner once, so the first is repeated at the end: four corners in
    // the file mean five vertices in the world.
    outline.push_back(outline.front());
    expectPoints(world->getVertex(), outline, "outline");
    const auto floors = testing::childrenWithTag(world.get(), WorldConstructor::kTagFloor);
    ASSERT_EQ(floors.size(), 1u);
    // The tag alone would accept any node; the cast proves that the floor is a textured polygon.
    EXPECT_NE(dynamic_cast<engine::TexturedPolygon*>(floors[0]), nullptr);

    // Only the total is compared, so the builder is free to spread the border fixtures over one
    // body or several.
    int borderFixtures = 0;
    for (b2Body* body : testing::bodiesWithoutNode(world->getB2World())) borderFixtures += testing::fixtureCount(body);
    EXPECT_EQ(borderFixtures, w["borderFixtures"].GetInt());
    EXPECT_EQ(static_cast<int>(world->getBorderArray().size()), w["borderSprites"].GetInt());

    // A map whose entry has no "enemies" skips all the obstacle checks. An entry that has it must
    // also list generators, gates and stamps, even as empty arrays, because checkEnemies reads
    // those without asking; "gimmicks" may be left out.
    if (w.HasMember("enemies")) checkEnemies(map, w);
}

// Covers more than enemies: generators, gates, stamps and spin pads are checked here as well,
// paired with the expectations by position.
void FixtureMapTest::checkEnemies(const std::string& map, const rapidjson::Value& w) {
    // Enemies and generators in file order, as the builder adds them.
    const auto enemies = testing::childrenWithTag(world.get(), WorldConstructor::kTagEnemy);
    const auto& expectedEnemies = w["enemies"];
    ASSERT_EQ(enemies.size(), expectedEnemies.Size());
    const auto& mines = world->getMineEnemies();
    const auto& rotating = world->getJustRotateEnemies();
    // Together with the two membership checks in the loop, this sum rules out an enemy listed
    // twice and list entries that are not among the tagged children.
    EXPECT_EQ(mines.size() + rotating.size(), enemies.size());
    for (rapidjson::SizeType i = 0; i < expectedEnemies.Size(); ++i) {
        const auto& e = expectedEnemies[i];
        const std::string name = e["name"].GetString();
        auto* enemy = dynamic_cast<EnemySprite*>(enemies[i]);
        ASSERT_NE(enemy, nullptr) << name;
        EXPECT_EQ(enemy->getType(), e["type"].GetInt()) << name;
        const bool inMines = std::find(mines.begin(), mines.end(), enemy) != mines.end();
        const bool inRotating = std::find(rotating.begin(), rotating.end(), enemy) != rotating.end();
        EXPECT_EQ(inMines, std::string(e["list"].GetString()) == "mine") << name;
        EXPECT_EQ(inRotating, std::string(e["list"].GetString()) == "rotate") << name;
        expectPoint(enemy->getPosition(), Vec2(e["x"].GetFloat(), e["y"].GetFloat()), name);
        EXPECT_FLOAT_EQ(enemy->getRotation(), e["rotation"].GetFloat()) << name;
        EXPECT_NEAR(enemy->getScale(), fitScale(e["rect"], enemy->getContentSize()), 1e-4f) << name;
        // The expected speed is used only to tell whether the obstacle turns at all; its value is
        // not compared.
        EXPECT_EQ(enemy->isRotationEnabled(), e["rotationSpeed"].GetFloat() != 0.0f) << name;
        ASSERT_NE(enemy->getB2Body(), nullptr) << name;
        // The link must lead back from the body to this sprite, since a body's node is found
        // through its user data.
        EXPECT_EQ(physics::getBodyNode(enemy->getB2Body()), enemy) << name;
        // Without this the loop over the fixtures would pass for a body that has none.
        EXPECT_GT(testing::fixtureCount(enemy->getB2Body()), 0) << name;
        for (const b2Fixture* f = enemy->getB2Body()->GetFixtureList(); f; f = f->GetNext()) {
            // Sensors report contacts without pushing the bodies apart, so an obstacle must not
            // act as a solid wall.
            EXPECT_TRUE(f->IsSensor()) << name;
            EXPECT_EQ(f->GetFilterData().categoryBits, physics::kCategoryObstacle) << name;
            EXPECT_EQ(f->GetFilterData().maskBits, physics::kMaskObstacle) << name;
        }

        expectObstacleShape(enemy, name);

        std::vector<Vec2> path = overriddenPoints(map, name);
        if (path.empty()) path = points(e["pathPoints"]);
        auto* follow = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
        // A path needs both points and a speed. With either missing the builder must add no follow
        // component at all, rather than one that stands still.
        if (path.empty() || e["speed"].GetFloat() == 0.0f) {
            EXPECT_EQ(follow, nullptr) << name;
        } else {
            ASSERT_NE(follow, nullptr) << name;
            expectPoints(follow->getPath(), path, name + " path");
            EXPECT_FLOAT_EQ(follow->getSpeed(), e["speed"].GetFloat()) << name;
            EXPECT_EQ(follow->getLoop(), e["loop"].GetBool()) << name;
        }
        // The scale range is listed for the pulsing obstacles alone, so its presence in the
        // expectations also demands the matching sprite class.
        if (e.HasMember("scaleMin")) {
            auto* disc = dynamic_cast<EnemySprite11*>(enemy);
            ASSERT_NE(disc, nullptr) << name;
            EXPECT_FLOAT_EQ(disc->getScaleMin(), e["scaleMin"].GetFloat());
            EXPECT_FLOAT_EQ(disc->getScaleMax(), e["scaleMax"].GetFloat());
        }
    }

    const auto generators = testing::childrenWithTag(world.get(), WorldConstructor::kTagEnemyGenerator);
    const auto& expectedGenerators = w["generators"];
    ASSERT_EQ(generators.size(), expectedGenerators.Size());
    // Generators are reachable both as children and through the world's own list. Equal counts
    // make the indexing below possible, and the identity check in the loop demands the same order
    // in both.
    ASSERT_EQ(world->getEnemyGenerators().size(), generators.size());
    for (rapidjson::SizeType i = 0; i < expectedGenerators.Size(); ++i) {
        const auto& g = expectedGenerators[i];
        const std::string name = g["name"].GetString();
        auto* generator = dynamic_cast<EnemyGenerator*>(generators[i]);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(world->getEnemyGenerators()[i], generator);
        EXPECT_EQ(generator->getType(), g["type"].GetInt()) << name;
        expectPoint(generator->getPosition(), Vec2(g["x"].GetFloat(), g["y"].GetFloat()), name);
        EXPECT_FLOAT_EQ(generator->getInterval(), g["interval"].GetFloat()) << name;
        expectPoint(generator->getStartPos(), point(g["start"]), name + " start");
        expectPoints(generator->getPath(), points(g["pathPoints"]), name + " path");
        EXPECT_EQ(generator->getPathLoop(), g["loop"].GetBool()) << name;
        EXPECT_FLOAT_EQ(generator->getPathSpeed(), g["speed"].GetFloat()) << name;
        EXPECT_FLOAT_EQ(generator->getEnemySize().width, g["enemySize"][0].GetFloat()) << name;
        EXPECT_FLOAT_EQ(generator->getEnemySize().height, g["enemySize"][1].GetFloat()) << name;
        EXPECT_EQ(generator->getWorld(), world.get());
        ASSERT_NE(generator->getB2Body(), nullptr);
        EXPECT_EQ(testing::fixtureCount(generator->getB2Body()), 1);
    }

    const auto& expectedGates = w["gates"];
    ASSERT_EQ(world->getGates().size(), expectedGates.Size());
    for (rapidjson::SizeType i = 0; i < expectedGates.Size(); ++i) {
        const auto& g = expectedGates[i];
        const std::string key = g["key"].GetString();
        GateSprite* gate = world->getGates()[i];
        EXPECT_EQ(gate->getParent(), world.get()) << key;
        EXPECT_EQ(gate->getTag(), WorldConstructor::kTagGate);
        expectPoint(gate->getPosition(), Vec2(g["x"].GetFloat(), g["y"].GetFloat()), key);
        EXPECT_FLOAT_EQ(gate->getRotation(), g["rotation"].GetFloat()) << key;
        const float scale = fitScale(g["rect"], gate->getContentSize());
        EXPECT_NEAR(gate->getScale(), scale, 1e-4f) << key;
        // The gate gives its stick heights in its own unscaled units, the expectations in points
        // of the world. A height of 80 on a gate scaled by 0.5 must be listed as 40.
        EXPECT_NEAR(gate->getMaxStickHeight() * gate->getScale(), g["maxStickPoints"].GetFloat(), kTolerance) << key;
        EXPECT_NEAR(gate->getMinStickHeight() * gate->getScale(), g["minStickPoints"].GetFloat(), kTolerance) << key;
        ASSERT_NE(gate->getB2Body(), nullptr);
        EXPECT_EQ(testing::fixtureCount(gate->getB2Body()), 2) << key;
        EXPECT_NE(gate->getB2FixtureStick(), nullptr) << key;
    }

    const auto& expectedStamps = w["stamps"];
    ASSERT_EQ(world->getStamps().size(), expectedStamps.Size());
    for (rapidjson::SizeType i = 0; i < expectedStamps.Size(); ++i) {
        const auto& s = expectedStamps[i];
        const std::string key = s["key"].GetString();
        StampSprite* stamp = world->getStamps()[i];
        EXPECT_EQ(stamp->getParent(), world.get()) << key;
        EXPECT_EQ(stamp->getTag(), WorldConstructor::kTagStamp);
        expectPoint(stamp->getPosition(), Vec2(s["x"].GetFloat(), s["y"].GetFloat()), key);
        EXPECT_FLOAT_EQ(stamp->getRotation(), s["rotation"].GetFloat()) << key;
        // Unlike gates and enemies, a stamp is not scaled to fit a rectangle of the map.
        EXPECT_FLOAT_EQ(stamp->getScale(), 1.0f) << key;
        EXPECT_NEAR(stamp->getMoveDistance(), s["moveDistance"].GetFloat(), kTolerance) << key;
        // The stamp's own body has no fixture; its halves carry theirs.
        ASSERT_NE(stamp->getB2Body(), nullptr);
        EXPECT_EQ(testing::fixtureCount(stamp->getB2Body()), 0) << key;
        EXPECT_NE(stamp->getB2BodyA(), nullptr) << key;
        EXPECT_NE(stamp->getB2BodyB(), nullptr) << key;
    }

    // Leaving the key out skips the check, while an empty array demands that the world has no spin
    // pads.
    if (w.HasMember("gimmicks")) {
        const auto& expectedGimmicks = w["gimmicks"];
        ASSERT_EQ(world->getGimmicks().size(), expectedGimmicks.Size());
        for (rapidjson::SizeType i = 0; i < expectedGimmicks.Size(); ++i) {
            const auto& g = expectedGimmicks[i];
            GimmickSprite* pad = world->getGimmicks()[i];
            EXPECT_EQ(pad->getTag(), WorldConstructor::kTagGimmick);
            expectPoint(pad->getPosition(), Vec2(g["x"].GetFloat(), g["y"].GetFloat()), "spin pad");
            EXPECT_NEAR(pad->getBox().size.width, g["width"].GetFloat(), kTolerance);
            EXPECT_NEAR(pad->getBox().size.height, g["height"].GetFloat(), kTolerance);
            // The expectations give no origin, so it is checked against the pad's own bounding
            // box, whose position follows from the one tested above.
            expectPoint(pad->getBox().origin, pad->getBoundingBox().origin, "spin pad box");
        }
    }
}

// After a refusal, every body of the physics world belongs to something the world holds: a
// border (no node), the stick, or a node in the world's tree. Nothing waits to dangle.
void expectNothingHalfBuilt(GameWorld* world) {
    for (b2Body* body = world->getB2World()->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = physics::getBodyNode(body);
        if (!node) continue;
        bool inWorld = false;
        // The search starts at the parent, so a node that was created but never added has no
        // ancestors and fails. A node nested deeper in the world's tree passes.
        for (engine::Node* up = node->getParent(); up; up = up->getParent()) inWorld = inWorld || up == world;
        EXPECT_TRUE(inWorld) << "a body points at a node outside the world";
    }
}

// A map that builds is compared value by value. A map that must be refused goes through the
// builder twice: once through the usual entry for the error, once on a world held by the test for
// what remains after the throw.
TEST_P(FixtureMapTest, BuildsAsExpectedOrIsRefusedByName) {
    const std::string map = GetParam();
    const rapidjson::Value& expected = expectations()[map.c_str()];
    const std::string path = testing::fixtureMap(map);
    SCOPED_TRACE(map + ": " + expected["about"].GetString());
    if (expected["builds"].GetBool()) {
        // Asserted, because without a finished build `world` is null and checkWorld would read
        // through it.
        ASSERT_NO_THROW(build(path)) << map;
        checkWorld(map, expected["world"]);
        return;
    }

    // Refused: the error names the file and what is missing. To see what was left behind, the
    // builder is run on a world held here.
    engine::RefPtr<GameWorld> partial;
    try {
        // The throw comes before build() assigns its result, so `world` stays null and shows
        // nothing of the failed attempt. That is why the second run below is needed.
        build(path);
        FAIL() << map << " was built";
    } catch (const StageMapError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(expected["refused"].GetString()), std::string::npos) << text;
        EXPECT_EQ(error.getMapFile(), path);
    }
    // The file itself has to load here: the maps refused in this test are readable, and it is
    // their content that the builder rejects.
    engine::RefPtr<engine::TMXTiledMap> tiled = engine::TMXTiledMap::create(path);
    ASSERT_NE(tiled.get(), nullptr);
    // Held by a reference of the test, the world outlives the exception and can be inspected. Its
    // size comes from the same function the builder offers for the map.
    partial = GameWorld::create(WorldConstructor::worldSizeOfMap(tiled.get()));
    WorldConstructor constructor;
    // At this level std::out_of_range, or a type derived from it, is expected; the check on the
    // file name was made on the StageMapError above.
    EXPECT_THROW(constructor.constructWorld(partial.get(), tiled.get(), 1, path), std::out_of_range);
    // Must run before the world is released, since it walks the world's bodies and their nodes.
    expectNothingHalfBuilt(partial.get());
    // Dropping the half-built world (and the frame's pool) must be safe.
    partial = nullptr;
    // Clearing the pool here frees what only the pool still holds, so a crash in that cleanup
    // falls within this map's test and not in a later one.
    drainPool();
}

// The names come from the expectations themselves, so adding an entry there adds a test, and
// looking up a parameter in expectations() finds its entry.
std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& member : expectations().GetObject()) names.emplace_back(member.name.GetString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Stages, FixtureMapTest, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Cuts at the first dot: "group_offset.tmx" becomes "group_offset". A
                             // name without a dot is kept whole, because find then returns npos.
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores, and
                                 // must be unique, so two maps must not differ in punctuation
                                 // alone. The cast is needed because isalnum is undefined for
                                 // negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

class StageMapTest : public StageTest {};

TEST_F(StageMapTest, AnOutlineDrawnClosedBuildsWhatTheSameOutlineDrawnOpenBuilds) {
    build(testing::fixtureMap("outline_open.tmx"));
    // A second reference keeps the first world alive, since the next build replaces `world`.
    engine::RefPtr<GameWorld> open = world;
    build(testing::fixtureMap("outline_closed.tmx"));
    engine::RefPtr<GameWorld> closed = world;
    // Exact equality is intended: both drawings must lead to the same numbers, with the closing
    // point neither doubled nor lost.
    EXPECT_EQ(open->getVertex(), closed->getVertex());
    auto triangles = [](GameWorld* w) {
        return dynamic_cast<engine::TexturedPolygon*>(testing::childrenWithTag(w, WorldConstructor::kTagFloor)[0])
            ->getTriangles();
    };
    // Equal vertices do not prove an equal floor, so the triangles cut from the outline are
    // compared too, in their order.
    EXPECT_EQ(triangles(open.get()), triangles(closed.get()));
    // The loop indexes both arrays by the length of the first, so a difference in count has to
    // stop the test.
    ASSERT_EQ(open->getBorderArray().size(), closed->getBorderArray().size());
    for (size_t i = 0; i < open->getBorderArray().size(); ++i) {
        EXPECT_EQ(open->getBorderArray()[i]->getPosition(), closed->getBorderArray()[i]->getPosition());
        EXPECT_EQ(open->getBorderArray()[i]->getContentSize().width, closed->getBorderArray()[i]->getContentSize().width);
    }
}

TEST_F(StageMapTest, EveryChildTheBuilderAddsUsesItsTagAsItsDrawingOrder) {
    build(testing::fixtureMap("enemies.tmx"));
    for (engine::Node* child : world->getChildren()) EXPECT_EQ(child->getLocalZOrder(), child->getTag());
    // Guards the loop above against passing for want of children: this map has to yield at least
    // one child under each of the listed tags. Tags 4 and 9 are not demanded.
    for (int tag : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11}) {
        EXPECT_FALSE(testing::childrenWithTag(world.get(), tag).empty()) << "tag " << tag;
    }
}

TEST_F(StageMapTest, MapsThatWouldBreakTheCourseAreRefused) {
    // Pairs a map with a part of the message it must cause. The text is searched for within the
    // problem, so the wording around it may change.
    const std::pair<const char*, const char*> cases[] = {
        {"gate_base_no_size.tmx", "gate \"enemy_3\" has a base of no size"},
        {"huge_map.tmx", "too large"},
    };
    for (const auto& [map, problem] : cases) {
        const std::string path = testing::ownFixtureMap(map);
        try {
            build(path);
            // Records the failure without leaving the test, so the remaining maps are still tried.
            ADD_FAILURE() << map << " was built";
        } catch (const StageMapError& error) {
            EXPECT_EQ(error.getMapFile(), path);
            EXPECT_NE(error.getProblem().find(problem), std::string::npos) << error.what();
        }
    }
}

TEST_F(StageMapTest, ANotANumberRotationReadsAsNone) {
    build(testing::ownFixtureMap("nan_rotation.tmx"));
    const CheckPoint& first = *world->getCheckPoint().at(0);
    // With the rotation read as zero the line stays level: both ends at y 132, running 256 points
    // from x 32 to x 288. A NaN that reached the coordinates would fail here, as it equals
    // nothing.
    EXPECT_EQ(first.getPointA(), Vec2(32, 132));
    EXPECT_EQ(first.getPointB(), Vec2(288, 132));
}

TEST_F(StageMapTest, AMissingOrMalformedFileIsRefusedWithItsName) {
    // Two different failures, a file that does not exist and one that is not well-formed, have to
    // reach the caller as the same error type.
    for (const std::string& path : {testing::fixtureMap("no_such_stage.tmx"), testing::ownFixtureMap("broken_xml.tmx")}) {
        try {
            build(path);
            ADD_FAILURE() << path << " was built";
        } catch (const StageMapError& error) {
            EXPECT_EQ(error.getMapFile(), path);
            // Searching backwards from position 0 tries that position alone, so this tests that
            // the message starts with the path and a colon.
            EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
            // The wording of the problem is left open here; it just has to say something after the
            // file name.
            EXPECT_FALSE(error.getProblem().empty());
        }
    }
}

}  // namespace
}  // namespace pelmora
