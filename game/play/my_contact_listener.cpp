// Records which fixture pairs overlap right now; the world resolves the list once per frame.
#include "game/play/my_contact_listener.h"

#include "game/play/physics_conventions.h"

namespace pelmora {

MyContactListener::MyContactListener(GameWorld* world) : world_(world) {}

MyContactListener::~MyContactListener() = default;

void MyContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    ContactRecord record{a, b, 0.0f, 0.0f};

    // Sensors carry no manifold of their own; only the stick's contact box needs a place for the
    // spark, so only then is the manifold worked out from the bodies as they stand.
    if (a->GetFilterData().categoryBits == physics::kCategoryStickContact ||
        b->GetFilterData().categoryBits == physics::kCategoryStickContact) {
        const b2Transform& xfA = a->GetBody()->GetTransform();
        const b2Transform& xfB = b->GetBody()->GetTransform();
        b2Manifold manifold;
        contact->Evaluate(&manifold, xfA, xfB);
        if (manifold.pointCount > 0) {
            b2WorldManifold worldManifold;
            worldManifold.Initialize(&manifold, xfA, a->GetShape()->m_radius, xfB, b->GetShape()->m_radius);
            record.x = worldManifold.points[0].x;
            record.y = worldManifold.points[0].y;
        }
    }
    contacts_.push_back(record);
}

void MyContactListener::EndContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    for (auto it = contacts_.begin(); it != contacts_.end(); ++it) {
        if (it->fixtureA == a && it->fixtureB == b) {
            contacts_.erase(it);
            return;
        }
    }
}

void MyContactListener::PreSolve(b2Contact*, const b2Manifold*) {}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}

}  // namespace pelmora
