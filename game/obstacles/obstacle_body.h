// Builds the sensor bodies obstacles stand on (a static body pointing back at its node) and their
// circle and box fixtures of the obstacle category. The stage builder, the generators and the
// stamps all go through here, so every obstacle meets the same categories.
#pragma once

#include <box2d/box2d.h>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace pelmora {

class ObstacleBody {
public:
    // A static body at `position` (world points) with angle 0: allowed to sleep, awake, fixed
    // rotation, enabled, angular damping 0.5, gravity scale 0; its user data is `node`.
    static b2Body* createStatic(b2World* world, const engine::Vec2& position, engine::Node* node);
    // A sensor circle of `radius` metres centred on the body (friction 0.2, obstacle filter).
    static b2Fixture* addCircle(b2Body* body, float radius);
    // A sensor box of the given half-extents in metres centred on the body (friction 0.2, obstacle filter).
    static b2Fixture* addBox(b2Body* body, float halfWidth, float halfHeight);
    // Gives every fixture of the body the obstacle filter; also makes them sensors when asked.
    static void applyObstacleFilter(b2Body* body, bool makeSensors);
};

}  // namespace pelmora
