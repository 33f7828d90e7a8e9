// EventDispatcher: listener registry, priority ordering and the touch claim/swallow rules.
#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/transition_scene.h"
#include "engine/input/event_custom.h"
#include "engine/input/event_listener_custom.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_all_at_once.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace engine {

namespace {

// Ranks nodes in drawing order: the last drawn (topmost) gets the highest rank.
void rankInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& ranks, int& next) {
    // Children with a negative z order are drawn before their parent and so rank below it. The
    // first loop stops at the first other child, so this relies on the children being sorted by z
    // order. With children at -1, 0 and 2, the ranks are child 0, the node 1, then 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankInDrawOrder(children[i], ranks, next);
    ranks[node] = next++;
    for (; i < children.size(); ++i) rankInDrawOrder(children[i], ranks, next);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // A listener can outlive the dispatcher when something else holds a reference. With the flag
    // cleared, addListener would accept it again.
    for (auto& listener : listeners_) listener->registered_ = false;
    for (auto& listener : pending_) listener->registered_ = false;
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->registered_) {
        ENGINE_LOG_WARN("EventDispatcher: listener registered twice");
        return;
    }
    if (!listener->checkAvailable()) {
        ENGINE_LOG_WARN("EventDispatcher: listener without its handlers ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    listener->registered_ = true;
    // The growing number settles ties in sortedListeners, because std::sort does not keep equal
    // elements in order.
    listener->arrival_ = arrival_++;
    (dispatching_ > 0 ? pending_ : listeners_).emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    // Zero is how sortedListeners recognises a scene-graph listener, so a listener without a node
    // must not carry it.
    if (fixedPriority == 0) {
        ENGINE_LOG_WARN("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the callback after scene-graph listeners of the same event and before fixed
    // priorities of 2 and more.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Clears the flag and drops any touch claims, but leaves the list entry alone. The entry goes in
// removeEventListener or, during a dispatch, in finishDispatch.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // The list's reference may be the last one, so this holds the listener until unregistering and
    // both erases are done.
    RefPtr<EventListener> keep(listener);
    unregister(listener);
    // During a dispatch the entry stays in its list. The cleared flag already makes
    // isListenerReady refuse it, and finishDispatch erases it later.
    if (dispatching_ == 0) {
        std::erase_if(listeners_, [listener](const auto& l) { return l.get() == listener; });
        std::erase_if(pending_, [listener](const auto& l) { return l.get() == listener; });
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are collected first because removeEventListener may erase from the very lists being
    // walked, which would invalidate the iterators. The other bulk removals below work the same
    // way.
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->registered_ && l->node_ == node) matches.push_back(l);
    for (auto& l : matches) removeEventListener(l.get());
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->registered_ && l->getType() == type) matches.push_back(l);
    for (auto& l : matches) removeEventListener(l.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->registered_ && l->getType() == EventListener::Type::Custom && l->getListenerId() == eventName)
                matches.push_back(l);
    for (auto& l : matches) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->registered_) all.push_back(l);
    for (auto& l : all) removeEventListener(l.get());
}

std::size_t EventDispatcher::getListenerCount() const {
    // List sizes would count too many during a dispatch, when removed listeners still have
    // entries, so the flags are counted instead.
    std::size_t count = 0;
    for (const auto* list : {&listeners_, &pending_})
        for (const auto& l : *list)
            if (l->registered_) ++count;
    return count;
}

// Asked again just before each delivery, because an earlier handler may have removed or disabled
// this listener or paused its node. The ranks are those taken when the pass began, and a node
// missing from them was not in a scene on screen.
bool EventDispatcher::isListenerReady(const EventListener* listener, const DrawRanks& ranks) {
    if (!listener->registered_ || !listener->enabled_) return false;
    const Node* node = listener->node_;
    if (!node) return true;
    return node->isRunning() && !node->isPaused() && ranks.count(node) != 0;
}

std::vector<EventListener*> EventDispatcher::sortedListeners(EventListener::Type type, const std::string* customName,
                                                             DrawRanks& ranks) const {
    std::vector<EventListener*> chosen;
    bool anySceneGraph = false;
    // Only listeners_ is searched, so one still waiting in pending_ cannot hear an event from a
    // nested dispatch either.
    for (auto& l : listeners_) {
        if (!l->registered_ || l->getType() != type) continue;
        if (customName && l->getListenerId() != *customName) continue;
        chosen.push_back(l.get());
        anySceneGraph = anySceneGraph || l->node_;
    }
    ranks.clear();
    // Walking the scene tree is skipped when no chosen listener has a node, since fixed priorities
    // need no ranks.
    if (anySceneGraph) {
        int next = 0;
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
                // Both scenes are on screen during a transition, the outgoing one below.
                if (Scene* out = transition->getOutScene()) rankInDrawOrder(out, ranks, next);
                // The counter carries on from the outgoing scene, so the incoming one ranks above
                // it: after 5 outgoing nodes, it starts at 5.
                if (Scene* in = transition->getInScene()) rankInDrawOrder(in, ranks, next);
            }
            rankInDrawOrder(running, ranks, next);
        }
    }
    // Splits the order into three groups: -5 falls in group 0, 0 in group 1 and 3 in group 2.
    auto bucket = [](const EventListener* l) { return l->fixedPriority_ < 0 ? 0 : (l->fixedPriority_ == 0 ? 1 : 2); };
    auto rank = [&ranks](const EventListener* l) {
        // A node without a rank gets -1 and sorts behind all ranked ones; isListenerReady then
        // skips its listener.
        auto it = ranks.find(l->node_);
        return it == ranks.end() ? -1 : it->second;
    };
    // Listeners at priority 3, node rank 2, priority -5 and node rank 7 come out as -5, rank 7,
    // rank 2, 3. Ranks run downwards, so the topmost node hears first, while fixed priorities run
    // upwards.
    std::sort(chosen.begin(), chosen.end(), [&](const EventListener* a, const EventListener* b) {
        int ba = bucket(a), bb = bucket(b);
        if (ba != bb) return ba < bb;
        if (ba == 1) {
            int ra = rank(a), rb = rank(b);
            if (ra != rb) return ra > rb;
        } else if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->arrival_ < b->arrival_;
    });
    return chosen;
}

template <typename Listener, typename Deliver>
void EventDispatcher::deliverInOrder(Event* event, EventListener::Type type, const std::string* customName,
                                     Deliver deliver) {
    DrawRanks ranks;
    std::vector<RefPtr<EventListener>> held;
    // sortedListeners returns bare pointers, so references are taken before any handler can run
    // and release a listener.
    for (EventListener* l : sortedListeners(type, customName, ranks)) held.emplace_back(l);
    for (auto& base : held) {
        auto* l = static_cast<Listener*>(base.get());
        if (!isListenerReady(l, ranks)) continue;
        event->setCurrentTarget(l->node_);
        deliver(l);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::finishDispatch() {
    // A dispatch started inside a handler arrives here with the count still above zero. Only the
    // outermost one cleans up and admits pending listeners.
    if (dispatching_ > 0) return;
    std::erase_if(listeners_, [](const auto& l) { return !l->registered_; });
    // A listener added and removed within the same dispatch has its flag cleared, so it is not
    // moved over and the clear below drops it.
    for (auto& l : pending_)
        if (l->registered_) listeners_.push_back(std::move(l));
    pending_.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    // The casts trust the type tag, so an event built with a given Type must really be of the
    // matching class.
    switch (event->getType()) {
        case Event::Type::Touch: dispatchTouchEvent(static_cast<EventTouch*>(event)); break;
        case Event::Type::Keyboard: dispatchKeyboardEvent(static_cast<EventKeyboard*>(event)); break;
        case Event::Type::Custom: dispatchCustomEventObject(static_cast<EventCustom*>(event)); break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a listener must not keep the pointer after its handler
    // returns.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventTouch event(code, touches);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!touchEnabled_) return;
    const auto code = event->getEventCode();
    // Keeps the record from which setTouchEventsEnabled builds its cancelled touches. It is
    // updated before any listener runs, whether or not one claims the touch.
    for (Touch* touch : event->getTouches()) {
        if (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled)
            liveTouches_.erase(touch->getId());
        else
            liveTouches_[touch->getId()] = touch->getLocation();
    }

    // Until the matching decrement, new listeners go to pending_ and removals only clear flags.
    ++dispatching_;
    DrawRanks ranks;
    std::vector<RefPtr<EventListener>> oneByOne;
    for (EventListener* l : sortedListeners(EventListener::Type::TouchOneByOne, nullptr, ranks)) oneByOne.emplace_back(l);
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (auto& base : oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
            const int id = touch->getId();
            if (!isListenerReady(l, ranks)) {
                // A claimer that can no longer hear must not hold the touch for ever.
                if (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled) l->unclaim(id);
                continue;
            }
            event->setCurrentTarget(l->node_);
            bool holds = false;
            if (code == EventTouch::EventCode::Began) {
                auto began = l->onTouchBegan;  // the handler may replace itself
                if (began && began(touch, event)) {
                    // The handler may have removed its own listener, whose claims unregister has
                    // already dropped. Claiming now would leave a claim on an unregistered
                    // listener.
                    if (l->registered_) l->claim(id);
                    holds = true;
                }
            } else if (l->hasClaimed(id)) {
                holds = true;
                // The claim ends before the handler runs, so a cancel dispatched from inside that
                // handler does not reach this listener again for the same touch.
                if (code != EventTouch::EventCode::Moved) l->unclaim(id);
                auto handler = code == EventTouch::EventCode::Moved   ? l->onTouchMoved
                                      : code == EventTouch::EventCode::Ended ? l->onTouchEnded
                                                                             : l->onTouchCancelled;
                if (handler) handler(touch, event);
            }
            // Swallowing affects this touch alone and needs a claim, even if the handler for the
            // phase is empty. Later one-by-one listeners and the all-at-once ones then miss it.
            if (holds && l->isSwallowTouches()) {
                swallowed = true;
                break;
            }
            // The touch still joins unswallowed after this break, but the check behind the loops
            // keeps a stopped event from the all-at-once listeners.
            if (event->isStopped()) break;
        }
        if (!swallowed) unswallowed.push_back(touch);
        if (event->isStopped()) break;
    }

    if (!unswallowed.empty() && !event->isStopped()) {
        deliverInOrder<EventListenerTouchAllAtOnce>(
            event, EventListener::Type::TouchAllAtOnce, nullptr, [&](EventListenerTouchAllAtOnce* l) {
                auto handler = code == EventTouch::EventCode::Began   ? l->onTouchesBegan
                                      : code == EventTouch::EventCode::Moved ? l->onTouchesMoved
                                      : code == EventTouch::EventCode::Ended ? l->onTouchesEnded
                                                                             : l->onTouchesCancelled;
                // Handlers get only the touches left over: if 2 of touches 1, 2 and 3 was
                // swallowed, they receive 1 and 3, while the event itself still lists all three.
                if (handler) handler(unswallowed, event);
            });
    }
    event->setCurrentTarget(nullptr);
    --dispatching_;
    // Must follow the decrement, since finishDispatch does nothing while the count is above zero.
    finishDispatch();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    ++dispatching_;
    deliverInOrder<EventListenerKeyboard>(event, EventListener::Type::Keyboard, nullptr,
                                          [event](EventListenerKeyboard* l) {
                                              // Copies the handler, so it may replace itself on
                                              // the listener while it runs.
                                              auto handler = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                                              if (handler) handler(event->getKeyCode(), event);
                                          });
    event->setCurrentTarget(nullptr);
    --dispatching_;
    finishDispatch();
}

void EventDispatcher::dispatchCustomEventObject(EventCustom* event) {
    ++dispatching_;
    deliverInOrder<EventListenerCustom>(event, EventListener::Type::Custom, &event->getEventName(),
                                        [event](EventListenerCustom* l) { l->invoke(event); });
    event->setCurrentTarget(nullptr);
    --dispatching_;
    finishDispatch();
}

void EventDispatcher::setTouchEventsEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    if (!enabled && !liveTouches_.empty()) {
        // Close every gesture in progress before going deaf.
        std::vector<RefPtr<Touch>> owned;
        // Fresh touches are built before dispatching because dispatchTouchEvent erases from
        // liveTouches_. The owned list keeps them alive while this one passes the bare pointers.
        std::vector<Touch*> touches;
        for (const auto& [id, location] : liveTouches_) {
            RefPtr<Touch> touch(new Touch());
            touch->release();  // the RefPtr holds the only reference
            touch->setTouchInfo(id, location.x, location.y);
            touches.push_back(touch.get());
            owned.push_back(touch);
        }
        // The map has no fixed order, so sorting by id makes the order of cancellation
        // predictable.
        std::sort(touches.begin(), touches.end(), [](Touch* a, Touch* b) { return a->getId() < b->getId(); });
        dispatchTouches(EventTouch::EventCode::Cancelled, touches);
    }
    // Set only after the cancel went out, because dispatchTouchEvent drops everything once touches
    // are off.
    touchEnabled_ = enabled;
    // Needed even after the cancel: a dispatcher turned off by setEnabled returns before erasing
    // any entry.
    if (!enabled) liveTouches_.clear();
}

}  // namespace engine
