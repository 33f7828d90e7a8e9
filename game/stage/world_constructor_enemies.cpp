// The stage builder's obstacles: standing, turning and travelling enemies, growing discs,
// generators with their machines, spin pads, and the gates and stamps that several objects of the
// "enemy" group describe together.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/assets/physics_shape_cache.h"
#include "engine/base/log.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/enemy_sprite11.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/obstacle_body.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/game_world.h"
#include "game/play/physics_conventions.h"
#include "game/stage/stage_limits.h"
#include "game/stage/stage_object_helpers.h"
#include "game/stage/world_constructor.h"

namespace pelmora {

namespace {

// Turns the "enemy" objects of a stage map into obstacles standing in the game world. The group
// arrives whole because its objects refer to each other by name: a path, a machine or a gate's
// stick is its own object and is joined to its owner through parts of that name. Control therefore
// runs in three steps: sort by name, check each reference, then build enemies and generators in
// file order, followed by gates and stamps in key order. Each obstacle becomes a child of the
// world and an entry in one of its lists. Spin pads need no such joining and are built from a
// single object.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A listed "type" wins over the picture, so type "room" gives 5 even when the png is main_enemy_6.
// The png is looked at only when the type is not one of those listed. Zero means the object builds
// nothing, and both later passes skip it.
int enemyTypeOf(const engine::ValueMap& object) {
    const std::string type = getObjectStringValue(object, "type", "");
    if (type == "gear") return 2;
    if (type == "mine") return 1;
    if (type == "bound") return 3;
    if (type == "room") return 5;
    if (type == "8") return 8;
    if (type == "9") return 9;
    if (type == "10") return 10;
    if (type == "11") return 11;
    const std::string png = getObjectStringValue(object, "png", "");
    if (png == "main_enemy_6") return 6;
    if (png == "main_enemy_7") return 7;
    return 0;
}

// The scale that fits a picture of `frame` into `box` without distorting it.
float fitScale(const engine::Size& box, const engine::Size& frame) {
    // A picture without size would divide by zero, so it keeps its natural scale.
    if (frame.width <= 0.0f || frame.height <= 0.0f) return 1.0f;
    // The smaller ratio wins, so the whole picture stays inside the box: a 50 by 20 frame in a 100
    // by 60 box has ratios 2 and 3 and gets 2.
    return std::min(box.width / frame.width, box.height / frame.height);
}

engine::Vec2 centreOf(const engine::Rect& r) { return engine::Vec2(r.getMidX(), r.getMidY()); }

// Throws when the object carries no list of points, so a broken path refuses the map even if
// nothing follows it. The object's x and y are handed on as the origin of the points and count as
// zero when absent.
std::vector<engine::Vec2> pathPoints(const engine::ValueMap& object, const std::string& name) {
    auto points = object.find("polylinePoints");
    if (points == object.end() || points->second.getType() != engine::Value::Type::Vector) {
        throw std::out_of_range("path " + quoted(name) + " has no polylinePoints");
    }
    const engine::Vec2 origin(getObjectsFloatValue(object, "x", 0.0f), getObjectsFloatValue(object, "y", 0.0f));
    return getObjectsPolyLinePoints(points->second.asValueVector(), origin);
}

}  // namespace

// Throws std::out_of_range for a map whose parts do not fit together, and does so before the world
// is touched. A sprite that cannot be created is treated more mildly: it is logged and left out,
// and the rest is still built.
void WorldConstructor::constructEnemy(const engine::ValueVector& objects) {
    // First pass: sort the group's objects by what their names make them. A key seen again keeps
    // its first entry.
    std::map<std::string, std::vector<engine::Vec2>> paths;
    // These point into the caller's objects instead of holding their own maps, so the list passed
    // in must stay unchanged until the function returns. The machines below are held the same way.
    std::vector<const engine::ValueMap*> enemies;
    std::map<std::string, engine::ValueMap> gates;
    std::map<std::string, engine::ValueMap> stamps;
    std::map<std::string, const engine::ValueMap*> machines;

    for (const engine::Value& value : objects) {
        const engine::ValueMap& object = value.asValueMap();
        const std::string name = getObjectStringValue(object, "name", "");
        const std::vector<std::string> parts = split(name, '_');
        // The number of parts and the third word keep these branches apart, so their order does
        // not matter. Only the third word marks a path; its first part may be anything, and the
        // full name is the key that "move" must match.
        if (parts.size() == 4 && parts[2] == "path") {
            std::vector<engine::Vec2> points = pathPoints(object, name);
            // The points are read before the key is tried, so a second path of the same name is
            // dropped but still has to be well formed.
            paths.emplace(name, std::move(points));
        } else if (parts.size() == 2 && parts[0] == "enemy") {
            enemies.push_back(&object);
        } else if (parts.size() == 3 && parts[0] == "enemy" && parts[2] == "base") {
            // "enemy_4_base" and "enemy_4_stick_min" both shorten to the key "enemy_4", which is
            // how the pieces of one gate meet whatever their order in the file. A base of a type
            // other than the two below is ignored.
            const std::string key = parts[0] + "_" + parts[1];
            const std::string type = getObjectStringValue(object, "type", "");
            if (type == "gate") {
                gates[key].emplace("base", engine::Value(object));
            } else if (type == "9") {
                stamps[key].emplace("base", engine::Value(object));
            }
        } else if (parts.size() == 4 && parts[0] == "enemy" && parts[2] == "stick") {
            const std::string key = parts[0] + "_" + parts[1];
            // Only the height of the stick object is kept, filed under the fourth part of its
            // name, "min" or "max". A stick without a base still creates the gate's entry, which
            // lets the check below notice the missing base.
            gates[key].emplace(parts[3], engine::Value(getRectFromProperty(object).size.height));
        } else if (parts.size() == 3 && parts[2] == "machine") {
            machines.emplace(name, &object);
        }
    }

    // Everything the second pass looks up is checked before anything is built, so a refused map
    // leaves no obstacle half made (a body without its sprite in the world). The checks run in
    // the order the builds would meet them.
    for (const engine::ValueMap* object : enemies) {
        // An object that builds nothing cannot refuse the map either; the build loop skips by the
        // same test.
        if (enemyTypeOf(*object) == 0) continue;
        const std::string generator = getObjectStringValue(*object, "generator", "");
        // A generator name of one character or less counts as none. The build loop repeats this
        // condition exactly, and its machines.at() relies on the two staying alike.
        if (generator.size() > 1 && !machines.count(generator)) {
            throw std::out_of_range("machine " + quoted(generator) + " is missing (named by " +
                                    quoted(getObjectStringValue(*object, "name", "")) + ")");
        }
    }
    for (const auto& [key, gate] : gates) {
        // The base has to be tested first, because the size check further down reads it with at().
        if (!gate.count("base")) throw std::out_of_range("gate " + quoted(key) + " has no base");
        if (!gate.count("min")) throw std::out_of_range("gate " + quoted(key) + " has no stick_min");
        if (!gate.count("max")) throw std::out_of_range("gate " + quoted(key) + " has no stick_max");
        // The stick limits are divided by the base's scale, which a base of no size makes zero.
        const engine::Rect base = getRectFromProperty(gate.at("base").asValueMap());
        // Written as a negated "greater than zero" so that a size that is not a number is refused
        // too, which a plain "<= 0" would let through.
        if (!(base.size.width > 0.0f && base.size.height > 0.0f)) {
            throw std::out_of_range("gate " + quoted(key) + " has a base of no size");
        }
    }
    for (const auto& [key, stamp] : stamps) {
        if (!stamp.count("base")) throw std::out_of_range("stamp " + quoted(key) + " has no base");
        const std::string move = getObjectStringValue(stamp.at("base").asValueMap(), "move", "");
        auto path = paths.find(move);
        // Two points are the least a stamp can work with, since its travel is measured between
        // path[0] and path[1].
        if (path == paths.end() || path->second.size() < 2) {
            throw std::out_of_range("stamp " + quoted(key) + " has no path of two points (move " + quoted(move) + ")");
        }
    }

    b2World* physicsWorld = world_->getB2World();
    engine::PhysicsShapeCache* shapes = engine::PhysicsShapeCache::getInstance();

    // Second pass: enemies and generators in file order.
    for (const engine::ValueMap* objectPointer : enemies) {
        const engine::ValueMap& object = *objectPointer;
        const engine::Rect r = getRectFromProperty(object);
        const float rotation = getObjectsFloatValue(object, "rotation", 0.0f);
        const engine::Vec2 c = getRotatedCentreOfRect(r, rotation);
        const int type = enemyTypeOf(object);
        if (type == 0) continue;

        std::vector<engine::Vec2> path;
        // An enemy whose "move" names no known path is not an error, unlike a stamp: its path
        // stays empty and is passed on as such.
        auto found = paths.find(getObjectStringValue(object, "move", ""));
        if (found != paths.end()) path = found->second;
        const float speed = getObjectsFloatValue(object, "speed", 0.0f);
        const bool loop = getObjectsBoolValue(object, "loop", true);
        const float turn = getObjectsFloatValue(object, "rotation_speed", 0.0f);
        const std::string generatorName = getObjectStringValue(object, "generator", "");

        if (generatorName.size() > 1) {
            // Two objects are merged from here on. The enemy object supplies the type, path,
            // speed, start position and enemy size, while the machine supplies the interval and
            // the place, size and rotation of the generator's own picture.
            const engine::ValueMap& machine = *machines.at(generatorName);
            // Not a release every frame for ever: a shorter (or no) pause is the shortest one.
            const float asked = getObjectsFloatValue(machine, "interval", 1.0f);
            // The comparison is false for a value that is not a number, so that also ends up as
            // the least interval.
            const float interval = asked >= stage_limits::kLeastGeneratorInterval ? asked : stage_limits::kLeastGeneratorInterval;
            const float machineRotation = getObjectsFloatValue(machine, "rotation", 0.0f);
            const engine::Rect m = getRectFromProperty(machine);

            EnemyGenerator* generator = EnemyGenerator::create();
            if (!generator) {
                ENGINE_LOG_ERROR("stage: generator %s could not be made", generatorName.c_str());
                continue;
            }
            generator->setupType(type);
            generator->setB2Body(ObstacleBody::createStatic(physicsWorld, centreOf(r), generator));
            generator->setPath(path);
            generator->setupInterval(interval);
            generator->setPathLoop(loop);
            generator->setPathSpeed(speed);
            generator->setWorld(world_);
            generator->setStartPos(centreOf(r));
            generator->setEnemySize(r.size);
            generator->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            generator->setPosition(centreOf(m));
            generator->setScale(fitScale(m.size, generator->getContentSize()));
            generator->setRotation(machineRotation);
            world_->addChild(generator, kTagEnemyGenerator, kTagEnemyGenerator);
            world_->getEnemyGenerators().push_back(generator);
            // Has to follow setScale, because the radius comes from the scaled picture: a bounding
            // box 64 points wide gives a radius of 32 points, which is then turned into metres.
            ObstacleBody::addCircle(generator->getB2Body(),
                                    generator->getBoundingBox().size.width * 0.5f / physics::kPointsPerMetre);
            // The object has now served as the generator's template, so no standing enemy is made
            // from it.
            continue;
        }

        // Type 11 needs its own class here, or the cast further down would fail and the disc's
        // scale settings would be skipped without a message.
        EnemySprite* enemy = type == EnemySprite::Type11 ? EnemySprite11::create() : EnemySprite::create();
        if (!enemy) {
            ENGINE_LOG_ERROR("stage: enemy %s could not be made", getObjectStringValue(object, "name", "").c_str());
            continue;
        }
        // A stamp-type enemy keeps the picture every enemy starts with.
        if (type != EnemySprite::Stamp) enemy->setupType(type);
        // Created only after the null check, so a sprite that could not be made leaves no body
        // behind.
        b2Body* body = ObstacleBody::createStatic(physicsWorld, centreOf(r), enemy);
        enemy->setB2Body(body);
        world_->addChild(enemy, kTagEnemy, kTagEnemy);
        enemy->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The content size depends on the picture, so the scale can only be worked out once
        // setupType has chosen it.
        enemy->setScale(fitScale(r.size, enemy->getContentSize()));
        enemy->setRotation(rotation);
        enemy->setPosition(c);

        if (type == EnemySprite::Mine || type == EnemySprite::Type8) {
            world_->getMineEnemies().push_back(enemy);
        } else {
            world_->getJustRotateEnemies().push_back(enemy);
        }
        // For a disc the object's width and height are not two sides of one shape but the small
        // and the large limit, each halved: width 40 and height 120 give 20 and 60.
        if (auto* disc = dynamic_cast<EnemySprite11*>(enemy)) {
            disc->setScaleMin(getObjectsFloatValue(object, "width", 0.0f) * 0.5f);
            disc->setScaleMax(getObjectsFloatValue(object, "height", 0.0f) * 0.5f);
            disc->setScaleMinSpeed(getObjectsFloatValue(object, "scale_min_speed", 0.0f));
            disc->setScaleMaxSpeed(getObjectsFloatValue(object, "scale_max_speed", 0.0f));
            disc->setScaleMinDelay(getObjectsFloatValue(object, "scale_min_delay", 0.0f));
            disc->setScaleMaxDelay(getObjectsFloatValue(object, "scale_max_delay", 0.0f));
        }
        enemy->setupRotation(turn);
        enemy->setupFollowPath(path, loop, speed);

        // Read after scaling, so the fixtures below match the size on the screen and not that of
        // the raw picture.
        const engine::Size box = enemy->getBoundingBox().size;
        switch (type) {
            case EnemySprite::Mine:
            case EnemySprite::Type8:
            case EnemySprite::Type11:
                ObstacleBody::addCircle(body, box.width * 0.5f / physics::kPointsPerMetre);
                break;
            // addBox takes half extents, as the gates below use it, so handing over a full width
            // of 40 points makes a box 80 points wide.
            case EnemySprite::Stamp:
                // Twice the sprite's size each way.
                ObstacleBody::addBox(body, box.width / physics::kPointsPerMetre, box.height / physics::kPointsPerMetre);
                break;
            default: {
                // Shapes are looked up by name in the shape cache. Type 2 asks for "main_enemy_2",
                // while the bound type has a name of its own that does not follow the number.
                const std::string shape =
                    type == EnemySprite::Bound ? std::string("main_enemy_3_1") : "main_enemy_" + std::to_string(type);
                // The sprite's scale is passed along so that the cached outline shrinks or grows
                // with the picture.
                shapes->addFixturesToBody(body, shape, enemy->getScale());
                // The definition's own settings give way to the obstacle category.
                ObstacleBody::applyObstacleFilter(body, true);
                break;
            }
        }
    }

    // Gates, in the text order of their keys.
    for (const auto& [key, entry] : gates) {
        // The three at() calls cannot throw, since the checks before the build refused any gate
        // lacking one of these entries.
        const engine::ValueMap& base = entry.at("base").asValueMap();
        const float max = entry.at("max").asFloat();
        const float min = entry.at("min").asFloat();
        const float shrink = getObjectsFloatValue(base, "shrink_speed", 0.0f);
        const float grow = getObjectsFloatValue(base, "grow_speed", 0.0f);
        // Suffix 1 belongs to the long end of the stick and suffix 0 to the short end.
        const float stopMax = getObjectsFloatValue(base, "stop_1", 0.0f);
        const float stopMin = getObjectsFloatValue(base, "stop_0", 0.0f);
        const float rotation = getObjectsFloatValue(base, "rotation", 0.0f);
        const engine::Rect r = getRectFromProperty(base);

        GateSprite* gate = GateSprite::create();
        if (!gate) {
            ENGINE_LOG_ERROR("stage: gate %s could not be made", key.c_str());
            continue;
        }
        b2Body* body = ObstacleBody::createStatic(physicsWorld, centreOf(r), gate);
        gate->setB2Body(body);
        const float halfWidth = r.size.width * 0.5f / physics::kPointsPerMetre;
        const float halfHeight = r.size.height * 0.5f / physics::kPointsPerMetre;
        ObstacleBody::addBox(body, halfWidth, halfHeight);
        // Stands in for the stick until the gate's first growing step replaces it.
        gate->setB2FixtureStick(ObstacleBody::addBox(body, halfWidth, halfHeight));

        // The stick limits below are divided by this scale because the gate's own scale multiplies
        // them again when drawn: with a scale of 0.5, a max of 120 is stored as 240 and still
        // spans 120 points. The refused zero-size base keeps the divisor above zero.
        const float scale = fitScale(r.size, gate->getContentSize());
        const engine::Vec2 c = getRotatedCentreOfRect(r, rotation);
        // The limits in the gate's own units, so that the drawn stick spans max and min points.
        gate->setMaxStickHeight(max / scale);
        gate->setMinStickHeight(min / scale);
        gate->setShrinkSpeed(shrink);
        gate->setGrowSpeed(grow);
        gate->setStopIntervalAtMin(stopMin);
        gate->setStopIntervalAtMax(stopMax);
        gate->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        gate->setRotation(rotation);
        gate->setPosition(c);
        gate->setScale(scale);
        world_->addChild(gate, kTagGate, kTagGate);
        world_->getGates().push_back(gate);
    }

    // Stamps, in the text order of their keys.
    for (const auto& [key, entry] : stamps) {
        const engine::ValueMap& base = entry.at("base").asValueMap();
        const float pressSpeed = getObjectsFloatValue(base, "stamp_speed", 0.0f);
        const float releaseSpeed = getObjectsFloatValue(base, "release_speed", 0.0f);
        const float stopOpen = getObjectsFloatValue(base, "stop_0", 0.0f);
        const float stopClosed = getObjectsFloatValue(base, "stop_1", 0.0f);
        const float rotation = getObjectsFloatValue(base, "rotation", 0.0f);
        const engine::Rect r = getRectFromProperty(base);
        // The lookup and the first two points are guaranteed by the earlier check. Points (0, 0)
        // and (0, 80) give a distance of 40; further points of the path have no effect.
        const std::vector<engine::Vec2>& path = paths.at(getObjectStringValue(base, "move", ""));
        // Half the first segment: how far each half stands from the centre when open.
        const float distance = (path[0] - path[1]).length() * 0.5f;

        StampSprite* stamp = StampSprite::create();
        if (!stamp) {
            ENGINE_LOG_ERROR("stage: stamp %s could not be made", key.c_str());
            continue;
        }
        // The base rectangle only places the stamp. Unlike enemies and gates, no scale is fitted
        // to its size.
        stamp->setB2Body(ObstacleBody::createStatic(physicsWorld, centreOf(r), stamp));
        stamp->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        stamp->setRotation(rotation);
        stamp->setPosition(getRotatedCentreOfRect(r, rotation));
        world_->addChild(stamp, kTagStamp, kTagStamp);
        world_->getStamps().push_back(stamp);
        stamp->setStopIntervalA(stopOpen);
        stamp->setStopIntervalB(stopClosed);
        stamp->setStampSpeed(pressSpeed);
        stamp->setReleaseSpeed(releaseSpeed);
        stamp->setMoveDistance(distance);
        // Comes last, when the stamp already has its position, its place in the world and all its
        // timing and distance settings.
        stamp->setupBody(world_);
    }
}

// Builds one spin pad fitted into the object's rectangle. No physics body is made here; the pad is
// given a plain box instead. If the sprite cannot be created, the stage goes on without it.
void WorldConstructor::constructGimmick(const engine::ValueMap& object) {
    const engine::Rect r = getRectFromProperty(object);
    GimmickSprite* pad = GimmickSprite::create();
    if (!pad) {
        ENGINE_LOG_ERROR("stage: spin pad could not be made");
        return;
    }
    world_->addChild(pad, kTagGimmick, kTagGimmick);
    pad->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    pad->setPosition(centreOf(r));
    pad->setScale(fitScale(r.size, pad->getContentSize()));
    world_->getGimmicks().push_back(pad);
    // The bounding box depends on anchor, position and scale, so it must be taken after all three
    // are set; a later move would leave the stored box behind.
    pad->setBox(pad->getBoundingBox());
}

}  // namespace pelmora
