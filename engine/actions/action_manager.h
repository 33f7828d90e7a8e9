// ActionManager: runs every node's actions once per frame, with tags and pause by target.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/ref_ptr.h"

namespace engine {

class Action;
class Node;

// Holds the running actions of every node (retaining actions and, while they have actions, their
// nodes). Each update steps the targets in the order they first got an action and each target's
// actions in the order they were added. An action added during an update first steps in the next
// one; an action removed during an update does not step again.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; a paused target keeps it waiting. Ignored when the action already runs.
    void addAction(Action* action, Node* target, bool paused);
    // Stops one action (unbinding it from its node, without calling its stop()).
    void removeAction(Action* action);
    // Stops the first action of `target` with this tag.
    void removeActionByTag(int tag, Node* target);
    // Stops every action of `target` with this tag.
    void removeAllActionsByTag(int tag, Node* target);
    // Stops every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    // Stops every action of every target.
    void removeAllActions();
    // The first action of `target` with this tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    // Number of actions of `target` (paused or not).
    std::size_t getNumberOfRunningActionsInTarget(Node* target) const;
    // Number of actions in all.
    std::size_t getNumberOfRunningActions() const;

    // Stops stepping the target's actions until resumed (no effect on a target without actions).
    void pauseTarget(Node* target);
    // Steps the target's actions again.
    void resumeTarget(Node* target);
    // True when the target's actions are held.
    bool isTargetPaused(Node* target) const;

    // Steps every action of every unpaused target by dt; finished actions are stopped and dropped.
    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;  // null once removed
        bool fresh;             // added during the current update
    };
    struct Entry {
        RefPtr<Node> target;
        std::vector<Slot> slots;
        bool paused = false;
    };

    Entry* find(Node* target) const;
    void compact();
    void dropEntryIfEmpty(Node* target);

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of first action
    std::unordered_map<Node*, Entry*> byTarget_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
