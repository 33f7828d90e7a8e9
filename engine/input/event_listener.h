// EventListener: the base of every listener the EventDispatcher calls.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

class Node;

// A listener is registered either with a node (scene-graph priority: called while the node is
// running and not paused, topmost drawn node first) or with a fixed priority (lower first; below
// zero before every scene-graph listener, above zero after them). A listener is registered once.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    ~EventListener() override;

    Type getType() const { return type_; }
    // Custom listeners: the event name; others: a name for their type.
    const std::string& getListenerId() const { return listenerId_; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True when the listener has the handlers it needs.
    virtual bool checkAvailable() const = 0;

    // The node of a scene-graph listener (not owned), or null.
    Node* getAssociatedNode() const { return node_; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }
    // True while added to a dispatcher.
    bool isRegistered() const { return registered_; }

protected:
    EventListener(Type type, std::string listenerId);

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long arrival_ = 0;
};

}  // namespace engine
