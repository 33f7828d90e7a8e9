// Scheduler: per-frame updates by priority, then interval timers, each pausable by target.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Runs callbacks once per frame. In each `update(dt)` the per-frame updates run first, in
// ascending priority (ties in the order they were scheduled), then the interval timers in the
// order they were scheduled. Anything scheduled during an update first runs in the next one;
// anything unscheduled during an update does not run again, not even later in the same one.
// Targets are opaque keys (usually the Node that owns the callbacks); the scheduler does not own
// them, so an owner must unschedule itself before it dies (Node does so on cleanup and in its
// destructor).
class Scheduler {
public:
    using UpdateCallback = std::function<void(float dt)>;
    using TimerCallback = std::function<void(float dt)>;

    // Repeat count meaning "until unscheduled".
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    // Priority of engine systems that must run before every game update (the action manager).
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances every unpaused update and timer by dt * time scale.
    void update(float dt);

    // Registers the target's per-frame update; a target has at most one (re-registering replaces it).
    void scheduleUpdate(void* target, int priority, bool paused, UpdateCallback callback);
    // Removes the target's per-frame update.
    void unscheduleUpdate(void* target);
    // True when the target has a per-frame update.
    bool isUpdateScheduled(void* target) const;

    // Registers a timer under (target, key). It fires first after `delay` seconds when delay > 0,
    // else after `interval`, then every `interval` seconds, `repeat + 1` times in all (REPEAT_FOREVER
    // for no end); an interval of 0 fires every frame. It fires at most once per frame and gets the
    // time since it last fired. Scheduling an existing key only changes its interval.
    void schedule(TimerCallback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    // Same as schedule(..., REPEAT_FOREVER, 0, ...).
    void schedule(TimerCallback callback, void* target, float interval, bool paused, const std::string& key);
    // Removes the timer (target, key).
    void unschedule(const std::string& key, void* target);
    // True when (target, key) is scheduled.
    bool isScheduled(const std::string& key, void* target) const;
    // Removes the target's update and every timer of it.
    void unscheduleAllForTarget(void* target);
    // Removes every update and timer except those of system priority.
    void unscheduleAll();

    // Stops the target's update and timers from running until resumed.
    void pauseTarget(void* target);
    // Lets the target's update and timers run again.
    void resumeTarget(void* target);
    // True when the target is paused (targets that were never scheduled are not).
    bool isTargetPaused(void* target) const;

    // Multiplies every dt (1 = normal speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Queues a function to run on the main thread at the start of the next update; callable from any thread.
    void performFunctionInMainThread(std::function<void()> function);
    // Runs the queued functions now (update does it first; the Director does it while paused too).
    void runQueuedFunctions();

private:
    struct UpdateEntry;
    struct TimerEntry;

    void mergePending();
    void sweepRemoved();
    UpdateEntry* findUpdate(void* target) const;
    TimerEntry* findTimer(void* target, const std::string& key) const;
    void setPaused(void* target, bool paused);

    std::vector<std::unique_ptr<UpdateEntry>> updates_;        // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;  // added during an update
    std::vector<std::unique_ptr<TimerEntry>> timers_;           // in arrival order
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers_;
    std::unordered_map<void*, bool> pausedTargets_;
    bool updating_ = false;
    bool needsSweep_ = false;
    float timeScale_ = 1.0f;
    uint64_t arrival_ = 0;

    std::mutex functionsMutex_;
    std::vector<std::function<void()>> functions_;
};

}  // namespace engine
