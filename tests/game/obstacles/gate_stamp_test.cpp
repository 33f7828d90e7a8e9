// Gates and stamps through their whole cycles: the gate's bar growing, pausing and shrinking with
// its fixture rebuilt to match, and the stamp's halves pressing and opening with bodies that
// follow them and switch off off screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nodes/scale9_sprite.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/hp_component.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;
using testing::kFrame;

// Runs `step` up to `steps` times and lists (step, new phase) at every change of `phase()`.
template <typename Step, typename Phase>
std::vector<std::pair<int, int>> phaseChanges(int steps, Step step, Phase phase) {
    std::vector<std::pair<int, int>> changes;
    int current = phase();
    for (int i = 1; i <= steps; ++i) {
        step();
        if (phase() != current) {
            current = phase();
            changes.emplace_back(i, current);
        }
    }
    return changes;
}

class GateTest : public CourseTest {
protected:
    // A gate as the stage builder makes it: a base box and a first stick box on one body.
    GateSprite* placeGate(GameWorld* w, const Vec2& p) {
        GateSprite* gate = GateSprite::create();
        b2Body* body = ObstacleBody::createStatic(w->getB2World(), p, gate);
        gate->setB2Body(body);
        ObstacleBody::addBox(body, 10.0f / 32.0f, 10.0f / 32.0f);
        gate->setB2FixtureStick(ObstacleBody::addBox(body, 10.0f / 32.0f, 10.0f / 32.0f));
        gate->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        gate->setPosition(p);
        w->addChild(gate, 12, 12);
        return gate;
    }
    static int fixtureCount(b2Body* body) {
        int count = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
        return count;
    }
    static float stickHalfHeight(GateSprite* gate) {
        auto* box = static_cast<b2PolygonShape*>(gate->getB2FixtureStick()->GetShape());
        float top = 0.0f;
        for (int i = 0; i < box->m_count; ++i) top = std::max(top, box->m_vertices[i].y);
        return top * 32.0f;
    }
};

TEST_F(GateTest, StickSitsBehindTheBaseAtItsCentre) {
    GameWorld* w = makeWorld();
    GateSprite* gate = placeGate(w, Vec2{160, 240});
    EXPECT_EQ(gate->getType(), EnemySprite::Gate);
    EXPECT_TRUE(shows(gate, "main_enemy_4_1.png"));
    engine::Scale9Sprite* stick = gate->getStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(gate->getChildByTag(GateSprite::kTagStick), stick);
    EXPECT_EQ(stick->getLocalZOrder(), -1);
    EXPECT_EQ(stick->getPosition(), (Vec2{10, 10}));
    EXPECT_EQ(stick->getContentSize().height, testing::kGateStickFrameHeight);
    EXPECT_EQ(gate->getGateStatus(), GateSprite::StickGrowing);
}

TEST_F(GateTest, GrowsPausesShrinksAndPausesWithOneStickFixtureThroughout) {
    GameWorld* w = makeWorld();
    GateSprite* gate = placeGate(w, Vec2{160, 240});
    gate->setGrowSpeed(60);
    gate->setMaxStickHeight(100);
    gate->setStopIntervalAtMax(0.5f);
    gate->setShrinkSpeed(120);
    gate->setMinStickHeight(10);
    gate->setStopIntervalAtMin(1.0f);

    const auto changes = phaseChanges(
        260,
        [&] {
            gate->update(kFrame);
            ASSERT_EQ(fixtureCount(gate->getB2Body()), 2);
            EXPECT_NEAR(stickHalfHeight(gate), gate->getStick()->getContentSize().height * 0.5f, 1e-3f);
            EXPECT_EQ(gate->getStick()->getContentSize().width, testing::kGateStickWidth);
        },
        [&] { return gate->getGateStatus(); });

    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, GateSprite::StickWaitAtMax);
    EXPECT_NEAR(changes[0].first, 60, 1);  // 60 points at 60 a second: a little over one second
    EXPECT_EQ(changes[1].second, GateSprite::StickShrinking);
    EXPECT_NEAR(changes[1].first - changes[0].first, 31, 1);  // the first step past 0.5 s
    EXPECT_EQ(changes[2].second, GateSprite::StickWaitAtMin);
    EXPECT_NEAR(changes[2].first - changes[1].first, 45, 1);  // 90 points at 120 a second
    EXPECT_EQ(changes[3].second, GateSprite::StickGrowing);
    EXPECT_NEAR(changes[3].first - changes[2].first, 61, 1);
}

TEST_F(GateTest, LimitsClampTheStickExactly) {
    GameWorld* w = makeWorld();
    GateSprite* gate = placeGate(w, Vec2{160, 240});
    gate->setGrowSpeed(600);
    gate->setMaxStickHeight(100);
    gate->setShrinkSpeed(600);
    gate->setMinStickHeight(15);
    // Six steps of 10 land exactly on 100, which is not past the limit; the seventh is clamped.
    for (int i = 0; i < 7; ++i) gate->update(kFrame);
    EXPECT_EQ(gate->getGateStatus(), GateSprite::StickWaitAtMax);
    EXPECT_EQ(gate->getStick()->getContentSize().height, 100.0f);
    EXPECT_FLOAT_EQ(stickHalfHeight(gate), 50.0f);
    gate->update(kFrame);  // pause of 0 ends at once
    for (int i = 0; i < 9; ++i) gate->update(kFrame);
    EXPECT_EQ(gate->getGateStatus(), GateSprite::StickWaitAtMin);
    EXPECT_EQ(gate->getStick()->getContentSize().height, 15.0f);
}

TEST_F(GateTest, EqualLimitsAlternateThePausesWithSingleClampedSteps) {
    GameWorld* w = makeWorld();
    GateSprite* gate = placeGate(w, Vec2{160, 240});
    gate->setGrowSpeed(120);
    gate->setShrinkSpeed(120);
    gate->setMaxStickHeight(60);
    gate->setMinStickHeight(60);
    gate->setStopIntervalAtMax(0.1f);
    gate->setStopIntervalAtMin(0.1f);
    const auto changes =
        phaseChanges(120, [&] { gate->update(kFrame); }, [&] { return gate->getGateStatus(); });
    ASSERT_GE(changes.size(), 6u);
    for (std::size_t i = 1; i + 1 < changes.size(); ++i) {
        const int phase = changes[i].second;
        if (phase == GateSprite::StickShrinking || phase == GateSprite::StickGrowing) {
            EXPECT_EQ(changes[i + 1].first - changes[i].first, 1) << "change " << i;
        }
    }
    EXPECT_EQ(gate->getStick()->getContentSize().height, 60.0f);
}

TEST_F(GateTest, ZeroSpeedsStayInTheCurrentPhase) {
    GameWorld* w = makeWorld();
    GateSprite* gate = placeGate(w, Vec2{160, 240});
    gate->setMaxStickHeight(100);
    gate->setMinStickHeight(10);
    for (int i = 0; i < 300; ++i) gate->update(kFrame);
    EXPECT_EQ(gate->getGateStatus(), GateSprite::StickGrowing);
    EXPECT_EQ(gate->getStick()->getContentSize().height, testing::kGateStickFrameHeight);
}

// A moving bar must hurt on the step it reaches the stick, not only once it pauses. The stick
// rests crosswise 40 points from the gate's centre, so its hub (4.8 points) meets the bar once the
// bar's half-height passes 35.2; the bar changes by one point a frame and never pauses meanwhile.
TEST_F(GateTest, MovingBarHurtsARestingStickOnTheStepItReachesIt) {
    struct Case {
        const char* name;
        int stepsBeforePlay;  // gate steps run before the play starts
        int movingStatus;     // the phase the bar is in when it meets the stick
        int firstFrame, lastFrame;
    };
    const Case cases[] = {
        // Grows from 40: 71 points after 31 frames, met on the next step.
        {"growing", 0, GateSprite::StickGrowing, 31, 33},
        // Jumps to 120 and turns to shrinking before the play: it overlaps from the first frame
        // and shrinks clear of the stick after about 50.
        {"shrinking", 2, GateSprite::StickShrinking, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameWorld* w = makeWorld();
        const Vec2 gateAt{300, 400};
        GateSprite* gate = placeGate(w, gateAt);
        gate->setGrowSpeed(c.stepsBeforePlay > 0 ? 6000.0f : 60.0f);
        gate->setMaxStickHeight(120);
        gate->setStopIntervalAtMax(c.stepsBeforePlay > 0 ? 0.0f : 10.0f);
        gate->setShrinkSpeed(60);
        gate->setMinStickHeight(10);
        gate->setStopIntervalAtMin(10.0f);
        for (int i = 0; i < c.stepsBeforePlay; ++i) gate->update(kFrame);
        if (c.stepsBeforePlay > 0) gate->setGrowSpeed(60.0f);
        w->getGates().push_back(gate);

        placeStick(gateAt + Vec2{0, -40});
        w->getPlayer()->setRotateSpeed(0.0f);
        w->start();

        const int frame = framesUntil([&] { return w->getPlayer()->getHpComp()->getCurrentHP() <= 0; }, 120);
        EXPECT_GE(frame, c.firstFrame);
        EXPECT_LE(frame, c.lastFrame);
        EXPECT_EQ(gate->getGateStatus(), c.movingStatus);
    }
}

class StampTest : public CourseTest {
protected:
    StampSprite* placeStamp(GameWorld* w, const Vec2& p, float rotation = 0.0f, float moveDistance = 100.0f) {
        StampSprite* stamp = StampSprite::create();
        stamp->setB2Body(ObstacleBody::createStatic(w->getB2World(), p, stamp));
        stamp->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        stamp->setRotation(rotation);
        stamp->setPosition(p);
        w->addChild(stamp, 13, 13);
        w->getStamps().push_back(stamp);
        stamp->setStopIntervalA(1.0f);
        stamp->setStopIntervalB(0.5f);
        stamp->setStampSpeed(400);
        stamp->setReleaseSpeed(100);
        stamp->setMoveDistance(moveDistance);
        stamp->setupBody(w);
        return stamp;
    }
    // A world that is not scrolled, with the stick tucked away in its lower-left corner.
    GameWorld* stillWorld() {
        GameWorld* w = makeWorld();
        placeStick(Vec2{20, 20});
        w->getPlayer()->setRotateSpeed(0.0f);
        return w;
    }
    static Vec2 bodyPoints(b2Body* body) { return Vec2{body->GetPosition().x, body->GetPosition().y} * 32.0f; }
};

TEST_F(StampTest, StartsOpenWithAHalfEachSideAndABoxBodyEach) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240});
    EXPECT_EQ(stamp->getType(), EnemySprite::Stamp);
    EXPECT_EQ(stamp->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(stamp->getSpriteA()->getPosition(), (Vec2{0, 100}));
    EXPECT_EQ(stamp->getSpriteB()->getPosition(), (Vec2{0, -100}));
    EXPECT_EQ(stamp->getB2Body()->GetFixtureList(), nullptr);
    for (b2Body* body : {stamp->getB2BodyA(), stamp->getB2BodyB()}) {
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_EQ(fixture->GetFilterData().categoryBits, physics::kCategoryObstacle);
    }
    EXPECT_EQ(physics::getBodyNode(stamp->getB2BodyA()), stamp->getSpriteA());
}

TEST_F(StampTest, HalvesBodiesStartWhereTheHalvesAreOnTheCourse) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240}, 90.0f);
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyA()).fuzzyEquals(Vec2{260, 240}, 1e-3f));
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyB()).fuzzyEquals(Vec2{60, 240}, 1e-3f));
    EXPECT_NEAR(stamp->getB2BodyB()->GetAngle(), -1.5707963f, 1e-5f);
}

TEST_F(StampTest, PressesClosesAndOpensOnItsTimes) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240});
    w->start();
    const auto changes = phaseChanges(200, [&] { frames(1); }, [&] { return stamp->getStampStatus(); });
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, StampSprite::StampPressing);
    EXPECT_NEAR(changes[0].first, 60, 1);
    EXPECT_EQ(changes[1].second, StampSprite::StampClosed);
    EXPECT_NEAR(changes[1].first - changes[0].first, 11, 1);  // 68 points at 400 a second
    EXPECT_EQ(changes[2].second, StampSprite::StampReleasing);
    EXPECT_NEAR(changes[2].first - changes[1].first, 30, 1);
    EXPECT_EQ(changes[3].second, StampSprite::StampOpen);
    EXPECT_NEAR(changes[3].first - changes[2].first, 41, 1);  // 68 points at 100 a second
}

TEST_F(StampTest, ClosedHalvesTouchAtTheCentreAndTheirBodiesFollow) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240});
    w->start();
    ASSERT_GT(framesUntil([&] { return stamp->getStampStatus() == StampSprite::StampClosed; }), 0);
    EXPECT_EQ(stamp->getSpriteA()->getPosition(), (Vec2{0, 32}));
    EXPECT_EQ(stamp->getSpriteB()->getPosition(), (Vec2{0, -32}));
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyA()).fuzzyEquals(Vec2{160, 272}, 1e-3f));
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyB()).fuzzyEquals(Vec2{160, 208}, 1e-3f));
}

TEST_F(StampTest, TurnedStampPressesAlongItsTurnedAxis) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240}, 90.0f);
    w->start();
    frames(1);
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyA()).fuzzyEquals(Vec2{260, 240}, 1e-3f));
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyB()).fuzzyEquals(Vec2{60, 240}, 1e-3f));
    EXPECT_NEAR(stamp->getB2BodyA()->GetAngle(), -1.5707963f, 1e-5f);
}

TEST_F(StampTest, HalfOffScreenSwitchesOffAndComesBackWhereTheCycleTookIt) {
    GameWorld* w = stillWorld();
    // Half A opens to y 560, wholly above the 480-point window; B stays in view.
    StampSprite* stamp = placeStamp(w, Vec2{160, 460});
    w->start();
    frames(1);
    EXPECT_FALSE(stamp->getSpriteA()->isVisible());
    EXPECT_FALSE(stamp->getB2BodyA()->IsEnabled());
    EXPECT_TRUE(stamp->getSpriteB()->isVisible());
    EXPECT_TRUE(stamp->getB2BodyB()->IsEnabled());

    ASSERT_GT(framesUntil([&] { return stamp->getStampStatus() == StampSprite::StampClosed; }), 0);
    EXPECT_TRUE(stamp->getSpriteA()->isVisible());
    EXPECT_TRUE(stamp->getB2BodyA()->IsEnabled());
    EXPECT_TRUE(bodyPoints(stamp->getB2BodyA()).fuzzyEquals(Vec2{160, 492}, 1e-3f));
}

// Halves 40 points wide, both well inside the window's height: a half is on screen while either
// of its side edges lies within the window's width, edges included.
TEST_F(StampTest, HalfStaysOnWhileEitherSideEdgeIsWithinTheWindow) {
    struct Case {
        float x;
        bool onScreen;
    };
    const std::vector<Case> cases{{-20, true}, {-21, false}, {340, true}, {341, false}, {160, true}};
    GameWorld* w = stillWorld();
    std::vector<StampSprite*> stamps;
    for (const Case& c : cases) stamps.push_back(placeStamp(w, Vec2{c.x, 240}));
    w->start();
    frames(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        StampSprite* stamp = stamps[i];
        const bool on = cases[i].onScreen;
        EXPECT_EQ(stamp->getSpriteA()->isVisible(), on) << "stamp at x " << cases[i].x;
        EXPECT_EQ(stamp->getSpriteB()->isVisible(), on) << "stamp at x " << cases[i].x;
        EXPECT_EQ(stamp->getB2BodyA()->IsEnabled(), on) << "stamp at x " << cases[i].x;
        EXPECT_EQ(stamp->getB2BodyB()->IsEnabled(), on) << "stamp at x " << cases[i].x;
    }
}

TEST_F(StampTest, OpenDistanceInsideAHalfSnapsToTheTouchingPositionAtOnce) {
    GameWorld* w = stillWorld();
    StampSprite* stamp = placeStamp(w, Vec2{160, 240}, 0.0f, 10.0f);
    w->start();
    ASSERT_GT(framesUntil([&] { return stamp->getStampStatus() != StampSprite::StampOpen; }), 0);
    frames(1);
    EXPECT_EQ(stamp->getStampStatus(), StampSprite::StampClosed);
    EXPECT_EQ(stamp->getSpriteA()->getPosition(), (Vec2{0, 32}));
}

TEST_F(StampTest, ClosingHalvesHitTheStickBetweenThemAndTheStampGoesOn) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{160, 240});
    w->getPlayer()->setRotateSpeed(0.0f);
    StampSprite* stamp = placeStamp(w, Vec2{160, 240});
    w->start();
    frames(55);
    EXPECT_EQ(w->getPlayer()->getHpComp()->getCurrentHP(), 100) << "open, the halves are clear of the stick";
    const int hitAfter = framesUntil([&] { return w->getPlayer()->getHpComp()->getCurrentHP() <= 0; }, 30);
    ASSERT_GT(hitAfter, 0);
    EXPECT_TRUE(stamp->getStampStatus() == StampSprite::StampPressing ||
                stamp->getStampStatus() == StampSprite::StampClosed);
    // The halves are plain sprites, so nothing tells the stamp to stop.
    EXPECT_EQ(stamp->getStatus(), EnemySprite::Alive);
}

TEST_F(StampTest, GateAndStampOutlivingTheirCourseNoLongerReachForItsPhysics) {
    GameWorld* w = stillWorld();
    engine::RefPtr<StampSprite> stamp = placeStamp(w, Vec2{160, 240});
    engine::RefPtr<GateSprite> gate = GateSprite::create();
    b2Body* body = ObstacleBody::createStatic(w->getB2World(), Vec2{100, 100}, gate);
    gate->setB2Body(body);
    gate->setB2FixtureStick(ObstacleBody::addBox(body, 0.3f, 0.3f));
    w->addChild(gate, 12, 12);
    gate->setGrowSpeed(60);
    gate->setMaxStickHeight(100);

    world->removeFromParent();
    world = nullptr;
    frames(1);  // the frame's pool lets go as well: the course goes, with its physics
    EXPECT_EQ(stamp->getB2Body(), nullptr);
    EXPECT_EQ(stamp->getB2BodyA(), nullptr);
    EXPECT_EQ(gate->getB2FixtureStick(), nullptr);
    stamp->update(kFrame);
    gate->update(kFrame);
    EXPECT_EQ(gate->getB2FixtureStick(), nullptr);
}

}  // namespace
}  // namespace pelmora
