// ActionManager: per-target lists of running actions.
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/core/node.h"

namespace engine {

namespace {
// A removed action may be run again later (on this node or another): unbind it, without the
// end-of-run stop() a finished action gets.
void unbind(const RefPtr<Action>& action) {
    if (action) action->setTarget(nullptr);
}
}  // namespace

// Keeps one entry per target, reachable by order through entries_ and by node through byTarget_,
// so both must change together. Removing an action empties its slot and unbinds it; the slot
// itself goes at once outside an update, or in compact() when the update ends. This keeps the
// indices used by update() valid while actions add or remove others. Entries hold references to
// their nodes, so dropping one can destroy a node.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // A set target marks an action as running. Both stop() and unbind() clear it, which lets the
    // same object be added again later.
    if (action->getTarget()) {
        ENGINE_LOG_WARN("ActionManager::addAction: the action already runs; run a clone instead");
        return;
    }
    Entry* entry = find(target);
    // The paused argument counts only for a new entry. Adding with false to a target that is
    // already paused leaves the new action waiting.
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        byTarget_[target] = entry;
        entries_.push_back(std::move(fresh));
    }
    // Outside an update the slot is not fresh, so the action steps in the very next update.
    entry->slots.push_back({RefPtr<Action>(action), updating_});
    action->startWithTarget(target);
}

void ActionManager::dropEntryIfEmpty(Node* target) {
    // Erasing now would shift the slots and entries that update() is indexing, so the work is left
    // to compact().
    if (updating_) {
        needsCompact_ = true;
        return;
    }
    Entry* entry = find(target);
    if (!entry) return;
    if (std::any_of(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return s.action; })) {
        // This moves slots, so callers must not go on iterating over them after the call.
        std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
        return;
    }
    // The caller may be a method of the target itself (stopAllActions); hand our reference to the
    // pool rather than destroying the node under its own feet.
    Node* node = entry->target.get();
    node->retain();
    node->autorelease();
    // The map holds a raw pointer to the entry, so it is cleared before the entry is destroyed.
    byTarget_.erase(target);
    std::erase_if(entries_, [entry](const auto& e) { return e.get() == entry; });
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (const auto& entry : entries_) {
        for (Slot& slot : entry->slots) {
            if (slot.action.get() != action) continue;
            // The local reference keeps the action alive until it has been unbound, even if the
            // slot held the last one.
            RefPtr<Action> keep = std::move(slot.action);
            slot.action = nullptr;
            unbind(keep);
            dropEntryIfEmpty(entry->target.get());
            // Leaving at once matters: the call above may have erased the entry and slots that
            // both loops are walking.
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry || tag == Action::INVALID_TAG) return;
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            RefPtr<Action> keep = std::move(slot.action);
            slot.action = nullptr;
            unbind(keep);
            dropEntryIfEmpty(target);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    // INVALID_TAG is the default tag, so matching it would remove every untagged action.
    if (!entry || tag == Action::INVALID_TAG) return;
    // Actions are gathered first and released when the function returns, so none is destroyed
    // while the slots are being walked.
    std::vector<RefPtr<Action>> removed;
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            removed.push_back(std::move(slot.action));
            slot.action = nullptr;
        }
    }
    for (auto& action : removed) unbind(action);
    if (!removed.empty()) dropEntryIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> removed;
    for (Slot& slot : entry->slots) {
        if (slot.action) removed.push_back(std::move(slot.action));
        slot.action = nullptr;
    }
    for (auto& action : removed) unbind(action);
    dropEntryIfEmpty(target);
}

void ActionManager::removeAllActions() {
    // Works from a copy of the targets, because each removal may erase from entries_.
    std::vector<Node*> targets;
    for (const auto& entry : entries_) targets.push_back(entry->target.get());
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& slot : entry->slots)
        if (slot.action && slot.action->getTag() == tag) return slot.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    // Emptied slots can remain until the update ends, so the size of the list would count too
    // many.
    return static_cast<std::size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return s.action; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) count += getNumberOfRunningActionsInTarget(entry->target.get());
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* entry = find(target);
    // A target without actions has no entry and reports false, even after pauseTarget() was called
    // on it.
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Indices throughout: actions may add targets and actions (appended) or remove them (nulled).
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e].get();
        if (entry->paused) continue;
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            // The loop rereads the size and so reaches actions added during this update; the fresh
            // flag makes them wait for the next one.
            if (!entry->slots[i].action || entry->slots[i].fresh) continue;
            // Holds the action through its own step, which may empty the slot. The slot is looked
            // up by index again afterwards because an added action can reallocate the vector.
            RefPtr<Action> action = entry->slots[i].action;
            action->step(dt);
            // Still ours (the step did not remove it, e.g. by stopping all actions) and finished.
            if (entry->slots[i].action == action && action->isDone()) {
                action->stop();
                // The slot is emptied rather than erased, so the next index still names the next
                // action.
                entry->slots[i].action = nullptr;
                needsCompact_ = true;
            } else if (!entry->slots[i].action) {
                needsCompact_ = true;
            }
            // The target's remaining actions miss this frame and continue after resumeTarget().
            if (entry->paused) break;  // an action paused its own target
        }
    }
    updating_ = false;
    // Paused entries are covered too, so their new actions can step as soon as they are resumed.
    for (auto& entry : entries_)
        for (Slot& slot : entry->slots) slot.fresh = false;
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    needsCompact_ = false;
    std::vector<std::unique_ptr<Entry>> dropped;
    for (auto& entry : entries_) {
        std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
        if (entry->slots.empty()) {
            // Must come before the move below, which leaves entry null.
            byTarget_.erase(entry->target.get());
            dropped.push_back(std::move(entry));
        }
    }
    // Removes the null pointers left by the moves, keeping the other targets in order.
    std::erase_if(entries_, [](const auto& e) { return !e; });
    // `dropped` releases the targets here, after the lists are consistent again: a node that dies
    // now may stop other nodes' actions from its destructor.
}

}  // namespace engine
