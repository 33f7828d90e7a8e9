// Drives one finger through the real event dispatcher, for the tests of touch-handling nodes.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace touch_driver {

class Finger {
public:
    explicit Finger(int id) : touch_(new engine::Touch()), id_(id) { touch_->release(); }
    void began(engine::Vec2 p) { send(engine::EventTouch::EventCode::Began, p); }
    void moved(engine::Vec2 p) { send(engine::EventTouch::EventCode::Moved, p); }
    void ended(engine::Vec2 p) { send(engine::EventTouch::EventCode::Ended, p); }
    void cancelled(engine::Vec2 p) { send(engine::EventTouch::EventCode::Cancelled, p); }

private:
    void send(engine::EventTouch::EventCode code, engine::Vec2 p) {
        touch_->setTouchInfo(id_, p.x, p.y);
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouches(code, {touch_.get()});
    }
    engine::RefPtr<engine::Touch> touch_;
    int id_;
};

// A node under everything else that counts the touches that reach it.
struct Underneath {
    int began = 0;
    void attach(engine::Node* node) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

}  // namespace touch_driver
