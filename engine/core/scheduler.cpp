// Scheduler: per-frame updates and interval timers.
#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of floats such as 1/60; without some slack a 0.5 s timer fed 30 frames of
// 1/60 s could miss its frame by rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// One target's per-frame callback. Entries are heap-allocated, so a pointer from findUpdate stays
// good while the vectors around it grow or reorder.
struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    uint64_t arrival;
    // Copied from the target's pause state and rewritten by setPaused, so the update loop needs no
    // map lookup per entry.
    bool paused;
    // A marked entry counts as gone for lookups and for the loops, but stays in its list until
    // sweepRemoved.
    bool removed = false;
    UpdateCallback callback;
};

// One timer, identified by target and key together; the same key may be in use under several
// targets.
struct Scheduler::TimerEntry {
    void* target;
    std::string key;
    double interval;
    unsigned repeat;
    double delay;
    bool paused;
    bool removed = false;
    // True until the first firing of a timer that has a delay; while it is set, the delay is the
    // time to reach instead of the interval.
    bool delayPending;
    // Scaled seconds gathered towards the next firing, including what the previous firing left
    // over.
    double elapsed = 0.0;
    unsigned timesFired = 0;
    TimerCallback callback;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Looks through the pending list too, so an update scheduled earlier in the same frame can already
// be found, replaced or removed.
Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const auto& e : *list)
            if (e->target == target && !e->removed) return e.get();
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(void* target, const std::string& key) const {
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& e : *list)
            if (e->target == target && !e->removed && e->key == key) return e.get();
    return nullptr;
}

// Removing the old entry first is what keeps a target to a single update. During an update the new
// entry waits in the pending list, because inserting into updates_ would shift the indices the
// loop is walking.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, UpdateCallback callback) {
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->arrival = arrival_++;
    // A target paused through pauseTarget stays paused for whatever is scheduled later, even when
    // the caller passes false.
    entry->paused = paused || isTargetPaused(target);
    entry->callback = std::move(callback);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // upper_bound lands after entries of equal priority: adding priority 0 to 0, 0, 5 inserts at
    // index 2, which keeps ties in scheduling order.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry,
                               [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) {
        e->removed = true;
        e->callback = nullptr;  // drops anything the callback captured, even mid-update
        needsSweep_ = true;
    }
    // During an update the entry stays in place, since erasing it would make the running loop skip
    // its neighbour; update() sweeps at its end.
    if (!updating_) sweepRemoved();
}

bool Scheduler::isUpdateScheduled(void* target) const { return findUpdate(target) != nullptr; }

void Scheduler::schedule(TimerCallback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // The new callback, repeat count, delay and pause flag are dropped here, and elapsed time is
    // kept. A timer 0.3 s into a 1 s interval that is changed to 0.2 s fires on its next unpaused
    // frame, unless its delay is still pending.
    if (TimerEntry* existing = findTimer(target, key)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.0f, delay);
    entry->delayPending = delay > 0.0f;
    entry->paused = paused || isTargetPaused(target);
    entry->callback = std::move(callback);
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(entry));
}

void Scheduler::schedule(TimerCallback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* e = findTimer(target, key)) {
        e->removed = true;
        needsSweep_ = true;
    }
    if (!updating_) sweepRemoved();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return findTimer(target, key) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e->target == target) e->removed = true;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list)
            if (e->target == target) e->removed = true;
    // Forgets the pause as well; otherwise a later object at the same address would start out
    // paused.
    pausedTargets_.erase(target);
    needsSweep_ = true;
    if (!updating_) sweepRemoved();
}

// Spares updates of system priority. Timers carry no priority, so all of them go, whoever owns
// them.
void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e->priority != PRIORITY_SYSTEM) e->removed = true;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list) e->removed = true;
    pausedTargets_.clear();
    needsSweep_ = true;
    if (!updating_) sweepRemoved();
}

// Changes the flags of existing entries, pending ones included. It leaves pausedTargets_ to its
// callers.
void Scheduler::setPaused(void* target, bool paused) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e->target == target) e->paused = paused;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list)
            if (e->target == target) e->paused = paused;
}

// The map entry covers what is scheduled later, the flags cover what exists now; both are needed.
// A pause from inside a callback also stops the target's entries still to come in that frame.
void Scheduler::pauseTarget(void* target) {
    pausedTargets_[target] = true;
    setPaused(target, true);
}

// Also releases entries that were scheduled with paused = true, not just those stopped by
// pauseTarget.
void Scheduler::resumeTarget(void* target) {
    pausedTargets_.erase(target);
    setPaused(target, false);
}

bool Scheduler::isTargetPaused(void* target) const { return pausedTargets_.count(target) != 0; }

// The mutex guards functions_ alone. The entry lists have no lock, so other threads should reach
// them through a function queued here.
void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.push_back(std::move(function));
}

// Swaps the queue out under the lock and runs it unlocked, so a queued function can queue another
// without deadlock; that one waits for the next run.
void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(functionsMutex_);
        queued.swap(functions_);
    }
    for (auto& f : queued) f();
}

// Pending updates are inserted in the order they were scheduled, so ties keep that order. Entries
// removed while still pending are left out.
void Scheduler::mergePending() {
    for (auto& entry : pendingUpdates_) {
        if (entry->removed) continue;
        auto at = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                   [](const auto& a, const auto& b) { return a->priority < b->priority; });
        updates_.insert(at, std::move(entry));
    }
    pendingUpdates_.clear();
    for (auto& entry : pendingTimers_)
        if (!entry->removed) timers_.push_back(std::move(entry));
    pendingTimers_.clear();
}

// Destroys marked entries with their callbacks. It must not run while update() is looping; the
// flag saves scanning four lists when nothing was marked.
void Scheduler::sweepRemoved() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    std::erase_if(updates_, [](const auto& e) { return e->removed; });
    std::erase_if(pendingUpdates_, [](const auto& e) { return e->removed; });
    std::erase_if(timers_, [](const auto& e) { return e->removed; });
    std::erase_if(pendingTimers_, [](const auto& e) { return e->removed; });
}

void Scheduler::update(float rawDt) {
    // Runs before updating_ is set, so whatever these functions schedule goes straight into the
    // live lists and can run in this same frame.
    runQueuedFunctions();
    // At a time scale of 0 the updates still run, with dt 0, and timers with a positive interval
    // stand still.
    const float dt = rawDt * timeScale_;
    updating_ = true;

    // Indices, not iterators: callbacks may schedule (into the pending lists) or unschedule (marking).
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* e = updates_[i].get();
        if (e->removed || e->paused) continue;
        UpdateCallback callback = e->callback;  // a copy survives the entry being unscheduled mid-call
        callback(dt);
    }

    // With interval 0.5 and frames of 0.3, a timer fires at 0.6 and carries 0.1, then fires at 0.7
    // and carries 0.2. With interval 0.1 and one frame of 0.35, it fires once and the leftover
    // 0.25 is dropped.
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry* e = timers_[i].get();
        if (e->removed || e->paused) continue;
        e->elapsed += dt;
        double due = e->delayPending ? e->delay : e->interval;
        if (e->elapsed + kTimeEpsilon < due) continue;
        // Taken before the subtraction below, so the callback receives the full gathered time,
        // carried remainder included.
        float firedDt = static_cast<float>(e->elapsed);
        if (e->delayPending) {
            e->delayPending = false;
            e->elapsed -= e->delay;
        } else {
            e->elapsed -= e->interval;
        }
        // One firing per frame: a long frame must not cause a burst of catch-up calls.
        if (e->elapsed < 0.0 || e->elapsed + kTimeEpsilon >= e->interval) e->elapsed = 0.0;
        ++e->timesFired;
        // repeat counts the firings after the first: with repeat = 2 the third firing gives 3 > 2
        // and is the last.
        const bool last = e->repeat != REPEAT_FOREVER && e->timesFired > e->repeat;
        // Marked before the call, so the callback sees its key as free and can schedule it again.
        if (last) {
            e->removed = true;
            needsSweep_ = true;
        }
        TimerCallback callback = e->callback;
        callback(firedDt);
    }

    // Must be cleared before the sweep and merge, so that later calls work on the live lists
    // directly again.
    updating_ = false;
    sweepRemoved();
    mergePending();
}

}  // namespace engine
