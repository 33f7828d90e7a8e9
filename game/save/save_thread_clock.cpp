// SteadySaveThreadClock: a sleep on the steady clock that stop() can cut short.
#include "game/save/save_thread_clock.h"

namespace pelmora {

bool SteadySaveThreadClock::sleepFor(std::chrono::nanoseconds duration) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, duration, [this] { return stopped_; });
    return !stopped_;
}

void SteadySaveThreadClock::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

}  // namespace pelmora
