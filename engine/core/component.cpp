// Component base.
#include "engine/core/component.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Component* Component::create() {
    auto* component = new Component();
    // A failed init() deletes the object directly, because it has not been handed to the
    // autorelease pool yet.
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

// Succeeds by default, so create() fails only when init() is overridden.
bool Component::init() { return true; }
void Component::update(float) {}
void Component::onAdd() {}
void Component::onRemove() {}
void Component::onEnter() {}
void Component::onExit() {}

}  // namespace engine
