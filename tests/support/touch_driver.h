// Drives fingers through the director's real event dispatcher, for the tests of nodes and screens
// that handle touches: a finger that presses, drags, lifts and taps, and a counter of the touches
// that reach a node beneath everything else.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace touch_driver {

class Finger {
public:
    explicit Finger(int id = 0) : touch_(new engine::Touch()), id_(id) { touch_->release(); }
    void began(engine::Vec2 p) { send(engine::EventTouch::EventCode::Began, p); }
    void moved(engine::Vec2 p) { send(engine::EventTouch::EventCode::Moved, p); }
    void ended(engine::Vec2 p) { send(engine::EventTouch::EventCode::Ended, p); }
    void cancelled(engine::Vec2 p) { send(engine::EventTouch::EventCode::Cancelled, p); }
    void tap(engine::Vec2 p) {
        began(p);
        ended(p);
    }

private:
    void send(engine::EventTouch::EventCode code, engine::Vec2 p) {
        touch_->setTouchInfo(id_, p.x, p.y);
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouches(code, {touch_.get()});
    }
    engine::RefPtr<engine::Touch> touch_;
    int id_;
};

// A listener on a node beneath everything that counts the touches reaching it (it claims each).
struct Underneath {
    int began = 0;
    int ended = 0;
    void attach(engine::Node* node) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++ended; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

// The centre of a node's content box in world space: where a finger presses it.
inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace touch_driver
