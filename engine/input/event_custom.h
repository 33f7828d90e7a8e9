// EventCustom: an event identified by name, carrying a pointer the sender owns.
#pragma once

#include <string>

#include "engine/input/event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    // The sender's data (not owned; valid during dispatch only).
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
