// EventListenerTouchOneByOne.
#include "engine/input/event_listener_touch_one_by_one.h"

#include <algorithm>

namespace engine {

// Creates the listener and maintains its list of claimed touch ids, which hasClaimed searches
// linearly.
EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, "__touch_one_by_one") {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

// Claiming an id twice keeps one entry, so the list holds no duplicates.
void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

// An id that was not claimed leaves the list unchanged.
void EventListenerTouchOneByOne::unclaim(int touchId) { std::erase(claimed_, touchId); }

}  // namespace engine
