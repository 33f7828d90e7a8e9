// EventListener base.
#include "engine/input/event_listener.h"

namespace engine {

// Stores the type and id by which the dispatcher picks an event's listeners.
EventListener::EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

EventListener::~EventListener() = default;

}  // namespace engine
