// EventTouch: a phase (began, moved, ended, cancelled) of one or more touches.
#pragma once

#include <vector>

#include "engine/input/event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}

    EventCode getEventCode() const { return code_; }
    // The touches of this phase (not owned).
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

}  // namespace engine
