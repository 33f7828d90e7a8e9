// Event dispatch: touch order of overlapping nodes, claiming and swallowing, all-at-once,
// fixed priorities, skipped listeners, removal, keyboard and custom events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/event_custom.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_custom.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_all_at_once.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "tests/support/running_scene.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;
using Code = EventTouch::EventCode;

// Tests place overlapping nodes in a running scene, send touches, keys or custom events through
// the real dispatcher, and compare the journal the handlers write with the expected order. The
// journal shows both who heard an event and who did not, so it is cleared between steps. A touch
// listener that returns true from its began handler claims that touch and hears its later phases;
// one that also swallows keeps it from the listeners behind it. Touches are kept by finger id, so
// one finger's phases share one object.
class DispatchTest : public test_support::RunningSceneTest {
protected:
    // A 100 x 100 node at (x, y) whose listener claims touches inside it and journals every phase.
    Node* box(const std::string& name, Node* parent, int z, float x, float y, bool swallow) {
        Node* node = Node::create();
        node->setContentSize({100, 100});
        node->setPosition(x, y);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, node](Touch* t, Event*) {
            // The touch location is brought into the node's own space, so the same 100 x 100
            // rectangle works wherever the box stands.
            Vec2 p = node->convertToNodeSpace(t->getLocation());
            bool inside = Rect(0, 0, 100, 100).containsPoint(p);
            log_.push_back(name + ":began" + (inside ? "+" : "-"));
            return inside;
        };
        // The later phases are journalled without a position check: once claimed, a touch belongs
        // to the listener even after it leaves the box.
        listener->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    void touch(Code code, int id, float x, float y) {
        RefPtr<Touch>& t = touches_[id];
        if (!t) {
            t = new Touch();
            // The new object starts with one reference and the RefPtr adds its own, so the first
            // is given back and the map is left as the only owner.
            t->release();
        }
        t->setTouchInfo(id, x, y);
        dispatcher()->dispatchTouches(code, {t.get()});
    }

    Log log_;
    std::map<int, RefPtr<Touch>> touches_;
};

TEST_F(DispatchTest, TopmostDrawnNodeHearsFirstAndSwallowingStopsTheRest) {
    Node* bottom = box("bottom", scene_, 0, 0, 0, false);
    box("bottomChild", bottom, 5, 0, 0, false);  // above bottom, still below later siblings
    box("middle", scene_, 1, 50, 50, false);
    box("top", scene_, 2, 50, 50, true);
    box("side", scene_, 3, 300, 300, true);      // topmost but not under the finger

    // At (60, 60) the bottom pair, "middle" and "top" all lie under the finger, so only swallowing
    // can explain their silence.
    touch(Code::Began, 1, 60, 60);
    // "side" does not claim, "top" claims and swallows: nobody below hears the touch.
    EXPECT_EQ(log_, (Log{"side:began-", "top:began+"}));

    log_.clear();
    // Another finger id, since the first touch was never ended and is still claimed by "top".
    touch(Code::Began, 2, 10, 10);  // only the bottom pair is under this one
    EXPECT_EQ(log_, (Log{"side:began-", "top:began-", "middle:began-", "bottomChild:began+", "bottom:began+"}));
}

TEST_F(DispatchTest, OnlyClaimersFollowTheTouchToItsEnd) {
    box("under", scene_, 0, 0, 0, false);
    box("over", scene_, 1, 0, 0, false);
    Node* refuser = box("refuser", scene_, 2, 500, 500, false);
    (void)refuser;

    touch(Code::Began, 1, 10, 10);
    touch(Code::Moved, 1, 20, 20);
    touch(Code::Ended, 1, 20, 20);
    // "refuser" appears once and then drops out. The two claimers do not swallow, so both hear
    // every phase, front to back.
    EXPECT_EQ(log_, (Log{"refuser:began-", "over:began+", "under:began+", "over:moved", "under:moved", "over:ended",
                         "under:ended"}));

    // Once ended, the touch is nobody's: a stray move goes nowhere.
    log_.clear();
    touch(Code::Moved, 1, 30, 30);
    EXPECT_TRUE(log_.empty());
}

TEST_F(DispatchTest, SwallowingClaimerKeepsLaterPhasesFromListenersBelow) {
    box("under", scene_, 0, 0, 0, false);
    box("over", scene_, 1, 0, 0, true);
    std::vector<int> allAtOnce;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Only the moved handler is set, so the began phases leave no trace in this list.
    all->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) allAtOnce.push_back(t->getId());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene_);

    touch(Code::Began, 1, 10, 10);   // claimed by "over", swallowed
    touch(Code::Began, 2, 500, 10);  // outside both boxes
    touch(Code::Moved, 1, 11, 11);
    touch(Code::Moved, 2, 501, 11);
    // The second touch was refused by both boxes, so its move adds nothing to the journal; the
    // single "over:moved" belongs to the first.
    EXPECT_EQ(log_, (Log{"over:began+", "over:began-", "under:began-", "over:moved"}));
    EXPECT_EQ(allAtOnce, std::vector<int>{2});  // only the unswallowed touch reaches all-at-once
}

TEST_F(DispatchTest, FixedPrioritiesWrapTheSceneGraph) {
    box("node", scene_, 0, 0, 0, false);
    // Registered out of order, so the result cannot come from the order of registration. Negative
    // priorities run before the scene graph and positive ones after it, lowest first in each
    // group.
    for (int priority : {5, -3, 1, -7}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, priority](Touch*, Event*) {
            log_.push_back("fixed" + std::to_string(priority));
            // Refusing lets the touch go on, and the box claims without swallowing, so the
            // positive priorities are still reached.
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    }
    touch(Code::Began, 1, 10, 10);
    EXPECT_EQ(log_, (Log{"fixed-7", "fixed-3", "node:began+", "fixed1", "fixed5"}));
}

TEST_F(DispatchTest, ListenersOfPausedOrDetachedNodesAreSkipped) {
    Node* paused = box("paused", scene_, 2, 0, 0, false);
    box("live", scene_, 1, 0, 0, false);
    // Held by a RefPtr because no parent keeps this node alive while its listener is registered.
    RefPtr<Node> loose = Node::create();  // never added to the scene
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) { log_.push_back("loose"); return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, loose);

    // "paused" is in front of "live" and under the finger, so it would be first in the journal if
    // pausing had no effect.
    paused->pause();
    touch(Code::Began, 1, 10, 10);
    EXPECT_EQ(log_, Log{"live:began+"});
    paused->resume();
    log_.clear();
    touch(Code::Began, 2, 10, 10);
    EXPECT_EQ(log_, (Log{"paused:began+", "live:began+"}));

    // Removal by target, and removal from the tree (cleanup) both unregister.
    dispatcher()->removeEventListenersForTarget(paused);
    log_.clear();
    // The node is still in the scene and running, so its silence comes from the removed listener
    // alone.
    touch(Code::Began, 3, 10, 10);
    EXPECT_EQ(log_, Log{"live:began+"});
}

TEST_F(DispatchTest, RemovedNodeLosesItsListenersAndItsClaims) {
    Node* node = box("gone", scene_, 0, 0, 0, false);
    // The touch is claimed before the node goes away, so the later end phase has a claim to be
    // lost.
    touch(Code::Began, 1, 10, 10);
    const auto before = dispatcher()->getListenerCount();
    node->removeFromParent();
    // A box registers exactly one listener, so the count drops by one.
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
    log_.clear();
    touch(Code::Ended, 1, 10, 10);
    EXPECT_TRUE(log_.empty());
}

TEST_F(DispatchTest, ChangesDuringDispatchApplyFromTheNextEvent) {
    box("low", scene_, 0, 0, 0, false);
    auto* self = EventListenerTouchOneByOne::create();
    self->onTouchBegan = [this, self](Touch*, Event*) {
        log_.push_back("once");
        // The handler runs on after removing its own listener and still reads its captures, so the
        // listener has to stay alive until the call returns.
        dispatcher()->removeEventListener(self);
        auto* late = EventListenerTouchOneByOne::create();
        late->onTouchBegan = [this](Touch*, Event*) { log_.push_back("late"); return false; };
        // Priority -1 falls between this listener at -2 and the scene graph. Added at once, "late"
        // would be heard within this same touch; it has to wait for the next one.
        dispatcher()->addEventListenerWithFixedPriority(late, -1);
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(self, -2);
    touch(Code::Began, 1, 10, 10);
    EXPECT_EQ(log_, (Log{"once", "low:began+"}));
    log_.clear();
    touch(Code::Began, 2, 10, 10);
    EXPECT_EQ(log_, (Log{"late", "low:began+"}));
}

TEST_F(DispatchTest, AnEventSentFromAHandlerDoesNotDisturbTheOneInProgress) {
    box("low", scene_, 0, 0, 0, false);
    Node* high = Node::create();
    scene_->addChild(high, 1);
    auto* sender = EventListenerTouchOneByOne::create();
    sender->onTouchBegan = [this](Touch*, Event*) {
        log_.push_back("sender");
        // A second dispatch starts and finishes inside the first. When it returns, the outer one
        // must carry on with "low" as if nothing had happened, even though no listener has this
        // name.
        dispatcher()->dispatchCustomEvent("nobody_listens");
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(sender, high);
    touch(Code::Began, 1, 10, 10);
    EXPECT_EQ(log_, (Log{"sender", "low:began+"}));
}

TEST_F(DispatchTest, StopPropagationEndsTheDispatch) {
    box("low", scene_, 0, 0, 0, false);
    auto* stopper = EventListenerTouchOneByOne::create();
    // Returning false refuses the touch, so it is the stop alone, not a swallowed claim, that
    // keeps it from "low".
    stopper->onTouchBegan = [](Touch*, Event* e) { e->stopPropagation(); return false; };
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    touch(Code::Began, 1, 10, 10);
    EXPECT_TRUE(log_.empty());
}

TEST_F(DispatchTest, BackKeyReachesKeyboardListeners) {
    Node* node = Node::create();
    scene_->addChild(node);
    std::vector<KeyCode> pressed;
    int released = 0;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode key, Event*) { pressed.push_back(key); };
    keys->onKeyReleased = [&](KeyCode, Event*) { ++released; };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    // The flag tells a press from a release; each must reach its own handler once.
    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_EQ(released, 1);
}

TEST_F(DispatchTest, CustomEventsGoByNameWithTheSendersData) {
    int payload = 42;
    std::vector<int> seen;
    Node* node = Node::create();
    scene_->addChild(node);
    auto* byNode = EventListenerCustom::create("Video_Completed", [&](EventCustom* e) {
        // The user data is an untyped pointer, so this cast is right only because the sender
        // passes the address of an int. It is read during the dispatch, while that int is still
        // alive.
        seen.push_back(*static_cast<int*>(e->getUserData()));
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(byNode, node);
    dispatcher()->addCustomEventListener("Video_Completed", [&](EventCustom*) { seen.push_back(-1); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { seen.push_back(-2); });

    dispatcher()->dispatchCustomEvent("Video_Completed", &payload);
    // The listener tied to a node comes before the one added by name alone, and the "other"
    // listener, which would add -2, stays out.
    EXPECT_EQ(seen, (std::vector<int>{42, -1}));
    // Removes both kinds of listener for the name, the one tied to the node as well, so the second
    // dispatch adds nothing.
    dispatcher()->removeCustomEventListeners("Video_Completed");
    dispatcher()->dispatchCustomEvent("Video_Completed", &payload);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DispatchTest, ListenersWithoutHandlersOrRegisteredTwiceAreRefused) {
    auto* empty = EventListenerTouchOneByOne::create();
    // Refused for want of a began handler, without which a one-by-one listener could never claim a
    // touch.
    dispatcher()->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_FALSE(empty->isRegistered());
    auto* ok = EventListenerTouchOneByOne::create();
    ok->onTouchBegan = [](Touch*, Event*) { return false; };
    dispatcher()->addEventListenerWithFixedPriority(ok, 0);  // 0 is reserved
    EXPECT_FALSE(ok->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(ok, 2);
    // The first registration wins: neither another priority nor a node replaces it, so the
    // priority stays 2 and no node is associated.
    dispatcher()->addEventListenerWithFixedPriority(ok, 3);
    dispatcher()->addEventListenerWithSceneGraphPriority(ok, scene_.get());
    EXPECT_EQ(ok->getFixedPriority(), 2);
    EXPECT_EQ(ok->getAssociatedNode(), nullptr);
    // The check for a missing handler also guards the scene graph path.
    dispatcher()->addEventListenerWithSceneGraphPriority(empty, scene_.get());
    EXPECT_FALSE(empty->isRegistered());
}

}  // namespace
