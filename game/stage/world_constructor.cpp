// The stage builder's driver: the background, the walk over the object groups, the start and goal
// markers, the goal record with the item prices and the checkpoint records.
#include "game/stage/world_constructor.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/actions/repeat_forever.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/tmx_reader.h"
#include "engine/assets/tmx_tiled_map.h"
#include "engine/base/log.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/nodes/animate.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/sprite_batch_node.h"
#include "game/app/animate_creator.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"
#include "game/play/world_bound_component.h"
#include "game/stage/data_type_helper.h"
#include "game/stage/stage_limits.h"
#include "game/stage/stage_map_error.h"
#include "game/stage/stage_map_file.h"
#include "game/stage/stage_object_helpers.h"

namespace pelmora {

namespace {

// Builds a playable stage from a map file: the file is read, a world of the map's size is made,
// and the object groups are walked in file order, each handled according to its group name.
// constructWorld stores the world and the stage number first, because the construct methods work
// on those members. Broken map data surfaces as std::out_of_range from the helpers or the checks
// here, and constructWorld turns it into a StageMapError that carries the file name. Missing
// pictures do not stop the build.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kBackgroundBatchCapacity = 29;
constexpr float kMarkerFrameDelay = 0.15f;
// Used when the map gives no price. It is the largest 32-bit int, so no amount held in an int can
// exceed it.
constexpr int kNoPrice = 2147483647;
// A course a hundred screens wide and high; anything larger is not a stage but a broken map, and
// tiling it would take the memory of the machine.
constexpr double kMostBackgroundTiles = 100000.0;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A sprite of a sheet frame, or nullptr with one log line: missing art leaves a hole in the
// picture, never a crash.
engine::Sprite* frameSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) ENGINE_LOG_ERROR("stage: sprite frame %s is not loaded", frameName.c_str());
    return sprite;
}

void runLoopedAnimation(engine::Sprite* sprite, const char* pattern, int lastFrame) {
    engine::Animate* animate = AnimateCreator::createAnimate(pattern, 1, lastFrame, kMarkerFrameDelay);
    // Without an animation the sprite simply stays on the frame it was created with.
    if (!animate) return;
    if (engine::RepeatForever* loop = engine::RepeatForever::create(animate)) sprite->runAction(loop);
}

}  // namespace

// Five stages in a row share one background: stages 1 to 5 give (0..4) / 5 + 1 = 1, and stage 6
// gives 5 / 5 + 1 = 2.
std::string WorldConstructor::backgroundFrameName(int stage) {
    char name[32];
    // The buffer fits the longest result: 10 characters before the number, at most 10 for a fifth
    // of a 32-bit int with its sign, 5 after it, and the terminator make 26.
    std::snprintf(name, sizeof name, "main_back_%db.png", (stage - 1) / 5 + 1);
    return name;
}

// For example, 40 tiles of 32 pixels at a scale factor of 2 make 40 * 32 / 2 = 640 points.
engine::Size WorldConstructor::worldSizeOfMap(const engine::TMXTiledMap* map) {
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const engine::Size tiles = map->getMapSize();
    const engine::Size tile = map->getTileSize();
    return engine::Size(tiles.width * tile.width / scale, tiles.height * tile.height / scale);
}

std::pair<engine::Vec2, engine::Vec2> WorldConstructor::getLineOfRect(const engine::Rect& rect, float rotation) {
    // The map editor turns an object about its upper-left corner.
    const engine::Vec2 pivot(rect.getMinX(), rect.getMaxY());
    engine::Vec2 a, b;
    // The line is laid out unrotated first and turned afterwards. A rectangle 100 wide and 20 high
    // at the origin gives (0, 10) to (100, 10).
    if (rect.size.width > rect.size.height) {
        a = engine::Vec2(rect.getMinX(), rect.getMidY());
        b = engine::Vec2(rect.getMaxX(), rect.getMidY());
    } else {
        a = engine::Vec2(rect.getMidX(), rect.getMinY());
        b = engine::Vec2(rect.getMidX(), rect.getMaxY());
    }
    // The map's rotation is clockwise in degrees while rotateByAngle turns counter-clockwise in
    // radians, hence the minus. With the 100 by 20 rectangle and a rotation of 90, the pivot is
    // (0, 20) and the line becomes (-10, 20) to (-10, -80).
    const float angle = -rotation * kDegreesToRadians;
    return {pivot + (a - pivot).rotateByAngle(angle), pivot + (b - pivot).rotateByAngle(angle)};
}

// Whichever side is longer, the line runs through the rectangle's centre, and turning keeps
// midpoints, so the middle of the turned line is the turned centre.
engine::Vec2 WorldConstructor::getRotatedCentreOfRect(const engine::Rect& rect, float rotation) {
    const auto [a, b] = getLineOfRect(rect, rotation);
    return (a + b) * 0.5f;
}

GameWorld* WorldConstructor::createWorldFromFile(const std::string& mapFile, int stage) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(mapFile);
    if (path.empty()) throw StageMapError(mapFile, "the file is not there");
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    engine::ReadResult<engine::TMXMapInfo> read = engine::TMXReader::readFile(path, scale);
    if (!read.ok()) {
        // The reader's line starts with the path it was given; the refusal names the map once.
        std::string problem = read.error();
        const std::string prefix = path + ": ";
        // The prefix is cut only when it is really there, so a message in another form passes
        // through whole.
        if (problem.compare(0, prefix.size(), prefix) == 0) problem.erase(0, prefix.size());
        throw StageMapError(mapFile, problem);
    }
    // The RefPtr keeps the map alive while constructWorld walks it through a plain pointer. `read`
    // is moved from here and must not be used afterwards.
    engine::RefPtr<engine::TMXTiledMap> map = engine::TMXTiledMap::createWithMapInfo(std::move(read).value());
    if (!map) throw StageMapError(mapFile, "the map could not be made");
    GameWorld* world = GameWorld::create(worldSizeOfMap(map.get()));
    if (!world) throw StageMapError(mapFile, "the world could not be made");
    WorldConstructor constructor;
    // Passing mapFile on makes later refusals name the file the caller asked for, not the stage's
    // default file name.
    constructor.constructWorld(world, map.get(), stage, mapFile);
    return world;
}

void WorldConstructor::constructWorld(GameWorld* world, const engine::TMXTiledMap* map, int stage,
                                      const std::string& mapName) {
    // Worked out before the null checks because their refusal already needs the name.
    const std::string fileName = mapName.empty() ? StageMapFile::nameFor(stage) : mapName;
    if (!world || !map) throw StageMapError(fileName, world ? "the map was not read" : "there is no world to fill");
    world_ = world;
    stage_ = stage;
    try {
        constructBackground();
        // Loaded ahead of the walk so that the definitions are in the cache whichever group comes
        // first in the file.
        if (!engine::PhysicsShapeCache::getInstance()->addShapesWithFile("enemy.plist")) {
            ENGINE_LOG_ERROR("stage: body definitions enemy.plist not loaded; shaped obstacles get no body");
        }

        std::size_t objectCount = 0;
        // Counts the objects of all groups, including those whose names the walk ignores, so an
        // overfull map is refused before its first object is built.
        for (const engine::TMXObjectGroup& group : map->getObjectGroups()) objectCount += group.getObjects().size();
        if (objectCount > static_cast<std::size_t>(stage_limits::kMostObjects)) {
            throw std::out_of_range("the map holds " + std::to_string(objectCount) + " objects (at most " +
                                    std::to_string(stage_limits::kMostObjects) + ")");
        }

        for (const engine::TMXObjectGroup& group : map->getObjectGroups()) {
            const std::string& name = group.getGroupName();
            if (name == "start_point") {
                const engine::ValueMap start = group.getObject("start_point");
                // An empty map is how a missing object shows up here; testing it gives a clearer
                // message than the missing "x" that getRectFromProperty would report.
                if (start.empty()) throw std::out_of_range("no object named \"start_point\" in the start_point group");
                const engine::Rect r = getRectFromProperty(start);
                const engine::Vec2 c(r.getMidX(), r.getMidY());
                world_->getPlayer()->setPosition(c);
                world_->getBoundComponent()->updateWorldPosToPosition(c);
                constructStartPoint(c);
            } else if (name == "main_shape") {
                for (const engine::Value& value : group.getObjects()) {
                    const engine::ValueMap& object = value.asValueMap();
                    const std::string objectName = getObjectStringValue(object, "name", "");
                    auto points = object.find("polylinePoints");
                    // The type is tested along with the key, so asValueVector below runs only on a
                    // real list.
                    if (points == object.end() || points->second.getType() != engine::Value::Type::Vector) {
                        throw std::out_of_range("outline " + quoted(objectName) + " has no polylinePoints");
                    }
                    const engine::Vec2 origin(getObjectsFloatValue(object, "x", 0.0f),
                                              getObjectsFloatValue(object, "y", 0.0f));
                    std::vector<engine::Vec2> outline = getObjectsPolyLinePoints(points->second.asValueVector(), origin);
                    // The file may hold the outline open or closed. The floor needs it open and
                    // the border closed, so a repeated end point is dropped first and the start is
                    // appended after the floor is made. A square given as five points becomes four
                    // for the floor, then five again for its four border edges.
                    if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
                    // This also guards the front() calls below, which need at least one point.
                    if (outline.empty()) throw std::out_of_range("outline " + quoted(objectName) + " has no points");
                    constructMoveRangeWithPointList(outline);
                    outline.push_back(outline.front());
                    constructBorderWithPointList(outline);
                    // The stored outline is the closed one, with the first point repeated at the
                    // end. A further outline in the group replaces it.
                    world_->getVertex() = outline;
                }
            } else if (name == "goal_area") {
                // The goal line and the goal point share this group; constructGoal picks its
                // objects by name and passes over the point.
                constructGoal(group.getObjects());
                const engine::ValueMap goalPoint = group.getObject("goal_point");
                if (goalPoint.empty()) throw std::out_of_range("no object named \"goal_point\" in the goal_area group");
                const engine::Rect r = getRectFromProperty(goalPoint);
                const engine::Vec2 g(r.getMidX(), r.getMidY());
                constructGoalPoint(g);
                world_->getPlayer()->setGoalPoint(g);
            } else if (name == "gimmick") {
                for (const engine::Value& value : group.getObjects()) constructGimmick(value.asValueMap());
            } else if (name == "enemy") {
                constructEnemy(group.getObjects());
            } else if (name == "check_point") {
                constructCheckPoint(group.getObjects());
            }
        }
    } catch (const StageMapError&) {
        // StageMapError is itself a std::out_of_range, so this handler must come first; otherwise
        // the next one would wrap a finished refusal again and put the file name in twice.
        throw;
    } catch (const std::out_of_range& error) {
        throw StageMapError(fileName, error.what());
    }
}

void WorldConstructor::constructBackground() {
    const std::string frameName = backgroundFrameName(stage_);
    // Made only to measure the frame; it never gets a parent. If the frame is missing, the stage
    // goes on without a background.
    engine::Sprite* probe = frameSprite(frameName);
    if (!probe) return;
    const float w = probe->getContentSize().width;
    const float h = probe->getContentSize().height;
    // A side of zero would make the divisions below infinite, and converting an infinite count to
    // int is undefined.
    if (w <= 0.0f || h <= 0.0f) return;
    const engine::Size size = world_->getContentSize();
    // Rounded up so that the last column and row still cover the edge: a world 1000 wide with
    // tiles 300 wide needs 4 columns.
    const double columnCount = std::ceil(static_cast<double>(size.width) / w);
    const double rowCount = std::ceil(static_cast<double>(size.height) / h);
    // Compared as doubles before the casts. With both counts at least 1, a product within the
    // limit also keeps each count within it, which fits an int.
    if (columnCount * rowCount > kMostBackgroundTiles) {
        throw std::out_of_range("the map is too large for a course (" + std::to_string(static_cast<long long>(size.width)) +
                                " x " + std::to_string(static_cast<long long>(size.height)) + " points)");
    }
    const int columns = static_cast<int>(columnCount);
    const int rows = static_cast<int>(rowCount);

    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("main_gameimage_bg_1.png", kBackgroundBatchCapacity);
    if (!batch) {
        ENGINE_LOG_ERROR("stage: background sheet main_gameimage_bg_1.png not loaded");
        return;
    }
    world_->addChild(batch, kTagBackground, kTagBackground);
    batch->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    batch->setPosition(engine::Vec2(0.0f, 0.0f));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(frameName);
            if (!tile) return;
            // With the anchor in the lower-left corner, the position is where the tile begins: for
            // tiles of 300 by 200, column 2 and row 1 start at (600, 200).
            tile->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            tile->setPosition(engine::Vec2(static_cast<float>(i) * w, static_cast<float>(j) * h));
            batch->addChild(tile, 0, 0);
        }
    }
}

// The two sprites are independent, so one still shows when the other's frame is missing.
// constructGoalPoint builds the same pair with the same tags, so in a full stage a marker tag
// alone does not tell start from goal.
void WorldConstructor::constructStartPoint(const engine::Vec2& point) {
    if (engine::Sprite* outer = frameSprite("main_point_2_1.png")) {
        outer->setPosition(point);
        world_->addChild(outer, kTagMarkerOuter, kTagMarkerOuter);
        runLoopedAnimation(outer, "main_point_2_%d.png", 3);
    }
    if (engine::Sprite* inner = frameSprite("main_point_1_1.png")) {
        inner->setPosition(point);
        world_->addChild(inner, kTagMarkerInner, kTagMarkerInner);
        runLoopedAnimation(inner, "main_point_1_%d.png", 8);
    }
}

void WorldConstructor::constructGoalPoint(const engine::Vec2& point) { constructStartPoint(point); }

void WorldConstructor::constructGoal(const engine::ValueVector& objects) {
    for (const engine::Value& value : objects) {
        const engine::ValueMap& object = value.asValueMap();
        if (getObjectStringValue(object, "name", "") != "goal_area") continue;

        const auto [a, b] = getLineOfRect(getRectFromProperty(object), getObjectsFloatValue(object, "rotation", 0.0f));
        auto goal = std::make_unique<GoalPoint>();
        goal->setPointA(a);
        goal->setPointB(b);
        const int score = getObjectsIntValue(object, "score", 100);
        const float looser = getObjectsFloatValue(object, "bonus_1.5", 35.0f);
        // The default can itself exceed the looser limit: a map that sets only "bonus_1.5" to 20
        // gets 25 here, which the test below lowers to 20.
        float tighter = getObjectsFloatValue(object, "bonus_2.0", 25.0f);
        // The tighter limit never exceeds the looser one.
        if (tighter > looser) tighter = looser;
        goal->setBonus({GoalPoint::Bonus{looser, 1.5f}, GoalPoint::Bonus{tighter, 2.0f}});
        goal->setScore(score);
        // The world takes the goal over, so `goal` is empty from here on and everything must be
        // set on it before this line.
        world_->setGoal(std::move(goal));

        // Prices are gathered here and handed over together, so a negative one stops the build
        // before setItemCost sees a partial list.
        std::map<ItemType, int> cost;
        for (const auto& [item, key] : {std::pair{ItemType::Small, "cost_item_small"}, std::pair{ItemType::Slow, "cost_item_slow"},
                                        std::pair{ItemType::Defender, "cost_item_defender"}}) {
            const int price = getObjectsIntValue(object, key, kNoPrice);
            // A price below nothing would pay the player for buying (or wrap the coins negative).
            if (price < 0) throw std::out_of_range(std::string("the item price \"") + key + "\" is below zero");
            cost[item] = price;
        }
        world_->setItemCost(cost);
    }
}

// Records are first collected by number, then checked, then handed over in ascending order, so the
// order of the objects in the file does not matter.
void WorldConstructor::constructCheckPoint(const engine::ValueVector& objects) {
    std::map<int, std::unique_ptr<CheckPoint>> byNumber;
    for (const engine::Value& value : objects) {
        const engine::ValueMap& object = value.asValueMap();
        const std::vector<std::string> parts = split(getObjectStringValue(object, "name", ""), '_');
        // "check_point_2" splits into "check", "point" and "2". Only the count of pieces and the
        // last one matter; "check_point_" yields two pieces and is skipped.
        if (parts.size() != 3) continue;
        const int idx = DataTypeHelper::intFromString(parts[2]);
        // Numbering starts at 1, and the completeness check below relies on every key being
        // positive.
        if (idx <= 0) continue;
        if (byNumber.count(idx)) continue;  // the first object keeps its number

        const auto [a, b] = getLineOfRect(getRectFromProperty(object), getObjectsFloatValue(object, "rotation", 0.0f));
        auto record = std::make_unique<CheckPoint>();
        record->setIdx(idx);
        record->setScorePercent(getObjectsFloatValue(object, "percent", 0.0f));
        record->setPointA(a);
        record->setPointB(b);
        byNumber.emplace(idx, std::move(record));
    }

    // Every number from 1 to N must be there; checked before any record reaches the world, so a
    // refused map leaves no partial list behind.
    const int count = static_cast<int>(byNumber.size());
    // Counting up to the map's size is enough: the keys are distinct and positive, so if 1 to N
    // are all there, none can lie beyond N. Numbers 1, 2 and 4 make a count of 3, and the loop
    // stops at the missing 3.
    for (int number = 1; number <= count; ++number) {
        if (!byNumber.count(number)) throw std::out_of_range("checkpoint " + std::to_string(number) + " is missing");
    }
    auto& list = world_->getCheckPoint();
    // at() cannot fail after the check above. Appended to an empty list, checkpoint n ends up at
    // index n - 1.
    for (int number = 1; number <= count; ++number) list.push_back(std::move(byNumber.at(number)));
    world_->getCheckPointComp()->setMaxPoint(count);
}

}  // namespace pelmora
