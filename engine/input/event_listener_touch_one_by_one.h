// EventListenerTouchOneByOne: one touch at a time; a began handler returning true claims it.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/event_listener.h"

namespace engine {

class Event;
class Touch;

// The claimer of a touch gets its moved, ended and cancelled phases. With swallowing on, a touch
// this listener claims (or is following) is not offered to the listeners below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    // A new, autoreleased listener without handlers.
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // Needs onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    // Ids of the touches this listener has claimed and not yet seen end.
    const std::vector<int>& getClaimedTouchIds() const { return claimed_; }
    bool hasClaimed(int touchId) const;
    void claim(int touchId);
    void unclaim(int touchId);
    void unclaimAll() { claimed_.clear(); }

protected:
    EventListenerTouchOneByOne();

private:
    bool swallowTouches_ = false;
    std::vector<int> claimed_;
};

}  // namespace engine
