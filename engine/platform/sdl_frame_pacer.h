// Fixed-step pacing for the desktop loop: real time accumulates and the game advances in whole
// frames of the interval set at launch, so a fast display never speeds up play.
#pragma once

namespace engine {

class SdlFramePacer {
public:
    // `interval` seconds per game frame; at most `maxFramesPerTick` frames catch up at once (a slow
    // machine slows the game down rather than running many frames blind). A gap longer than
    // `stallSeconds` (a modal message box, a dragged window, a debugger) is no lag to make up: it
    // gives one frame and the time is forgotten.
    explicit SdlFramePacer(double interval = 1.0 / 60.0, int maxFramesPerTick = 5, double stallSeconds = 0.25);

    // Adds `elapsedSeconds` of real time (negative or not-a-number counts as none) and returns how
    // many game frames are due now.
    int advance(double elapsedSeconds);
    // Real seconds until the next frame is due (0 when one is due already).
    double timeUntilNextFrame() const;
    // Forgets accumulated time, e.g. after coming back from the background.
    void reset() { accumulated_ = 0; }

    double getInterval() const { return interval_; }
    // Ignored unless positive and finite; keeps the time already accumulated.
    void setInterval(double interval);

private:
    double interval_;
    int maxFramesPerTick_;
    double stallSeconds_;
    double accumulated_ = 0;
};

}  // namespace engine
