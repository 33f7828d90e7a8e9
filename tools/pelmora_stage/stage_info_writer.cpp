// The JSON report of a built stage.
#include "tools/pelmora_stage/stage_info_writer.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <vector>

#include "engine/math/vec2.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/follow_path_component.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/game_world.h"
#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/stage/world_constructor.h"

namespace pelmora_stage {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Three decimals are plenty for points and keep float noise out of the report.
double rounded(double value) {
    // Adds half a step away from zero, then the cast cuts towards zero: 1.2346 becomes 1235.1,
    // then 1235, then 1.235, and -1.2346 becomes -1.235. Always adding +0.5 would give -1.234
    // instead. The value times 1000 must fit a long long; the cast is undefined for anything else,
    // NaN included.
    const double r = static_cast<double>(static_cast<long long>(value * 1000.0 + (value < 0 ? -0.5 : 0.5))) / 1000.0;
    return r == 0.0 ? 0.0 : r;
}

// Positions, angles, speeds and other fractional values pass through here, so they share the same
// rounding; counts, types and prices are written with Int.
void number(Writer& w, double value) { w.Double(rounded(value)); }

// A point is a bare [x, y] pair without keys, so readers depend on the order.
void point(Writer& w, const engine::Vec2& p) {
    w.StartArray();
    number(w, p.x);
    number(w, p.y);
    w.EndArray();
}

void key(Writer& w, const char* name) { w.Key(name); }

// An empty list is written as [], not null.
void pointList(Writer& w, const std::vector<engine::Vec2>& points) {
    w.StartArray();
    for (const engine::Vec2& p : points) point(w, p);
    w.EndArray();
}

// Compares addresses, not contents: it asks whether this very object is in the list. T is the
// list's own element type, while the item may be const.
template <typename T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Writes the report in one pass, appending to the buffer as it walks the world, so the order of
// the calls is the order of the keys. Inside an object each key must be followed by exactly one
// value, and each Start needs its End, or the JSON comes out broken. The world must have a player;
// a missing goal is allowed.
std::string StageInfoWriter::write(pelmora::GameWorld* world) {
    using namespace pelmora;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    // Keeps a point or a path on one line. Objects inside an array still spread over several
    // lines.
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();

    key(w, "size");
    // Size goes out as a pair too: [width, height].
    point(w, engine::Vec2(world->getContentSize().width, world->getContentSize().height));
    key(w, "start");
    point(w, world->getPlayer()->getPosition());
    key(w, "goalPoint");
    point(w, world->getPlayer()->getGoalPoint());

    key(w, "goal");
    // The "goal" key is there either way; without a goal its value is null, so readers have to
    // test for that.
    if (const GoalPoint* goal = world->getGoal()) {
        w.StartObject();
        key(w, "a");
        point(w, goal->getPointA());
        key(w, "b");
        point(w, goal->getPointB());
        key(w, "score");
        w.Int(goal->getScore());
        key(w, "bonus");
        w.StartArray();
        for (const GoalPoint::Bonus& bonus : goal->getBonus()) {
            // Each bonus is an inner pair, time limit first and multiplier second, in the order
            // the goal holds them.
            w.StartArray();
            number(w, bonus.timeLimit);
            number(w, bonus.multiplier);
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    } else {
        w.Null();
    }

    key(w, "itemCost");
    w.StartObject();
    for (const auto& [item, price] : world->getItemCost()) {
        // JSON keys must be strings, so the item's enum value is written as decimal text: value 3
        // becomes "3". Renumbering the enum would therefore change the report.
        const std::string type = std::to_string(static_cast<int>(item));
        w.Key(type.c_str());
        w.Int(price);
    }
    w.EndObject();

    key(w, "checkpoints");
    w.StartArray();
    for (const auto& record : world->getCheckPoint()) {
        w.StartObject();
        key(w, "idx");
        w.Int(record->getIdx());
        key(w, "percent");
        number(w, record->getScorePercent());
        key(w, "a");
        point(w, record->getPointA());
        key(w, "b");
        point(w, record->getPointB());
        w.EndObject();
    }
    w.EndArray();

    key(w, "outline");
    pointList(w, world->getVertex());

    // Box2D chains its bodies, and each body's fixtures, in lists that end with null. This counts
    // fixtures rather than bodies, so a body with four border fixtures adds 4.
    int borderFixtures = 0;
    for (b2Body* body = world->getB2World()->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // An exact comparison, not a bit test: a fixture that had a further category bit set
            // would not be counted.
            if (f->GetFilterData().categoryBits == pelmora::physics::kCategoryBorder) ++borderFixtures;
        }
    }
    key(w, "borderFixtures");
    w.Int(borderFixtures);
    key(w, "borderSprites");
    w.Int(static_cast<int>(world->getBorderArray().size()));

    // Enemies in the order the builder placed them (the map's order).
    key(w, "enemies");
    w.StartArray();
    for (engine::Node* child : world->getChildren()) {
        auto* enemy = dynamic_cast<EnemySprite*>(child);
        // Both tests must hold: an enemy sprite with another tag is left out of the report.
        if (!enemy || child->getTag() != WorldConstructor::kTagEnemy) continue;
        w.StartObject();
        key(w, "type");
        w.Int(enemy->getType());
        key(w, "list");
        // The mine list is asked first, so an enemy in both lists is reported as "mine".
        w.String(contains(world->getMineEnemies(), enemy) ? "mine"
                 : contains(world->getJustRotateEnemies(), enemy) ? "rotate"
                                                                   : "none");
        key(w, "x");
        number(w, enemy->getPositionX());
        key(w, "y");
        number(w, enemy->getPositionY());
        key(w, "rotation");
        number(w, enemy->getRotation());
        key(w, "scale");
        number(w, enemy->getScale());
        // Null for an enemy that follows no path. It still gets all the keys below, with [] for
        // the points, speed 0 and loop true, so each entry has the same shape.
        auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
        key(w, "pathPoints");
        pointList(w, path ? path->getPath() : std::vector<engine::Vec2>{});
        key(w, "speed");
        number(w, path ? path->getSpeed() : 0.0f);
        key(w, "loop");
        w.Bool(path ? path->getLoop() : true);
        w.EndObject();
    }
    w.EndArray();

    key(w, "generators");
    w.StartArray();
    // Generators hold their path themselves instead of in a component, so no fallback values are
    // needed here. Their "start" is reported apart from their own x and y.
    for (EnemyGenerator* generator : world->getEnemyGenerators()) {
        w.StartObject();
        key(w, "type");
        w.Int(generator->getType());
        key(w, "x");
        number(w, generator->getPositionX());
        key(w, "y");
        number(w, generator->getPositionY());
        key(w, "interval");
        number(w, generator->getInterval());
        key(w, "start");
        point(w, generator->getStartPos());
        key(w, "pathPoints");
        pointList(w, generator->getPath());
        key(w, "speed");
        number(w, generator->getPathSpeed());
        key(w, "loop");
        w.Bool(generator->getPathLoop());
        w.EndObject();
    }
    w.EndArray();

    key(w, "gates");
    w.StartArray();
    // Stick heights are written as the gate returns them, without its scale. A reader who wants
    // the drawn length multiplies the two, as the course picture does: 200 at scale 0.5 is 100
    // points.
    for (GateSprite* gate : world->getGates()) {
        w.StartObject();
        key(w, "x");
        number(w, gate->getPositionX());
        key(w, "y");
        number(w, gate->getPositionY());
        key(w, "rotation");
        number(w, gate->getRotation());
        key(w, "scale");
        number(w, gate->getScale());
        key(w, "maxStickHeight");
        number(w, gate->getMaxStickHeight());
        key(w, "minStickHeight");
        number(w, gate->getMinStickHeight());
        w.EndObject();
    }
    w.EndArray();

    key(w, "stamps");
    w.StartArray();
    // Like the other groups, stamps are written as [] when the world has none, so the key is
    // always present.
    for (StampSprite* stamp : world->getStamps()) {
        w.StartObject();
        key(w, "x");
        number(w, stamp->getPositionX());
        key(w, "y");
        number(w, stamp->getPositionY());
        key(w, "rotation");
        number(w, stamp->getRotation());
        key(w, "moveDistance");
        number(w, stamp->getMoveDistance());
        w.EndObject();
    }
    w.EndArray();

    key(w, "gimmicks");
    w.StartArray();
    // Pads are described by place and scale alone; they get no rotation key.
    for (GimmickSprite* pad : world->getGimmicks()) {
        w.StartObject();
        key(w, "x");
        number(w, pad->getPositionX());
        key(w, "y");
        number(w, pad->getPositionY());
        key(w, "scale");
        number(w, pad->getScale());
        w.EndObject();
    }
    w.EndArray();

    w.EndObject();
    // Copies the text out, since the buffer ends with this call. The added line feed closes the
    // last line when the report is printed.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace pelmora_stage
