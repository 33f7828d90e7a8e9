// EventListenerKeyboard.
#include "engine/input/event_listener_keyboard.h"

namespace engine {

// Builds autoreleased keyboard listeners that all carry one fixed id; checkAvailable stays false
// until a handler is assigned.
EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::Keyboard, "__keyboard") {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace engine
