// EventKeyboard: a key pressed or released; the back key is what phones send for "go back", F5
// the desktop's usual "load again".
#pragma once

#include "engine/input/event.h"

namespace engine {

enum class KeyCode { None, Back, Escape, Enter, Space, Left, Right, Up, Down, F5, Other };

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}

    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace engine
