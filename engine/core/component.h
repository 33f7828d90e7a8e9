// Component: a named piece of behaviour attached to a node and stepped when its owner says so.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

class Node;

// Components are not scheduled on their own: the owner steps them from its update() (the base
// Node::update does, through Node::updateComponents), so a subclass decides when they run.
class Component : public Ref {
public:
    // A new, autoreleased, enabled component with an empty name.
    static Component* create();
    ~Component() override;

    // Second construction phase; returns false to make create() fail.
    virtual bool init();
    // One step of the component's behaviour; the base does nothing.
    virtual void update(float dt);
    // Called when attached to a node (after the owner is set).
    virtual void onAdd();
    // Called when detached (before the owner is cleared).
    virtual void onRemove();
    // Called when the owner enters / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();

    const std::string& getName() const { return name_; }
    // Names are set before the component is added; the owner finds it by this name.
    void setName(const std::string& name) { name_ = name; }
    // The node this is attached to (not owned), or null.
    Node* getOwner() const { return owner_; }
    void setOwner(Node* owner) { owner_ = owner; }
    // Disabled components are skipped by Node::updateComponents.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    Component();

private:
    std::string name_;
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
