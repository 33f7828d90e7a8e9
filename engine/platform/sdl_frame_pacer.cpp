// Fixed-step accumulator.
#include "engine/platform/sdl_frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

SdlFramePacer::SdlFramePacer(double interval, int maxFramesPerTick, double stallSeconds)
    : interval_(interval > 0 && std::isfinite(interval) ? interval : 1.0 / 60.0),
      maxFramesPerTick_(std::max(1, maxFramesPerTick)),
      stallSeconds_(stallSeconds > 0 ? stallSeconds : 0.25) {}

void SdlFramePacer::setInterval(double interval) {
    if (interval > 0 && std::isfinite(interval)) interval_ = interval;
}

int SdlFramePacer::advance(double elapsedSeconds) {
    if (elapsedSeconds > stallSeconds_) {
        accumulated_ = 0;
        return 1;
    }
    if (elapsedSeconds > 0 && std::isfinite(elapsedSeconds)) accumulated_ += elapsedSeconds;
    // A frame due within a microsecond counts as due: timer rounding must not skip a frame.
    const double tolerance = 1e-6;
    double due = std::floor((accumulated_ + tolerance) / interval_);
    if (due <= 0) return 0;
    if (due > maxFramesPerTick_) {
        accumulated_ = 0;  // too far behind: drop the backlog
        return maxFramesPerTick_;
    }
    accumulated_ = std::max(0.0, accumulated_ - due * interval_);
    return static_cast<int>(due);
}

double SdlFramePacer::timeUntilNextFrame() const { return std::max(0.0, interval_ - accumulated_); }

}  // namespace engine
