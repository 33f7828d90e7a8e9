// EventListenerKeyboard: key presses and releases (the back key among them).
#pragma once

#include <functional>

#include "engine/input/event_keyboard.h"
#include "engine/input/event_listener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    // A new, autoreleased listener without handlers.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    // Needs at least one handler.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

protected:
    EventListenerKeyboard();
};

}  // namespace engine
