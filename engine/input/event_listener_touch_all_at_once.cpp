// EventListenerTouchAllAtOnce.
#include "engine/input/event_listener_touch_all_at_once.h"

namespace engine {

// Builds autoreleased listeners that all carry one fixed id; checkAvailable stays false until the
// caller assigns at least one handler.
EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce, "__touch_all_at_once") {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

}  // namespace engine
