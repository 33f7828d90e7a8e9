// SaveThreadClock: how the save thread waits between two writes. The steady one really sleeps;
// tests put in one they advance by hand, so pacing is checked without waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pelmora {

class SaveThreadClock {
public:
    virtual ~SaveThreadClock() = default;
    // Blocks until `duration` has passed. Returns false, at once, once stop() has been called.
    virtual bool sleepFor(std::chrono::nanoseconds duration) = 0;
    // Wakes a sleeping save thread and makes every later sleepFor return false.
    virtual void stop() = 0;
};

class SteadySaveThreadClock : public SaveThreadClock {
public:
    bool sleepFor(std::chrono::nanoseconds duration) override;
    void stop() override;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

}  // namespace pelmora
