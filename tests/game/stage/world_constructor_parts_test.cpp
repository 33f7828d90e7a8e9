// The builder's pieces on their own: line and centre geometry, background tiling, stage colours,
// border fixtures and stripes, the floor polygon, goal and checkpoint records from hand-made objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <stdexcept>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/tmx_tiled_map.h"
#include "engine/core/scene.h"
#include "engine/ext/textured_polygon.h"
#include "engine/nodes/scale9_sprite.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/sprite_batch_node.h"
#include "game/play/physics_conventions.h"
#include "tests/game/stage/stage_test_support.h"

namespace pelmora {
namespace {

using engine::Rect;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using testing::StageTest;

// Allowed error per coordinate, needed because turned points come out of trigonometry. It also
// serves for fixture corners, which are in Box2D units of 32 pixels, so there it stands for about
// 0.03 of a pixel.
constexpr float kTolerance = 1e-3f;

// Checks both coordinates without stopping, so a wrong x does not hide a wrong y. The text in
// `what` names the case, which a bare coordinate mismatch would not.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// The line joins the middles of the two short sides, then turns clockwise with y pointing up.
// Rect(100, 500, 200, 20) has its pivot at (100, 520). The end (300, 510) lies (200, -10) from it,
// a quarter turn makes that (-10, -200), and the end lands on (90, 320).
TEST(WorldConstructorGeometry, LinesRunThroughTheLongerSideAndTurnAboutTheUpperLeftCorner) {
    struct Case {
        Rect rect;
        float rotation;
        // The order of the ends is part of the result. For an unturned rect `a` is the left or
        // lower end, and it keeps its role after turning, so at 180 degrees the tall rect's `a` is
        // the upper one.
        Vec2 a, b;
    };
    const Case cases[] = {
        {Rect(100, 500, 200, 20), 0, {100, 510}, {300, 510}},
        {Rect(100, 500, 200, 20), 90, {90, 520}, {90, 320}},
        {Rect(0, 0, 40, 40), 0, {20, 0}, {20, 40}},        // square: vertical
        {Rect(0, 0, 20, 100), 0, {10, 0}, {10, 100}},      // tall: vertical
        {Rect(0, 0, 20, 100), 180, {-10, 200}, {-10, 100}},
    };
    for (const Case& c : cases) {
        const auto [a, b] = WorldConstructor::getLineOfRect(c.rect, c.rotation);
        const std::string what = "rotation " + std::to_string(c.rotation);
        expectNear(a, c.a, what);
        expectNear(b, c.b, what);
    }
}

// The pivot is the upper left corner, not the centre, so a turn moves the centre as well. For
// Rect(0, 0, 100, 50) the pivot is (0, 50) and the centre lies (50, -25) from it; 90 degrees
// clockwise gives (-25, -50), hence (-25, 0).
TEST(WorldConstructorGeometry, CentresTurnAboutTheUpperLeftCorner) {
    struct Case {
        Rect rect;
        float rotation;
        Vec2 centre;
    };
    const Case cases[] = {
        {Rect(0, 0, 100, 50), 0, {50, 25}},
        {Rect(0, 0, 100, 50), 90, {-25, 0}},
        {Rect(0, 0, 100, 50), -90, {25, 100}},
        {Rect(10, 10, 40, 40), 180, {-10, 70}},
    };
    for (const Case& c : cases) {
        expectNear(WorldConstructor::getRotatedCentreOfRect(c.rect, c.rotation), c.centre,
                   "rotation " + std::to_string(c.rotation));
    }
}

// The number in the name is (stage - 1) / 5 + 1 in whole numbers: stage 5 gives 4 / 5 + 1 = 1,
// stage 6 gives 2 and stage 50 gives 10. The pairs sit on both sides of a change, where an
// off-by-one would show.
TEST(WorldConstructorNames, BackgroundFrameChangesEveryFiveStages) {
    const std::pair<int, const char*> cases[] = {{1, "main_back_1b.png"},  {5, "main_back_1b.png"},
                                                 {6, "main_back_2b.png"},  {10, "main_back_2b.png"},
                                                 {11, "main_back_3b.png"}, {50, "main_back_10b.png"}};
    for (const auto& [stage, name] : cases) EXPECT_EQ(WorldConstructor::backgroundFrameName(stage), name) << stage;
}

// The colour holds for blocks of five stages, but the blocks follow no simple cycle: blue comes
// twice running for 26 to 35, and yellow returns at 46 after one pink block. A formula by
// remainder would therefore not reproduce this table.
TEST(WorldConstructorNames, BorderColourFollowsTheStage) {
    const std::pair<int, const char*> cases[] = {
        {1, "blue"},    {5, "blue"},   {6, "yellow"}, {10, "yellow"}, {11, "pink"},  {15, "pink"},  {16, "blue"},
        {20, "blue"},   {21, "pink"},  {25, "pink"},  {26, "blue"},   {35, "blue"},  {36, "yellow"}, {40, "yellow"},
        {41, "pink"},   {45, "pink"},  {46, "yellow"}, {50, "yellow"}, {51, "blue"},
    };
    for (const auto& [stage, colour] : cases) {
        const std::vector<std::string> names = WorldConstructor::borderFrameNames(stage);
        // Fatal on purpose, since the loop below indexes three names. The names come in layer
        // order, layer 1 at index 0, and the stripe test relies on the same order.
        ASSERT_EQ(names.size(), 3u);
        for (int layer = 1; layer <= 3; ++layer) {
            EXPECT_EQ(names[static_cast<size_t>(layer - 1)],
                      std::string("line_texture_") + colour + "_" + std::to_string(layer) + ".png")
                << "stage " << stage;
        }
    }
}

class WorldConstructorPartsTest : public StageTest {
protected:
    // Replaces the fixture's world and points the constructor at it, so a test can call one
    // construction step directly without constructWorld. The stage matters for steps that choose
    // frames by it, such as the border's; repeated calls let a loop start each case with no
    // leftovers.
    GameWorld* makeWorld(float width, float height, int stage = 1) {
        world = GameWorld::create(engine::Size(width, height));
        constructor.setWorld(world.get());
        constructor.setStage(stage);
        return world.get();
    }

    // A map without object groups, for the background alone.
    engine::TMXTiledMap* emptyMap() {
        engine::TMXMapInfo info;
        info.width = 10;
        info.height = 10;
        info.tileWidth = 32;
        info.tileHeight = 32;
        return engine::TMXTiledMap::createWithMapInfo(info);
    }

    WorldConstructor constructor;
};

TEST_F(WorldConstructorPartsTest, BackgroundCoversTheWorldColumnByColumn) {
    // The tile size is read from the frame itself, so the expected grid follows the artwork
    // instead of repeating its size. Stage 7 is used below because (7 - 1) / 5 + 1 = 2 selects
    // this same frame.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("main_back_2b.png");
    ASSERT_NE(probe, nullptr);
    const float w = probe->getContentSize().width;
    const float h = probe->getContentSize().height;
    ASSERT_GT(w, 0.0f);
    // The counts are the world's size divided by the tile's, rounded up. A height of 2 * h + 1
    // leaves one unit above the second row and so takes a third, while a height of 1 still takes a
    // whole row.
    struct Case {
        float width, height;
        int columns, rows;
    };
    // Exactly four frames wide needs four columns; a little less needs four as well.
    const Case cases[] = {{4 * w, 2 * h, 4, 2}, {4 * w - 24, 2 * h + 1, 4, 3}, {w, h, 1, 1}, {w + 1, 1, 2, 1}};
    for (const Case& c : cases) {
        makeWorld(c.width, c.height, 7);
        constructor.constructWorld(world.get(), emptyMap(), 7);
        const auto batches = testing::childrenWithTag(world.get(), WorldConstructor::kTagBackground);
        ASSERT_EQ(batches.size(), 1u);
        auto* batch = dynamic_cast<engine::SpriteBatchNode*>(batches[0]);
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->getLocalZOrder(), 0);
        EXPECT_EQ(batch->getPosition(), Vec2(0, 0));
        const auto& tiles = batch->getChildren();
        // The exact count also catches a spare row or column lying outside the world, which would
        // not be visible in play.
        ASSERT_EQ(tiles.size(), static_cast<size_t>(c.columns * c.rows)) << c.width << " x " << c.height;
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_back_2b.png");
        // Column-major: tile k sits at column k / rows, row k % rows.
        for (size_t k = 0; k < tiles.size(); ++k) {
            auto* tile = dynamic_cast<engine::Sprite*>(tiles[k]);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(tile->isFrameDisplayed(frame));
            EXPECT_EQ(tile->getAnchorPoint(), Vec2(0, 0));
            // The division is done in whole numbers before the cast; dividing as floats would give
            // fractional columns. With three rows, tile 7 is in column 2, row 1, and is expected
            // at (2 * w, h).
            const float column = static_cast<float>(k / static_cast<size_t>(c.rows));
            const float row = static_cast<float>(k % static_cast<size_t>(c.rows));
            EXPECT_EQ(tile->getPosition(), Vec2(column * w, row * h)) << k;
        }
    }
}

// Returns a polygon's corners by rising x, then rising y, because Box2D may store them in another
// order than they were given. The cast is unchecked, so the fixture must hold a polygon. Equal x
// values are compared exactly, which suits the unturned boxes it is used for here.
std::vector<Vec2> fixtureCorners(const b2Fixture* fixture) {
    const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
    std::vector<Vec2> corners;
    for (int i = 0; i < shape->m_count; ++i) corners.emplace_back(shape->m_vertices[i].x, shape->m_vertices[i].y);
    std::sort(corners.begin(), corners.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return corners;
}

TEST_F(WorldConstructorPartsTest, ASquareOutlineGetsFourBoxesAndTwelveStripes) {
    makeWorld(400, 400, 10);
    // The first point is repeated at the end to close the outline. Edges run between neighbouring
    // points, so five points make four edges; without the repeat the left side would be left open.
    const std::vector<Vec2> closed = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    constructor.constructBorderWithPointList(closed);

    // The border body is found by having no node attached; its stripes are children of the world
    // and are not linked to it.
    const auto borders = testing::bodiesWithoutNode(world->getB2World());
    ASSERT_EQ(borders.size(), 1u);
    b2Body* body = borders[0];
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
    EXPECT_FALSE(body->IsSleepingAllowed());
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_TRUE(body->IsEnabled());
    ASSERT_EQ(testing::fixtureCount(body), 4);
    // Every edge's box must be a sensor, which reports contacts without pushing anything back.
    // With group index 0, Box2D decides by category and mask alone, so a changed bit here silently
    // changes which bodies touch the border.
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_TRUE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x0062);
        EXPECT_EQ(f->GetFilterData().groupIndex, 0);
        EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_polygon);
    }
    // Box2D keeps fixtures newest first: the first edge's box is the last in the list.
    const b2Fixture* first = body->GetFixtureList();
    while (first->GetNext()) first = first->GetNext();
    const std::vector<Vec2> corners = fixtureCorners(first);
    // The box reaches 2 pixels past both ends of the edge and 4 pixels to either side, divided by
    // 32. For the edge from (0, 0) to (100, 0), x runs from -2 / 32 = -0.0625 to 102 / 32 =
    // 3.1875, and y from -0.125 to 0.125.
    const std::vector<Vec2> expected = {{-0.0625f, -0.125f}, {-0.0625f, 0.125f}, {3.1875f, -0.125f}, {3.1875f, 0.125f}};
    ASSERT_EQ(corners.size(), 4u);
    for (size_t i = 0; i < 4; ++i) expectNear(corners[i], expected[i], "corner " + std::to_string(i));

    const auto& stripes = world->getBorderArray();
    ASSERT_EQ(stripes.size(), 12u);
    const std::vector<std::string> frames = WorldConstructor::borderFrameNames(10);
    struct Edge {
        Vec2 position;
        float rotation;
    };
    // A stripe starts 4.5 units before its edge's first point, measured along the edge. The third
    // edge runs left from (100, 100), so its stripe starts at x = 104.5. Rotation is clockwise,
    // which makes an upward edge -90. The sign is compared too: 180 would fail where -180 is
    // expected.
    const Edge edges[] = {{{-4.5f, 0}, 0}, {{100, -4.5f}, -90}, {{104.5f, 100}, -180}, {{0, 104.5f}, 90}};
    for (size_t i = 0; i < stripes.size(); ++i) {
        engine::Scale9Sprite* stripe = stripes[i];
        // The array holds three layers per edge, edge after edge. Stripe 7 is layer 7 % 3 + 1 = 2
        // of edge 7 / 3 = 2, the one along the top.
        const int layer = static_cast<int>(i % 3) + 1;
        const Edge& edge = edges[i / 3];
        EXPECT_EQ(stripe->getParent(), world.get());
        // Tag and drawing order are the same number, 5 to 7, so higher layers are drawn over lower
        // ones.
        EXPECT_EQ(stripe->getTag(), 4 + layer);
        EXPECT_EQ(stripe->getLocalZOrder(), 4 + layer);
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frames[static_cast<size_t>(layer - 1)]);
        ASSERT_NE(frame, nullptr);
        // Rect and texture are compared instead of the pointer, so a stripe holding an equal frame
        // of its own passes too.
        EXPECT_EQ(stripe->getSpriteFrame()->getRect(), frame->getRect());
        EXPECT_EQ(stripe->getSpriteFrame()->getTexture(), frame->getTexture());
        EXPECT_EQ(stripe->getCapInsets().origin, Vec2(5, 0));
        EXPECT_EQ(stripe->getCapInsets().size.width, 8.0f);
        EXPECT_EQ(stripe->getCapInsets().size.height, 18.0f);
        // The width is the edge's 100 plus 4.5 at both ends, which makes neighbouring stripes
        // overlap at the corners. The height equals that of the cap insets, so the picture is
        // stretched along the edge alone.
        EXPECT_FLOAT_EQ(stripe->getContentSize().width, 109.0f);
        EXPECT_FLOAT_EQ(stripe->getContentSize().height, 18.0f);
        EXPECT_EQ(stripe->getAnchorPoint(), Vec2(0, 0.5f));
        expectNear(stripe->getPosition(), edge.position, "stripe " + std::to_string(i));
        EXPECT_NEAR(stripe->getRotation(), edge.rotation, kTolerance) << "stripe " << i;
    }
}

// Two equal points are still an edge, of length zero. It must give a usable box of 4 by 8 pixels
// and three stripes, with no division by the length spoiling the numbers.
TEST_F(WorldConstructorPartsTest, ASinglePointOutlineBecomesOneZeroLengthEdge) {
    makeWorld(400, 400);
    constructor.constructBorderWithPointList({{50, 60}, {50, 60}});
    const auto borders = testing::bodiesWithoutNode(world->getB2World());
    ASSERT_EQ(borders.size(), 1u);
    ASSERT_EQ(testing::fixtureCount(borders[0]), 1);
    const std::vector<Vec2> corners = fixtureCorners(borders[0]->GetFixtureList());
    // The same margins as for a longer edge: 50 - 2 and 50 + 2 across, 60 - 4 and 60 + 4 up, over
    // 32.
    const std::vector<Vec2> expected = {{48 / 32.0f, 56 / 32.0f}, {48 / 32.0f, 64 / 32.0f},
                                        {52 / 32.0f, 56 / 32.0f}, {52 / 32.0f, 64 / 32.0f}};
    for (size_t i = 0; i < 4; ++i) expectNear(corners[i], expected[i], "corner " + std::to_string(i));
    ASSERT_EQ(world->getBorderArray().size(), 3u);
    for (engine::Scale9Sprite* stripe : world->getBorderArray()) {
        // Nothing but the two 4.5 extensions is left of the width. The position is the point
        // itself, since an edge without direction gives nothing to shift the stripe's start along.
        EXPECT_FLOAT_EQ(stripe->getContentSize().width, 9.0f);
        EXPECT_EQ(stripe->getPosition(), Vec2(50, 60));
        EXPECT_FLOAT_EQ(stripe->getRotation(), 0.0f);
    }
}

// Takes corners three by three and adds half the absolute cross product of two sides, so the
// winding of a triangle does not matter. Writing the limit as i + 2 < size keeps an empty list
// from wrapping the unsigned size; an incomplete last triple is ignored.
float triangleArea(const std::vector<Vec2>& corners) {
    float area = 0;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        area += std::fabs((corners[i + 1] - corners[i]).cross(corners[i + 2] - corners[i])) * 0.5f;
    }
    return area;
}

TEST_F(WorldConstructorPartsTest, FloorFillsTheOutlineWhicheverWayItWinds) {
    const std::vector<Vec2> anticlockwise = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // The same corners read backwards, so the two outlines differ in winding alone. Neither
    // repeats its first point, unlike the border's list.
    const std::vector<Vec2> clockwise(anticlockwise.rbegin(), anticlockwise.rend());
    for (const auto* outline : {&anticlockwise, &clockwise}) {
        // A new world per outline, since a second floor in the same one would break the count of
        // one below.
        makeWorld(400, 400);
        constructor.constructMoveRangeWithPointList(*outline);
        const auto floors = testing::childrenWithTag(world.get(), WorldConstructor::kTagFloor);
        ASSERT_EQ(floors.size(), 1u);
        auto* floor = dynamic_cast<engine::TexturedPolygon*>(floors[0]);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->getLocalZOrder(), 1);
        EXPECT_EQ(floor->getPosition(), Vec2(0, 0));
        EXPECT_EQ(floor->getAnchorPoint(), Vec2(0, 0));
        // Four corners split into two triangles of three points. Together with the area of 10000
        // this rules out a missing or overlapping triangle: two of 5000 must fill the square.
        EXPECT_EQ(floor->getTriangles().size(), 6u);
        EXPECT_NEAR(triangleArea(floor->getTriangles()), 10000.0f, 0.5f);
        ASSERT_NE(floor->getTexture(), nullptr);
        EXPECT_TRUE(floor->isRepeating());
    }
}

// Builds a map object by hand. Custom properties go into the same flat map as the geometry and
// stay strings, so the constructor has to parse the numbers. They are written last, so a property
// named like a geometry key would replace it.
ValueMap lineObject(const std::string& name, Rect r, std::initializer_list<std::pair<const char*, const char*>> properties) {
    ValueMap object{{"name", Value(name)},           {"type", Value("")},
                    {"x", Value(r.origin.x)},        {"y", Value(r.origin.y)},
                    {"width", Value(r.size.width)},  {"height", Value(r.size.height)}};
    for (const auto& [key, value] : properties) object[key] = Value(value);
    return object;
}

// The limit for 2.0 is held to at most the one for 1.5. In the second case 20 and 30 become 20 and
// 20; in the third, 40 and 30 are already in order and stay. With no properties the limits are 35
// and 25.
TEST_F(WorldConstructorPartsTest, GoalRecordTakesItsDefaultsAndKeepsTheTighterLimitBelowTheLooser) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> properties;
        int score;
        float looser, tighter;
        int small, slow, defender;
    };
    const Case cases[] = {
        {{}, 100, 35, 25, INT32_MAX, INT32_MAX, INT32_MAX},
        {{{"bonus_1.5", "20"}, {"bonus_2.0", "30"}}, 100, 20, 20, INT32_MAX, INT32_MAX, INT32_MAX},
        {{{"score", "1500"}, {"bonus_1.5", "40"}, {"bonus_2.0", "30"}, {"cost_item_small", "400"},
          {"cost_item_slow", "300"}, {"cost_item_defender", "500"}},
         1500, 40, 30, 400, 300, 500},
    };
    for (const Case& c : cases) {
        makeWorld(400, 400);
        // The properties are added in the loop after this, because an initializer list cannot be
        // made from a vector filled at run time.
        ValueMap goal = lineObject("goal_area", Rect(100, 500, 200, 20), {});
        for (const auto& [key, value] : c.properties) goal[key] = Value(value);
        // A similarly named object comes first to show that the goal is picked by its exact name.
        // Taking goal_point's square instead would give a vertical line at x = 5, which the end
        // point checks would reject.
        const ValueVector objects = {Value(lineObject("goal_point", Rect(0, 0, 10, 10), {})), Value(goal)};
        constructor.constructGoal(objects);
        const GoalPoint* record = world->getGoal();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getScore(), c.score);
        ASSERT_EQ(record->getBonus().size(), 2u);
        EXPECT_FLOAT_EQ(record->getBonus()[0].timeLimit, c.looser);
        EXPECT_FLOAT_EQ(record->getBonus()[0].multiplier, 1.5f);
        EXPECT_FLOAT_EQ(record->getBonus()[1].timeLimit, c.tighter);
        EXPECT_FLOAT_EQ(record->getBonus()[1].multiplier, 2.0f);
        expectNear(record->getPointA(), Vec2(100, 510), "goal a");
        expectNear(record->getPointB(), Vec2(300, 510), "goal b");
        const auto& cost = world->getItemCost();
        // at() throws on an absent key, so all three item types must be in the table even when the
        // map gives no cost; they then hold INT32_MAX.
        EXPECT_EQ(cost.at(ItemType::Small), c.small);
        EXPECT_EQ(cost.at(ItemType::Slow), c.slow);
        EXPECT_EQ(cost.at(ItemType::Defender), c.defender);
    }
}

// A name counts when it splits into three parts at the underscores and the last is a whole number
// above zero. That drops the four-part name, "2a", "0" and "-1", while a leading zero or space is
// accepted. Records come out by number, not in the order of the objects.
TEST_F(WorldConstructorPartsTest, CheckpointNumbersComeFromThreePartNames) {
    makeWorld(400, 400);
    const char* names[] = {"cp_x_3", "cp_x_02", "four_part_name_1", "cp_x_2a", "cp_x_0", "cp_x_-1", "cp_x_1",
                           "cp_x_2", "cp_x_ 4"};
    ValueVector objects;
    // The y step makes every object's line distinct, so a record's height tells which object it
    // was made from; the numbers alone could not tell "cp_x_02" from "cp_x_2".
    float y = 0;
    for (const char* name : names) {
        objects.push_back(Value(lineObject(name, Rect(0, y, 100, 10), {{"percent", "10"}})));
        y += 20;
    }
    constructor.constructCheckPoint(objects);
    const auto& list = world->getCheckPoint();
    // 3, 02 (=2), 1 and " 4" qualify; the later "cp_x_2" loses to "cp_x_02".
    ASSERT_EQ(list.size(), 4u);
    // Twenty times the object's place in `names`, plus 5 for the middle of its height of 10.
    // Checkpoint 1 comes from the seventh name, at 6 * 20 + 5 = 125.
    const float expectedY[] = {6 * 20 + 5, 1 * 20 + 5, 0 * 20 + 5, 8 * 20 + 5};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->getIdx(), static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(list[i]->getScorePercent(), 10.0f);
        EXPECT_FLOAT_EQ(list[i]->getPointA().y, expectedY[i]) << "checkpoint " << i + 1;
    }
    EXPECT_EQ(world->getCheckPointComp()->getMaxPoint(), 4);
}

// Numbers must run from 1 without a hole. The check has to come before storing: keeping 1 and 2
// and then throwing would leave the world with half a course.
TEST_F(WorldConstructorPartsTest, ACheckpointGapIsRefusedBeforeAnyRecordIsKept) {
    makeWorld(400, 400);
    ValueVector objects;
    for (const char* name : {"check_point_1", "check_point_2", "check_point_4"}) {
        objects.push_back(Value(lineObject(name, Rect(0, 0, 100, 10), {})));
    }
    try {
        constructor.constructCheckPoint(objects);
        // FAIL returns from the test, so the checks after the catch run once the exception has
        // come. The message must name the absent number, 3, rather than the 4 that exposed it.
        FAIL() << "a gap was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("checkpoint 3"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(world->getCheckPoint().empty());
    EXPECT_EQ(world->getCheckPointComp()->getMaxPoint(), 0);
}

// A one-part name does not qualify, and having no checkpoints at all is allowed: the result is an
// empty list, not the exception a gap gives.
TEST_F(WorldConstructorPartsTest, NoQualifyingCheckpointGivesAnEmptyList) {
    makeWorld(400, 400);
    constructor.constructCheckPoint({Value(lineObject("checkpoint", Rect(0, 0, 100, 10), {}))});
    EXPECT_TRUE(world->getCheckPoint().empty());
    EXPECT_EQ(world->getCheckPointComp()->getMaxPoint(), 0);
}

// A marker is a pair of sprites, outer and inner, and start and goal share the same two tags. They
// are told apart by the order they were added, which is why the start is constructed first and
// expected at index 0.
TEST_F(WorldConstructorPartsTest, StartAndGoalMarkersAnimateOnTheirOwnTags) {
    makeWorld(400, 400);
    constructor.constructStartPoint(Vec2(40, 50));
    constructor.constructGoalPoint(Vec2(200, 300));
    for (int tag : {WorldConstructor::kTagMarkerOuter, WorldConstructor::kTagMarkerInner}) {
        const auto markers = testing::childrenWithTag(world.get(), tag);
        ASSERT_EQ(markers.size(), 2u) << tag;
        EXPECT_EQ(markers[0]->getPosition(), Vec2(40, 50));
        EXPECT_EQ(markers[1]->getPosition(), Vec2(200, 300));
        for (engine::Node* marker : markers) {
            EXPECT_EQ(marker->getLocalZOrder(), tag);
            // One action each: the endless animation and nothing beside it.
            EXPECT_EQ(marker->getNumberOfRunningActions(), 1u);
        }
    }
    auto* outer = dynamic_cast<engine::Sprite*>(testing::childrenWithTag(world.get(), 2)[0]);
    auto* inner = dynamic_cast<engine::Sprite*>(testing::childrenWithTag(world.get(), 3)[0]);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // No time has passed here, so the first frame must be showing from construction on, not from
    // the first animation step.
    EXPECT_TRUE(outer->isFrameDisplayed(frames->getSpriteFrameByName("main_point_2_1.png")));
    EXPECT_TRUE(inner->isFrameDisplayed(frames->getSpriteFrameByName("main_point_1_1.png")));
}

// The markers' animations frame by frame: the outer ring runs main_point_2_1 to _3 and the inner
// light main_point_1_1 to _8, each frame shown 0.15 s (9 steps of 1/60 s), round and round. Each
// is looked at in the middle of the frame it should show, two turns through.
TEST_F(WorldConstructorPartsTest, MarkersShowTheirFramesInTurnForAStepOfTheirOwn) {
    // Actions advance only while their node is in a running scene, so this test needs the director
    // and a scene around the world.
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    makeWorld(400, 400);
    scene->addChild(world.get());
    director->runWithScene(scene);
    director->mainLoop(0.0f);  // the scene runs from here on
    // Built after the scene has been entered with a step of zero length, so that the animation's
    // time and `steps` both start from nothing.
    constructor.constructStartPoint(Vec2(40, 50));

    struct Marker {
        int tag;
        const char* pattern;
        int frames;
    };
    const Marker markers[] = {{WorldConstructor::kTagMarkerOuter, "main_point_2_%d.png", 3},
                              {WorldConstructor::kTagMarkerInner, "main_point_1_%d.png", 8}};
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Gives the number, from 1, of the frame a marker shows now, by trying each of its frames in
    // turn. 0 means none matched; the expected numbers start at 1, so that fails the comparison.
    const auto shown = [&](const Marker& m) {
        auto* sprite = dynamic_cast<engine::Sprite*>(testing::childrenWithTag(world.get(), m.tag).at(0));
        for (int i = 1; i <= m.frames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, m.pattern, i);
            if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(name))) return i;
        }
        return 0;
    };
    constexpr int kStepsPerFrame = 9;  // 0.15 s at 60 steps a second
    int steps = 0;
    // Sixteen frame times are two full turns of the eight inner frames and five turns and one
    // frame of the three outer ones, so both wrap round at different moments.
    for (int shownFor = 0; shownFor < 2 * 8; ++shownFor) {
        // Halfway through the marker's frame number `shownFor`, counted from the start.
        const int target = shownFor * kStepsPerFrame + kStepsPerFrame / 2;
        // Steps carry over between rounds: 4 for the first target, then 9 more each time, to 13,
        // 22 and so on. Looking mid-frame leaves about four steps of slack either way, so rounding
        // in the summed 1/60 s cannot tip a check into the neighbouring frame.
        for (; steps < target; ++steps) director->mainLoop(1.0f / 60.0f);
        for (const Marker& m : markers) {
            // At shownFor 8 the inner light is back at 8 % 8 + 1 = 1 while the outer ring is at 8
            // % 3 + 1 = 3.
            EXPECT_EQ(shown(m), shownFor % m.frames + 1) << m.pattern << " after " << steps << " steps";
        }
    }
    // The director is shared by the whole process, so the running scene has to be dropped before
    // another test uses it.
    director->reset();
}

}  // namespace
}  // namespace pelmora
