// EventListenerTouchAllAtOnce: every unswallowed touch of a phase in one call.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/event_listener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    // A new, autoreleased listener without handlers.
    static EventListenerTouchAllAtOnce* create();

    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

    // Needs at least one handler.
    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

protected:
    EventListenerTouchAllAtOnce();
};

}  // namespace engine
