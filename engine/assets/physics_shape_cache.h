// Physics shape cache: named body definitions read from a property list, added to Box2D bodies as
// fixtures on demand, scaled to the sprite that owns the body.
//
// The body-definition plist, as read here:
//   metadata   dict: "format" integer (1), "ptm_ratio" real (pixels per metre, > 0)
//   bodies     dict: body name -> dict
//     "anchorpoint"  string "{x,y}" (relative anchor of the art, kept for callers)
//     "fixtures"     array of dicts, each:
//        "filter_categoryBits", "filter_maskBits", "filter_groupIndex"  integer
//        "friction", "density", "restitution"                           real
//        "isSensor"                                                     true/false
//        "userdataCbValue"                                              integer, optional
//        "fixture_type"  "POLYGON": "polygons" = array of convex polygons, each an array of 3 to 8
//                                    vertex strings "{x,y}" (one fixture per polygon)
//                        "CIRCLE":  "circle" = dict {"radius" real, "position" "{x,y}"}
// Coordinates are pixels relative to the body's origin; metres = pixels / ptm_ratio / content scale.
// Missing fixture settings take Box2D's defaults; anything of the wrong kind refuses the whole file.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/assets/read_result.h"
#include "engine/base/value.h"
#include "engine/math/vec2.h"

namespace engine {

struct PhysicsFixtureDefinition {
    enum class Type { Polygon, Circle };
    Type type = Type::Polygon;
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
    float friction = 0.2f;
    float density = 0.0f;
    float restitution = 0.0f;
    bool isSensor = false;
    std::optional<int> userdataCbValue;
    // In metres at scale 1.
    std::vector<std::vector<b2Vec2>> polygons;
    float radius = 0;
    b2Vec2 center{0, 0};
};

struct PhysicsBodyDefinition {
    Vec2 anchorPoint;
    std::vector<PhysicsFixtureDefinition> fixtures;
};

using PhysicsBodyDefinitions = std::unordered_map<std::string, PhysicsBodyDefinition>;

class PhysicsShapeCache {
public:
    static PhysicsShapeCache* getInstance();
    static void destroyInstance();

    // Reads body definitions from the file at `path` (a real path) and adds them to the cache;
    // `contentScaleFactor` is texture pixels per point. A file already loaded is not read again; a
    // body name already cached keeps its first definition. On a malformed file nothing is added,
    // one error line naming the file and the fault is logged, and false is returned.
    bool addShapesWithFile(const std::string& path, float contentScaleFactor);
    // The same for a content file name ("enemy.plist"), looked up through the search paths, at the
    // engine's content scale factor.
    bool addShapesWithFile(const std::string& file);

    // Adds the named body's fixtures to `body`, polygon vertices and circles multiplied by `scale`.
    // False (and a logged error) when the name is unknown, the body is null, or a polygon becomes
    // too small for Box2D at this scale (that polygon is skipped, the others are added).
    bool addFixturesToBody(b2Body* body, const std::string& shapeName, float scale = 1.0f) const;

    bool hasShape(const std::string& shapeName) const { return bodies_.count(shapeName) != 0; }
    const PhysicsBodyDefinition* getShape(const std::string& shapeName) const;
    // The art's relative anchor of a body; (0, 0) for an unknown name.
    Vec2 anchorPointForShape(const std::string& shapeName) const;
    void removeAllShapes();

    // The parser behind addShapesWithFile, for tools and tests.
    static ReadResult<PhysicsBodyDefinitions> readBodyDefinitions(const std::string& path, float contentScaleFactor);
    static ReadResult<PhysicsBodyDefinitions> parseBodyDefinitions(const ValueMap& plist, const std::string& nameForErrors,
                                                                   float contentScaleFactor);

private:
    PhysicsBodyDefinitions bodies_;
    std::set<std::string> loadedFiles_;
};

}  // namespace engine
