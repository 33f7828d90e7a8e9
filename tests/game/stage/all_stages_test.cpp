// The fifty stage maps of the game's content: each builds without a refusal, and the stick at its
// start touches nothing, neither as placed nor at any angle of its spin.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/stage/stage_map_error.h"
#include "tests/game/stage/stage_test_support.h"

namespace pelmora {
namespace {

using testing::StageTest;

constexpr int kStageCount = 50;

class AllStagesTest : public StageTest, public ::testing::WithParamInterface<int> {};

std::string stagePath(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
    return std::string(PELMORA_RESOURCE_DIR) + "/data/" + name;
}

// Fixtures of the stick's own body that the course can hit: the stick, its hub and its centre.
bool isStickHitFixture(const b2Fixture* fixture) {
    const uint16_t category = fixture->GetFilterData().categoryBits;
    return category == physics::kCategoryStick || category == physics::kCategoryStickCentre;
}

// Box2D's own rule for whether two fixtures meet (group 0 everywhere).
bool meet(const b2Filter& a, const b2Filter& b) {
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

// The first course fixture (border or obstacle) that one of the stick's hit fixtures overlaps as
// the stick now stands, or nullptr.
const b2Fixture* firstOverlap(GameWorld* world) {
    b2Body* stick = world->getPlayer()->getB2Body();
    for (b2Fixture* mine = stick->GetFixtureList(); mine; mine = mine->GetNext()) {
        if (!isStickHitFixture(mine)) continue;
        for (b2Body* body = world->getB2World()->GetBodyList(); body; body = body->GetNext()) {
            if (body == stick) continue;
            for (b2Fixture* other = body->GetFixtureList(); other; other = other->GetNext()) {
                if (!meet(mine->GetFilterData(), other->GetFilterData())) continue;
                if (b2TestOverlap(mine->GetShape(), 0, other->GetShape(), 0, stick->GetTransform(), body->GetTransform())) {
                    return other;
                }
            }
        }
    }
    return nullptr;
}

std::string describe(const b2Fixture* fixture) {
    if (!fixture) return "nothing";
    const uint16_t category = fixture->GetFilterData().categoryBits;
    if (category == physics::kCategoryBorder) return "a border";
    engine::Node* node = physics::getBodyNode(const_cast<b2Body*>(fixture->GetBody()));
    if (!node) return "an obstacle";
    return "an obstacle (tag " + std::to_string(node->getTag()) + ") at (" + std::to_string(node->getPositionX()) + ", " +
           std::to_string(node->getPositionY()) + ")";
}

class StartCheckTest : public StageTest {};

TEST_F(StartCheckTest, TheOverlapCheckSeesAStickLaidOnABorder) {
    build(testing::fixtureMap("minimal.tmx"));
    // The middle of the 256-point square course is clear of everything.
    world->getPlayer()->setPosition(engine::Vec2(160, 160));
    EXPECT_EQ(firstOverlap(world.get()), nullptr);
    world->getPlayer()->setPosition(world->getVertex().front());
    const b2Fixture* hit = firstOverlap(world.get());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetFilterData().categoryBits, physics::kCategoryBorder);
}

TEST(AllStages, TheContentHoldsFiftyMaps) {
    for (int stage = 1; stage <= kStageCount; ++stage) {
        EXPECT_TRUE(std::filesystem::is_regular_file(stagePath(stage))) << stagePath(stage);
    }
}

TEST_P(AllStagesTest, BuildsAndTheStickStartsClear) {
    const int stage = GetParam();
    try {
        build(stagePath(stage), stage);
    } catch (const StageMapError& error) {
        FAIL() << error.what();
    }
    ASSERT_NE(world.get(), nullptr);
    EXPECT_NE(world->getGoal(), nullptr);
    EXPECT_GE(world->getCheckPoint().size(), 2u);
    EXPECT_FALSE(world->getBorderArray().empty());

    // As placed, after one physics step: no contact of the stick is touching.
    world->getB2World()->Step(physics::kFixedStep, 1, 1);
    b2Body* stick = world->getPlayer()->getB2Body();
    for (b2ContactEdge* edge = stick->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        const b2Fixture* mine = contact->GetFixtureA()->GetBody() == stick ? contact->GetFixtureA() : contact->GetFixtureB();
        const b2Fixture* other = mine == contact->GetFixtureA() ? contact->GetFixtureB() : contact->GetFixtureA();
        EXPECT_FALSE(contact->IsTouching() && isStickHitFixture(mine))
            << "stage " << stage << ": the stick starts on " << describe(other);
    }

    // A whole turn on the spot, against the course as built.
    PlayerSprite* player = world->getPlayer();
    for (int degrees = 0; degrees < 360; degrees += 5) {
        player->setRotation(static_cast<float>(degrees));
        const b2Fixture* hit = firstOverlap(world.get());
        EXPECT_EQ(hit, nullptr) << "stage " << stage << ": at " << degrees << " degrees the stick touches " << describe(hit);
        if (hit) break;
    }
    player->setRotation(0.0f);

    // Started and left alone, the first frame of play hurts nothing; a second of play runs
    // everything the builder placed (paths, gates, stamps, generators) through its step.
    world->start();
    world->update(physics::kFixedStep);
    EXPECT_EQ(world->getStatus(), WorldStatus::Playing) << "stage " << stage;
    EXPECT_EQ(player->getStatus(), PlayerSprite::Status::Active) << "stage " << stage;
    for (int frame = 0; frame < 60; ++frame) world->update(physics::kFixedStep);
}

INSTANTIATE_TEST_SUITE_P(Content, AllStagesTest, ::testing::Range(1, kStageCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "stage_%02d", info.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace pelmora
