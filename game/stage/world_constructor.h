// Fills a GameWorld from a stage map: background, floor and borders, start and goal markers,
// checkpoint and goal lines, enemies, generators, spin pads, gates and stamps. Short-lived: make
// one, call constructWorld once, drop it; everything it builds belongs to the world afterwards.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

class b2Body;
class b2World;

namespace engine {
class TMXTiledMap;
}

namespace pelmora {

class GameWorld;

class WorldConstructor {
public:
    // Child tags, each also the child's z-order.
    static constexpr int kTagBackground = 0;
    static constexpr int kTagFloor = 1;
    static constexpr int kTagMarkerOuter = 2;
    static constexpr int kTagMarkerInner = 3;
    static constexpr int kTagBorderLayer1 = 5;  // layers 2 and 3 follow on 6 and 7
    static constexpr int kTagGimmick = 8;
    static constexpr int kTagEnemy = 10;
    static constexpr int kTagEnemyGenerator = 11;
    static constexpr int kTagGate = 12;
    static constexpr int kTagStamp = 13;

    WorldConstructor() = default;

    // Builds the whole stage into `world`, walking the map's object groups in file order. A map
    // that lacks something the course needs (an outline's or a path's points, the "start_point" or
    // "goal_point" object, a generator's machine, a checkpoint number, a gate's base or stick
    // limit, a stamp's base or its path of two points) raises StageMapError (a std::out_of_range)
    // naming `mapName` (default: the stage's own file name) and what is missing. Whatever was
    // built before the refusal is fully handed to the world, so dropping the world is safe.
    void constructWorld(GameWorld* world, const engine::TMXTiledMap* map, int stage, const std::string& mapName = {});

    // Reads `mapFile` (through the search paths, or an absolute path), makes a world of the map's
    // size and builds the stage into it. The world comes back autoreleased and not yet added to
    // any parent. An unreadable or malformed file, or a map that cannot be built, raises
    // StageMapError naming `mapFile`; nothing is then left behind that outlives the frame.
    static GameWorld* createWorldFromFile(const std::string& mapFile, int stage);

    void constructStartPoint(const engine::Vec2& point);
    void constructGoalPoint(const engine::Vec2& point);
    // `points` open: the floor polygon.
    void constructMoveRangeWithPointList(const std::vector<engine::Vec2>& points);
    // `points` closed (first point repeated last): one fixture and three sprites per edge.
    void constructBorderWithPointList(const std::vector<engine::Vec2>& points);
    // The border's body alone: a static body at the origin holding, for each edge of `points`
    // (in points), one sensor box 8 points thick that reaches 2 points past each end.
    static b2Body* createBorderBody(b2World* world, const std::vector<engine::Vec2>& points);
    void constructGoal(const engine::ValueVector& objects);
    void constructCheckPoint(const engine::ValueVector& objects);
    void constructEnemy(const engine::ValueVector& objects);
    void constructGimmick(const engine::ValueMap& object);

    // The builder's state, for the members called on their own.
    void setWorld(GameWorld* world) { world_ = world; }
    GameWorld* getWorld() const { return world_; }
    void setStage(int stage) { stage_ = stage; }
    int getStage() const { return stage_; }

    // The background frame of a stage: "main_back_%db.png" with ((stage - 1) / 5) + 1.
    static std::string backgroundFrameName(int stage);
    // The frames of the three border layers for a stage (blue, yellow or pink).
    static std::vector<std::string> borderFrameNames(int stage);
    // A map's size in points: tiles times tile size over the content scale factor.
    static engine::Size worldSizeOfMap(const engine::TMXTiledMap* map);

    // A line object's ends: through the middle of the longer side (vertical for a square), turned
    // clockwise by `rotation` degrees about the rectangle's upper-left corner.
    static std::pair<engine::Vec2, engine::Vec2> getLineOfRect(const engine::Rect& rect, float rotation);
    // The rectangle's centre turned the same way.
    static engine::Vec2 getRotatedCentreOfRect(const engine::Rect& rect, float rotation);

private:
    void constructBackground();

    GameWorld* world_ = nullptr;  // not owned
    int stage_ = 0;
};

}  // namespace pelmora
