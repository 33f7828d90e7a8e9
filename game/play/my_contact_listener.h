// Records which fixture pairs overlap right now; the world resolves the list once per frame.
// Every fixture is a sensor, so Box2D only reports overlaps and this listener only writes them down.
#pragma once

#include <box2d/box2d.h>

#include <vector>

namespace pelmora {

class GameWorld;

class MyContactListener : public b2ContactListener {
public:
    // One overlapping pair, fixtures in the order Box2D gave them; the point is in metres and is
    // (0, 0) unless one of the fixtures is the stick's contact box.
    struct ContactRecord {
        b2Fixture* fixtureA = nullptr;
        b2Fixture* fixtureB = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    explicit MyContactListener(GameWorld* world);
    ~MyContactListener() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    GameWorld* getWorld() const { return world_; }
    // The overlaps that have begun and not yet ended, in the order in which they began.
    const std::vector<ContactRecord>& getContacts() const { return contacts_; }

private:
    GameWorld* world_;
    std::vector<ContactRecord> contacts_;
};

}  // namespace pelmora
