// Actions driven frame by frame through the Director: exact end states, sequences, repeats,
// eases, speed, tags and the rotate-by skew order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "tests/support/running_scene.h"

namespace {

using namespace engine;

// Checks the action system by running actions on nodes of a live scene, stepping a known number of
// frames and comparing the node's state with values worked out by hand. One frame is a sixtieth of
// a second, so durations convert directly to frame counts: 0.5 s is 30 frames. Exact comparisons
// are used where an action must land on its target, and tolerances where steps add up. The ease
// curves are the exception, being evaluated directly from a table without a scene.
class ActionsTest : public test_support::RunningSceneTest {
protected:
    // The node joins the running scene at once, since actions on a node outside it do not advance.
    Node* addNode() {
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }
};

TEST_F(ActionsTest, DelayCallAndRepeatReachExactStatesOnExactFrames) {
    Node* node = addNode();
    std::vector<std::string> log;
    // The callbacks capture this by reference and log its value at the moment they fire, so the
    // loops below use it as their counter.
    int frame = 0;
    // Wait 0.5 s, note, then move by 10 three times at 0.25 s each, then note again.
    node->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { log.push_back("start@" + std::to_string(frame)); }),
        Repeat::create(MoveBy::create(0.25f, {10, 0}), 3),
        CallFunc::create([&] { log.push_back("end@" + std::to_string(frame)); })));
    // The loop ends with frame at 30, so the single step after it is logged as "start@30" without
    // another assignment.
    for (frame = 1; frame <= 29; ++frame) frames(1);
    EXPECT_TRUE(log.empty());
    frames(1);  // frame 30: the delay is over
    EXPECT_EQ(log, std::vector<std::string>{"start@30"});
    // Fifteen frames are one 0.25 s move, hence 10 points. The counter leaves at 46, and the next
    // loop carries on from there up to 74.
    for (frame = 31; frame <= 45; ++frame) frames(1);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    for (; frame <= 74; ++frame) frames(1);
    EXPECT_EQ(log.size(), 1u);
    frames(1);  // frame 75 ends the third move and the sequence
    EXPECT_EQ(log, (std::vector<std::string>{"start@30", "end@75"}));
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    // A finished sequence must be taken off the node, not merely stand idle.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, IntervalActionsLandExactlyOnTheirTargets) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(Spawn::create({MoveTo::create(0.3f, {12.3f, -4.5f}), ScaleTo::create(0.2f, 1.5f, 0.25f),
                                   FadeIn::create(0.1f), TintTo::create(0.4f, 10, 20, 30)}));
    // The tint is the longest part at 0.4 s, or 24 frames. After 23 the shorter parts are over,
    // yet the spawn still counts as one running action.
    frames(23);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(12.3f, -4.5f));
    EXPECT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getScaleY(), 0.25f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));

    // The second fade starts where the first one ended, so the check at 30 frames catches the
    // handover at 100.
    node->runAction(Sequence::create(FadeTo::create(0.5f, 100), FadeOut::create(0.5f)));
    frames(30);
    EXPECT_EQ(node->getOpacity(), 100);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, MidwayStatesInterpolateLinearly) {
    Node* node = addNode();
    node->setPosition(100, 100);
    node->runAction(MoveTo::create(1.0f, {160, 40}));
    frames(15);
    // A quarter of the way along: 100 + 60 * 0.25 = 115 and 100 - 60 * 0.25 = 85.
    EXPECT_TRUE(node->getPosition().fuzzyEquals({115, 85}, 1e-3f));
}

// Records the order in which an action calls the rotation setters.
class SkewRecorder : public Node {
public:
    // The new node belongs to the autorelease pool, so a test has to add it to the scene to keep
    // it.
    static SkewRecorder* create() {
        auto* node = new SkewRecorder();
        node->init();
        node->autorelease();
        return node;
    }
    void setRotationSkewX(float degrees) override {
        // Rounding to whole degrees keeps the log stable when a step arrives as 49.9999 instead of
        // 50.
        calls.push_back("x" + std::to_string(static_cast<int>(std::lround(degrees))));
        Node::setRotationSkewX(degrees);
    }
    void setRotationSkewY(float degrees) override {
        calls.push_back("y" + std::to_string(static_cast<int>(std::lround(degrees))));
        Node::setRotationSkewY(degrees);
    }
    std::vector<std::string> calls;
};

TEST_F(ActionsTest, RotateBySetsSkewXThenSkewYOnEveryStep) {
    auto* node = SkewRecorder::create();
    scene_->addChild(node);
    node->setRotation(30);  // Node::setRotation does not go through the skew setters
    // Sixty degrees over three frames is 20 a frame, which from 30 gives 50, 70 and 90.
    node->runAction(RotateBy::create(3.0f / 60.0f, 60));
    frames(3);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"x50", "y50", "x70", "y70", "x90", "y90"}));
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
}

TEST_F(ActionsTest, RepeatForeverCarriesOvershootIntoTheNextRound) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    // Frames of 0.7 s: 0.7, 1.4, 2.1 s -> 252, 504, 756 degrees.
    for (float expected : {252.0f, 504.0f, 756.0f}) {
        // The loop is driven directly because these steps must be longer than a normal frame. At
        // 1.4 s the first round has ended 0.4 s ago; dropping that rest would leave the node at
        // 360 instead of 504.
        Director::getInstance()->mainLoop(0.7f);
        EXPECT_NEAR(node->getRotation(), expected, 1e-2f);
    }
}

TEST_F(ActionsTest, SpeedRateCanChangeWhileRunning) {
    Node* node = addNode();
    auto* speed = Speed::create(RepeatForever::create(RotateBy::create(1.0f, 30)), 1.0f);
    speed->setTag(104);
    node->runAction(speed);
    frames(60);
    EXPECT_NEAR(node->getRotation(), 30.0f, 1e-3f);
    // The cast holds because tag 104 was set on the Speed wrapper itself, not on the action inside
    // it. The second second then adds 3 * 30 degrees to the first 30.
    static_cast<Speed*>(node->getActionByTag(104))->setSpeed(3.0f);
    frames(60);
    EXPECT_NEAR(node->getRotation(), 120.0f, 1e-2f);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Node* node = addNode();
    for (int tag : {7, 8, 7}) {
        Action* a = node->runAction(MoveBy::create(1.0f, {1, 0}));
        a->setTag(tag);
    }
    EXPECT_NE(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Two actions carry tag 7, and this call removes just one of them; the call for all of that
    // tag takes the other.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionByTag(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingFromInsideACallIsSafe) {
    Node* node = addNode();
    int later = 0;
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { ++later; })));
    // Twenty frames go well past the 0.1 s delay, so the second callback would have fired had the
    // sequence survived being stopped during its own step.
    frames(20);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    // No scene owns the node yet, so the RefPtr keeps it alive through the first frames.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(0.1f, {10, 0}));
    // Longer than the whole 0.1 s move, so time wrongly counted while waiting would show up as a
    // changed position.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene_->addChild(node);
    frames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionsTest, PausedNodeHoldsItsActions) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(10);
    node->pause();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resume();
    // The move covers one point a frame. Reaching 20 and not 30 shows that the paused frames are
    // not made up for.
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
}

// One row of expected curve values at time t; the name becomes the test's label.
struct EaseCase {
    const char* name;
    float t;
    float elastic;
    float exponential;
    float bounce;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// The end row needs exactly 1 from each curve, although the exponential formula gives 1 - 2^(-10),
// about 0.999, at t = 1. That misses the tolerance, so the end has to be handled apart from the
// formula.
TEST_P(EaseTable, CurvesHitKnownValues) {
    const EaseCase& c = GetParam();
    // There is no running scene here, so a local pool releases the objects made by create() and
    // clone().
    AutoreleasePool pool;
    DelayTime* base = DelayTime::create(1.0f);
    EXPECT_NEAR(EaseElasticOut::create(base->clone(), 0.3f)->ease(c.t), c.elastic, 1e-4f);
    EXPECT_NEAR(EaseExponentialOut::create(base->clone())->ease(c.t), c.exponential, 1e-4f);
    EXPECT_NEAR(EaseBounceInOut::create(base->clone())->ease(c.t), c.bounce, 1e-4f);
}

// Elastic: 2^(-10t) sin((t - 0.075) 2π / 0.3) + 1. Exponential: 1 - 2^(-10t). Bounce in-out:
// mirrored bounce-out halves.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTable,
                         ::testing::Values(EaseCase{"start", 0.0f, 0.0f, 0.0f, 0.0f},
                                           EaseCase{"end", 1.0f, 1.0f, 1.0f, 1.0f},
                                           EaseCase{"tenth", 0.1f, 1.25f, 0.5f, 0.03f},
                                           EaseCase{"half", 0.5f, 1.015625f, 0.96875f, 0.5f},
                                           EaseCase{"late", 0.8f, 1.001953125f, 0.99609375f, 0.88625f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, EaseDrivesTheInnerActionAndEndsExactly) {
    Node* node = addNode();
    node->runAction(EaseElasticOut::create(MoveTo::create(1.0f, {100, 0}), 0.3f));
    // The table's value at 0.1 is 1.25, which puts the node at 125 on its way to 100.
    frames(6);  // t = 0.1: the spring has already overshot
    EXPECT_NEAR(node->getPositionX(), 125.0f, 0.05f);
    frames(54);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, AStoppedActionCanRunAgain) {
    Node* node = addNode();
    // The RefPtr holds the action between stopAction and the second run, when the node no longer
    // does.
    RefPtr<Action> move = MoveBy::create(0.5f, {10, 0});
    node->runAction(move);
    frames(15);
    node->stopAction(move);
    node->runAction(move);  // restarts from where the node is now
    // The first run covered 5 points in half its time. The second is a full 10 from there, making
    // 15, not the remaining 5.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    Node* a = addNode();
    Node* b = addNode();
    auto* move = MoveBy::create(0.5f, {10, 0});
    a->runAction(move);
    b->runAction(move);  // the same object cannot run twice; a clone must be used
    // The clone has its own target and elapsed time, so both nodes travel the full 10 points side
    // by side.
    b->runAction(move->clone());
    frames(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10.0f);
}

}  // namespace
