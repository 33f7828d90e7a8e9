// A save-thread clock that only moves when the test says so, and lets the test wait until the
// save thread has finished a pass and gone to sleep.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "game/save/save_thread_clock.h"

namespace pelmora::testing {

class ManualSaveClock : public SaveThreadClock {
public:
    bool sleepFor(std::chrono::nanoseconds duration) override {
        std::unique_lock<std::mutex> lock(mutex_);
        sleepStarts_.push_back(now_);
        requested_.push_back(duration);
        changed_.notify_all();
        const auto deadline = now_ + duration;
        changed_.wait(lock, [&] { return stopped_ || now_ >= deadline; });
        return !stopped_;
    }
    void stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    void advance(std::chrono::nanoseconds by) {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += by;
        changed_.notify_all();
    }
    // Waits until the save thread has begun its n-th sleep, i.e. finished its n-th pass. The
    // long limit only keeps a broken build from hanging; nothing is timed by it.
    bool waitForSleeps(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return sleepStarts_.size() >= n; });
    }
    std::vector<std::chrono::nanoseconds> sleepStarts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sleepStarts_;
    }
    std::vector<std::chrono::nanoseconds> requested() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requested_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::nanoseconds now_{0};
    bool stopped_ = false;
    std::vector<std::chrono::nanoseconds> sleepStarts_;
    std::vector<std::chrono::nanoseconds> requested_;
};

}  // namespace pelmora::testing
