// Builds the sensor bodies that obstacles stand on.
#include "game/obstacles/obstacle_body.h"

#include "game/play/physics_conventions.h"

namespace pelmora {

// Makes a body first and its fixtures second: createStatic converts points to metres, while
// addCircle and addBox expect metres already. A null world or body yields null, which the add
// methods accept in turn. Box2D creates nothing while its world is locked, so these calls belong
// outside a physics step.
b2Body* ObstacleBody::createStatic(b2World* world, const engine::Vec2& position, engine::Node* node) {
    if (!world) return nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x / physics::kPointsPerMetre, position.y / physics::kPointsPerMetre);
    def.angle = 0.0f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = true;
    def.bullet = false;
    def.enabled = true;
    def.angularDamping = 0.5f;
    def.gravityScale = 0.0f;
    b2Body* body = world->CreateBody(&def);
    physics::setBodyNode(body, node);
    return body;
}

b2Fixture* ObstacleBody::addCircle(b2Body* body, float radius) {
    if (!body) return nullptr;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef def;
    def.shape = &circle;
    def.friction = 0.2f;
    def.isSensor = true;
    def.filter = physics::obstacleFilter();
    // CreateFixture clones the shape, so the local circle may go out of scope here.
    return body->CreateFixture(&def);
}

b2Fixture* ObstacleBody::addBox(b2Body* body, float halfWidth, float halfHeight) {
    if (!body) return nullptr;
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = 0.2f;
    def.isSensor = true;
    def.filter = physics::obstacleFilter();
    return body->CreateFixture(&def);
}

void ObstacleBody::applyObstacleFilter(b2Body* body, bool makeSensors) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // With makeSensors false, the fixtures keep whatever sensor flag they had; it is not
        // cleared.
        if (makeSensors) fixture->SetSensor(true);
        fixture->SetFilterData(physics::obstacleFilter());
    }
}

}  // namespace pelmora
