// The stage builder's course outline: the textured floor inside it and the borders along it, one
// sensor box and three stretched stripes per edge.
#include <cmath>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/ext/textured_polygon.h"
#include "engine/nodes/scale9_sprite.h"
#include "game/play/game_world.h"
#include "game/play/physics_conventions.h"
#include "game/stage/world_constructor.h"

namespace pelmora {

namespace {

// Turns the course outline into its physical and visible parts. The closed outline yields a static
// body with one sensor box per edge and, along the same edges, three layers of stretched stripes
// whose list is handed to the world; the open outline yields the textured floor. Box2D gets metres
// and the sprites get points, so only the body's corners are divided by kPointsPerMetre.
constexpr float kRadiansToDegrees = 57.29578f;
// The stripe is 18 points high; it starts a quarter of that before the edge and ends as far after.
constexpr float kStripeHeight = 18.0f;
constexpr float kStripeOverhang = 4.5f;
// Left cap 5, stretching middle 8, full height.
const engine::Rect kStripeInsets(5.0f, 0.0f, 8.0f, 18.0f);
// The sensor box reaches 2 points past each end and 4 points to each side.
constexpr float kBoxReach = 2.0f;
constexpr float kBoxHalfThickness = 4.0f;

}  // namespace

// Stages outside the listed ranges stay blue, such as 1 to 5, 16 to 20 and 26 to 35. The ranges do
// not overlap, so the order of the tests has no effect.
std::vector<std::string> WorldConstructor::borderFrameNames(int stage) {
    const char* colour = "blue";
    if ((stage >= 11 && stage <= 15) || (stage >= 21 && stage <= 25) || (stage >= 41 && stage <= 45)) {
        colour = "pink";
    } else if ((stage >= 6 && stage <= 10) || (stage >= 36 && stage <= 40) || (stage >= 46 && stage <= 50)) {
        colour = "yellow";
    }
    std::vector<std::string> names;
    for (int layer = 1; layer <= 3; ++layer) {
        names.push_back(std::string("line_texture_") + colour + "_" + std::to_string(layer) + ".png");
    }
    return names;
}

b2Body* WorldConstructor::createBorderBody(b2World* world, const std::vector<engine::Vec2>& points) {
    b2BodyDef def;
    def.type = b2_staticBody;
    // With the body unturned at the origin, its fixtures' coordinates are world coordinates.
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.enabled = true;
    b2Body* body = world->CreateBody(&def);

    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. N points give
    // N - 1 boxes, so the closing edge exists only if the first point is repeated last.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec2 p = points[i];
        const engine::Vec2 d = points[i + 1] - p;
        const float a = std::atan2(d.y, d.x);
        const float length = d.length();
        // The box is laid along the x axis, then turned by the edge's angle and moved to its
        // start. An edge of 100 gives a box from -2 to 102; the reach makes neighbouring boxes
        // overlap at the corners and keeps even an edge of length 0 a real polygon.
        const engine::Vec2 corners[4] = {{-kBoxReach, kBoxHalfThickness},
                                         {-kBoxReach, -kBoxHalfThickness},
                                         {length + kBoxReach, -kBoxHalfThickness},
                                         {length + kBoxReach, kBoxHalfThickness}};
        b2Vec2 vertices[4];
        for (int k = 0; k < 4; ++k) {
            const engine::Vec2 q = corners[k].rotateByAngle(a) + p;
            vertices[k].Set(q.x / physics::kPointsPerMetre, q.y / physics::kPointsPerMetre);
        }
        b2PolygonShape shape;
        shape.Set(vertices, 4);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        // A sensor reports overlaps but pushes nothing back.
        fixture.isSensor = true;
        fixture.filter.categoryBits = physics::kCategoryBorder;
        fixture.filter.maskBits = physics::kMaskBorder;
        fixture.filter.groupIndex = 0;
        // Box2D copies the shape and the definition, so both may be locals of this loop.
        body->CreateFixture(&fixture);
    }
    return body;
}

void WorldConstructor::constructBorderWithPointList(const std::vector<engine::Vec2>& points) {
    // The physics world owns the body, so the returned pointer can be dropped.
    createBorderBody(world_->getB2World(), points);

    const size_t edges = points.size() > 1 ? points.size() - 1 : 0;
    const std::vector<std::string> frames = borderFrameNames(stage_);
    std::vector<engine::Scale9Sprite*> borders;
    borders.reserve(edges * 3);
    for (size_t i = 0; i < edges; ++i) {
        const engine::Vec2 p = points[i];
        const engine::Vec2 d = points[i + 1] - p;
        const float a = std::atan2(d.y, d.x);
        const float length = d.length();
        const engine::Vec2 unit = d.getNormalized();
        for (int layer = 1; layer <= 3; ++layer) {
            engine::Scale9Sprite* stripe =
                engine::Scale9Sprite::createWithSpriteFrameName(frames[static_cast<size_t>(layer - 1)], kStripeInsets);
            if (!stripe) {
                ENGINE_LOG_ERROR("stage: border frame %s is not loaded", frames[static_cast<size_t>(layer - 1)].c_str());
                // Only this layer of this edge is left out, so the list may hold fewer than three
                // stripes per edge and an index does not reliably give the edge.
                continue;
            }
            // Layers 1 to 3 land on 5 to 7, matching kTagBorderLayer1 and the two values after it.
            world_->addChild(stripe, 4 + layer, 4 + layer);
            // The overhang counts at both ends: an edge of 100 gets a stripe of 109.
            stripe->setContentSize(
                engine::Size(static_cast<float>(static_cast<double>(length) + 2.0 * kStripeOverhang), kStripeHeight));
            // Anchored at the middle of its left end, the stripe turns about the point it starts
            // from and stays centred on the edge.
            stripe->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            stripe->setPosition(p - unit * kStripeOverhang);
            // Node rotation is clockwise in degrees and atan2 counter-clockwise in radians; an
            // edge pointing straight up gives -90.
            stripe->setRotation(-(a * kRadiansToDegrees));
            borders.push_back(stripe);
        }
    }
    world_->setBorderArray(borders);
}

void WorldConstructor::constructMoveRangeWithPointList(const std::vector<engine::Vec2>& points) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("background_texture_1.png");
    if (!texture) {
        ENGINE_LOG_ERROR("stage: floor image background_texture_1.png not loaded");
        return;
    }
    engine::TexturedPolygon* floor = engine::TexturedPolygon::create(texture, points, false);
    if (!floor) return;
    // A zero anchor and position leave the polygon's points at their world coordinates, in line
    // with the border.
    floor->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    floor->setPosition(engine::Vec2(0.0f, 0.0f));
    world_->addChild(floor, kTagFloor, kTagFloor);
}

}  // namespace pelmora
