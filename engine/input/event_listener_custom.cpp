// EventListenerCustom.
#include "engine/input/event_listener_custom.h"

namespace engine {

// Builds autoreleased listeners whose listener id is the event name; the callback is taken by
// value and moved in. An empty callback is accepted, but checkAvailable then returns false.
EventListenerCustom::EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
    : EventListener(Type::Custom, eventName), callback_(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

}  // namespace engine
