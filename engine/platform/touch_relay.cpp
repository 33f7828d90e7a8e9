// TouchRelay: one Touch per finger, handed to the director's event dispatcher.
#include "engine/platform/touch_relay.h"

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

void TouchRelay::dispatch(EventTouch::EventCode code, int id, Vec2 at) {
    RefPtr<Touch>& touch = touches_[id];
    if (code == EventTouch::EventCode::Began || !touch) {
        if (code != EventTouch::EventCode::Began) {
            touches_.erase(id);
            return;  // an end without a beginning means nothing to listeners
        }
        Touch* fresh = new Touch();
        touch = fresh;
        fresh->release();  // the RefPtr holds the only reference
    }
    touch->setTouchInfo(id, at.x, at.y);
    RefPtr<Touch> keep = touch;
    if (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled) touches_.erase(id);
    Director::getInstance()->getEventDispatcher()->dispatchTouches(code, {keep.get()});
}

}  // namespace engine
