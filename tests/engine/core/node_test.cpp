// Node: child order, drawing order, transforms, cascading colour/opacity, components, lifecycle.
#include "core_test_support.h"

#include "engine/actions/actions.h"
#include "engine/core/component.h"
#include "engine/core/layer_color.h"
#include "engine/core/scheduler.h"
#include "engine/render/null_render_backend.h"

#include <algorithm>

namespace coretest {
namespace {

using engine::Node;
using engine::Vec2;

// Builds small node trees, changes them and compares what they report with values worked out by
// hand. Journal nodes write "label:event" entries to a shared journal, so the order of draw and
// lifecycle calls becomes a list that can be compared whole. Tree, transform, cascade and
// component tests call the nodes directly, while the lifecycle and LayerColor tests hand a scene
// to the director and step it with frames(). The lifecycle tests clear the journal after start-up,
// so the entries left come from the call under test.
class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenOrderedByZThenArrivalAndFoundByTagOrName) {
    Node* parent = Node::create();
    struct Add { const char* label; int z; };
    const Add adds[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    int tag = 1;
    // tag++ numbers the children 1 to 5 in array order, so a tag shows arrival while z decides the
    // place.
    for (const Add& add : adds) parent->addChild(JournalNode::create(&journal, add.label), add.z, tag++);
    parent->getChildByTag(4)->setName("dee");

    std::vector<std::string> order;
    for (Node* child : parent->getChildren()) order.push_back(std::to_string(child->getTag()));
    // z -1 holds tags 2 and 5, z 0 holds 1 and 4, z 2 holds 3; within one z the earlier arrival
    // stays first.
    EXPECT_EQ(order, (std::vector<std::string>{"2", "5", "1", "4", "3"}));
    EXPECT_EQ(parent->getChildByName("dee")->getTag(), 4);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    // Re-ordering makes the child the last arrival at its new z-order.
    parent->getChildByTag(1)->setLocalZOrder(0);
    // The z was 0 before as well, yet tag 1 moves behind tag 4: 2, 5, 4, 1, 3.
    EXPECT_EQ(parent->getChildren()[3]->getTag(), 1);
}

TEST_F(NodeTest, VisitDrawsNegativeZBelowParentAndSkipsHiddenSubtrees) {
    auto* root = JournalNode::create(&journal, "root");
    auto* back = JournalNode::create(&journal, "back");
    auto* front = JournalNode::create(&journal, "front");
    auto* frontChild = JournalNode::create(&journal, "frontChild");
    auto* hidden = JournalNode::create(&journal, "hidden");
    hidden->addChild(JournalNode::create(&journal, "hiddenChild"));
    hidden->setVisible(false);
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    // z counts among siblings: -5 puts frontChild below front, not below root or back.
    front->addChild(frontChild, -5);

    engine::Renderer renderer;
    root->visit(renderer, engine::AffineTransform::IDENTITY);
    // hiddenChild is itself visible but does not draw, because the walk stops at its hidden
    // parent.
    EXPECT_EQ(only(journal, "draw"), (std::vector<std::string>{"back", "root", "frontChild", "front"}));
}

TEST_F(NodeTest, TransformsFollowAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* node = Node::create();
    node->setContentSize({20, 10});
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(10, 0);
    parent->addChild(node);

    // The anchor sits on the position.
    EXPECT_TRUE(node->convertToWorldSpace({10, 5}).fuzzyEquals({110, 50}, 1e-4f));
    // The anchor is half of 20 x 10, thus (10, 5) inside the node. Placing it on (10, 0) puts the
    // corner at (0, -5) in the parent's space.
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(0, -5, 20, 10));

    // A clockwise quarter turn sends the node's +x axis to the parent's -y.
    node->setRotation(90);
    // (20, 5) lies 10 to the right of the anchor; after the turn it lies 10 below it, at (110, 50
    // - 10).
    Vec2 tip = node->convertToWorldSpace({20, 5});
    EXPECT_TRUE(tip.fuzzyEquals({110, 40}, 1e-4f)) << tip.x << "," << tip.y;
    engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 20.0f, 1e-4f);
    // In world space the same box stands beside the parent's position.
    box = node->getWorldBoundingBox();
    EXPECT_NEAR(box.getMinX(), 105.0f, 1e-4f);
    EXPECT_NEAR(box.getMinY(), 40.0f, 1e-4f);
    EXPECT_NEAR(box.size.width, 10.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 20.0f, 1e-4f);

    // The rotation goes back to 0 first, since the scale figures below assume upright axes.
    node->setRotation(0);
    node->setScale(2.0f, 3.0f);
    // The corner is (10, 5) from the anchor; scaled by 2 and 3 that is (20, 15), added to (110,
    // 50).
    EXPECT_TRUE(node->convertToWorldSpace({20, 10}).fuzzyEquals({130, 65}, 1e-4f));
    // Converting back lands on the same point.
    Vec2 world{123.5f, 44.25f};
    EXPECT_TRUE(node->convertToWorldSpace(node->convertToNodeSpace(world)).fuzzyEquals(world, 1e-3f));
    // The AR variant measures from the anchor and not from the node's corner, so the anchor's
    // world point gives zero.
    EXPECT_TRUE(node->convertToNodeSpaceAR({110, 50}).fuzzyEquals({0, 0}, 1e-4f));
}

TEST_F(NodeTest, SkewsSetApartTurnTheAxesIndependently) {
    // With no parent and no position set, world space shows the node's own axes alone.
    Node* node = Node::create();
    node->setRotationSkewX(90);  // the y axis turns clockwise onto +x
    EXPECT_TRUE(node->convertToWorldSpace({0, 1}).fuzzyEquals({1, 0}, 1e-5f));
    EXPECT_TRUE(node->convertToWorldSpace({1, 0}).fuzzyEquals({1, 0}, 1e-5f));
    node->setRotationSkewY(90);  // now the x axis too: a plain rotation
    EXPECT_TRUE(node->convertToWorldSpace({1, 0}).fuzzyEquals({0, -1}, 1e-5f));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not pass it on
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // The child shows 128 * 128 / 255 = 64 after integer division, and the grandchild's own 255
    // leaves that at 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128 * 128 / 255);
    // Without the cascade the child falls back to its own 128, so own and displayed values must be
    // kept apart.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Each channel is multiplied and divided by 255: red 128 * 255 / 255, green 255 * 0 / 255,
    // blue 255 * 128 / 255.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), engine::Color3B(128, 255, 255));
}

TEST_F(NodeTest, ComponentsByNameSteppedByTheOwnersUpdate) {
    struct Counter : engine::Component {
        int steps = 0;
        void update(float) override { ++steps; }
    };
    Node* node = Node::create();
    engine::RefPtr<Counter> counter(new Counter());
    // The RefPtr holds a reference of its own; release() gives up the one that came with new,
    // leaving the RefPtr as sole owner.
    counter->release();
    counter->setName("count");
    EXPECT_TRUE(node->addComponent(counter.get()));
    EXPECT_EQ(counter->getOwner(), node);

    engine::RefPtr<Counter> twin(new Counter());
    twin->release();
    twin->setName("count");
    EXPECT_FALSE(node->addComponent(twin.get()));  // names are unique per node

    node->update(0.1f);
    // A disabled component stays attached and can be found by name, but the second update passes
    // it over, leaving steps at 1.
    counter->setEnabled(false);
    node->update(0.1f);
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(node->getComponent("count"), counter.get());
    EXPECT_TRUE(node->removeComponent("count"));
    // The RefPtr keeps the counter alive after the node lets go, so its cleared owner can still be
    // read.
    EXPECT_EQ(counter->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent("count"), nullptr);
}

TEST_F(NodeTest, RemovingARunningChildExitsCleansUpAndStopsItsWork) {
    auto* scene = JournalScene::create(&journal, "scene");
    auto* child = JournalNode::create(&journal, "child");
    auto* grandchild = JournalNode::create(&journal, "grandchild");
    child->addChild(grandchild);
    scene->addChild(child);
    director()->runWithScene(scene);
    frames(1);
    EXPECT_TRUE(grandchild->isRunning());

    // Neither the scheduled update nor the endless action would end by itself, so their absence
    // later comes from the removal.
    grandchild->scheduleUpdate();
    grandchild->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    frames(1);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 1u);

    // This reference keeps child, and the grandchild below it, valid for the checks made after the
    // removal.
    engine::RefPtr<Node> keep(child);
    journal.clear();
    child->removeFromParent();
    // Each phase passes through the whole subtree, parent first, before the next begins.
    EXPECT_EQ(journal, (Journal{"child:exitStart", "grandchild:exitStart", "child:exit", "grandchild:exit",
                                "child:cleanup", "grandchild:cleanup"}));
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(grandchild));
}

TEST_F(NodeTest, ChildAddedToARunningParentEntersAtOnce) {
    auto* scene = JournalScene::create(&journal, "scene");
    director()->runWithScene(scene);
    frames(1);
    journal.clear();
    // No frame follows, so both entries must come from inside addChild itself.
    scene->addChild(JournalNode::create(&journal, "late"));
    EXPECT_EQ(journal, (Journal{"late:enter", "late:enterDone"}));
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

class LayerColorTest : public EngineTest {};

TEST_F(LayerColorTest, FillsItsBoxWithTheDisplayedColourInWorldSpace) {
    engine::NullRenderBackend backend;
    // Recording has to be on before the frame is drawn, as the checks read the vertices back from
    // the backend.
    backend.setRecordVertices(true);
    engine::Renderer renderer(&backend);
    director()->setRenderer(&renderer);
    auto* scene = engine::Scene::create();
    auto* parent = engine::Node::create();
    parent->setPosition(100, 200);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    auto* layer = engine::LayerColor::create(engine::Color4B(10, 20, 30, 255), 40, 30);
    parent->addChild(layer);
    scene->addChild(parent);
    director()->runWithScene(scene);
    frames(1);

    ASSERT_EQ(backend.getDrawCount(), 1u);
    const auto& vertices = backend.getDraws()[0].vertices;
    ASSERT_EQ(vertices.size(), 6u);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        // The parent's opacity cascades into alpha, 255 * 128 / 255 = 128, and the colour stays as
        // it was.
        EXPECT_EQ(v.color, engine::Color4B(10, 20, 30, 128));
    }
    EXPECT_EQ(engine::Rect(minX, minY, maxX - minX, maxY - minY), engine::Rect(100, 200, 40, 30));

    layer->setOpacity(0);  // nothing to draw
    frames(1);
    // The count covers the latest frame alone; otherwise the first frame's draw would still show.
    EXPECT_EQ(backend.getDrawCount(), 0u);
}

}  // namespace
}  // namespace coretest
