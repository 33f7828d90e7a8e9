// EventListenerCustom: called for custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "engine/input/event_listener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    // A new, autoreleased listener for events named `eventName`.
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    // Calls the handler.
    void invoke(EventCustom* event) const { callback_(event); }

protected:
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback);

private:
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
