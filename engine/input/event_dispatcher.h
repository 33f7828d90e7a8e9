// EventDispatcher: hands touch, key and custom events to listeners in priority order.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/input/event_listener.h"
#include "engine/input/event_touch.h"
#include "engine/input/event_keyboard.h"
#include "engine/math/vec2.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;
class Touch;

// Order of listeners for one event: fixed priority below zero (ascending), then scene-graph
// listeners from the topmost drawn node down (a node's listeners in the order added), then fixed
// priority above zero (ascending). Scene-graph listeners are skipped while their node is not
// running or is paused, and when their node is not in the running scene; visibility does not
// matter (an invisible full-screen layer may take touches; widgets check their own visibility).
// Listeners added while an event is being dispatched first hear the next event; removed ones hear
// nothing more.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers `listener` (retained) for `node`; ignored when null, unavailable or already registered.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers `listener` (retained) with a fixed priority other than 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a custom-event callback with fixed priority 1; returns the listener.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    // Unregisters one listener.
    void removeEventListener(EventListener* listener);
    // Unregisters every listener of `node` (and of its subtree when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Unregisters every listener of one type.
    void removeEventListenersForType(EventListener::Type type);
    // Unregisters every custom listener for `eventName`.
    void removeCustomEventListeners(const std::string& eventName);
    // Unregisters everything.
    void removeAllEventListeners();
    // Number of registered listeners.
    std::size_t getListenerCount() const;

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // While touch events are off (scene transitions) touches are dropped; turning them off first
    // sends onTouchCancelled for every claimed touch, so no claimer waits for an end that never comes.
    void setTouchEventsEnabled(bool enabled);
    bool isTouchEventsEnabled() const { return touchEnabled_; }

    // Dispatches any event.
    void dispatchEvent(Event* event);
    // Dispatches a custom event by name with the sender's data.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Dispatches one phase of the given touches.
    void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    // Dispatches a key press or release.
    void dispatchKey(KeyCode key, bool pressed);

private:
    // Registers a listener on `node` (scene-graph priority 0) or, without a node, at `fixedPriority`;
    // refuses one already registered or lacking its handlers.
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    using DrawRanks = std::unordered_map<const Node*, int>;
    // Registered listeners of one type (and name) in dispatch order; `ranks` gets the scene-graph
    // rank of every node of the running scene.
    std::vector<EventListener*> sortedListeners(EventListener::Type type, const std::string* customName,
                                                DrawRanks& ranks) const;
    static bool isListenerReady(const EventListener* listener, const DrawRanks& ranks);
    // Hands `event` to every ready listener of `type` (and name) in dispatch order, with the
    // listener's node as the current target, until the event is stopped. The listeners are held
    // for the whole pass, so a handler may remove any of them.
    template <typename Listener, typename Deliver>
    void deliverInOrder(Event* event, EventListener::Type type, const std::string* customName, Deliver deliver);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustomEventObject(EventCustom* event);
    void finishDispatch();

    std::vector<RefPtr<EventListener>> listeners_;  // registered, in arrival order
    std::vector<RefPtr<EventListener>> pending_;    // added during a dispatch
    std::unordered_map<int, Vec2> liveTouches_;        // last location of each touch not yet ended
    int dispatching_ = 0;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    unsigned long long arrival_ = 0;
};

}  // namespace engine
