// HeadlessLoop: runs the game without a window at a fixed 1/60 s per frame, with input injected
// by frame number. Tests, tools and benchmarks drive whole plays with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/input/event_keyboard.h"
#include "engine/input/event_touch.h"
#include "engine/input/touch.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace engine {

class Application;
class NullRenderBackend;
class Renderer;

// Frames are numbered from 1 in the order this loop runs them. Input scheduled for frame N is
// dispatched in frame N's input step, before the scheduler runs. While the Director's animation
// is stopped (the app is in the background) no frame runs and the frame number stands still.
class HeadlessLoop {
public:
    // Seconds per frame.
    static constexpr float FRAME_TIME = 1.0f / 60.0f;

    // Gives the Director a screen of `framePixels` and installs this loop's input step.
    explicit HeadlessLoop(Size framePixels = {640, 960});
    // Removes the input step.
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // Calls the application's launch entry; false when the game could not start.
    bool launch(Application& application);
    // Runs up to `count` frames; returns how many ran (fewer while the animation is stopped).
    int runFrames(int count);
    // Runs frames until `done()` is true after a frame, at most `maxFrames`; true when it became true.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    // The number of the last frame run (0 before the first).
    long long getFrame() const { return frame_; }

    // Schedules a touch phase at `frame` for finger `id` at `location` in design points.
    void injectTouch(long long frame, EventTouch::EventCode phase, int id, const Vec2& location);
    // A tap: began at `frame`, ended at the next frame, same place.
    void injectTap(long long frame, int id, const Vec2& location);
    // Schedules a key press or release at `frame`.
    void injectKey(long long frame, KeyCode key, bool pressed);
    // Injected input not yet dispatched.
    std::size_t getPendingInputCount() const;

    // Draws every frame into a renderer over a counting null backend (on), or not at all (off,
    // the default), so headless runs can exercise the drawing code too.
    void setDrawing(bool enabled);
    // The counting backend while drawing is on, else null.
    NullRenderBackend* getNullBackend() const { return backend_.get(); }

    // The app goes to the background / comes back now (between frames).
    void enterBackground(Application& application);
    void enterForeground(Application& application);

private:
    struct TouchInput {
        EventTouch::EventCode phase;
        int id;
        Vec2 location;
    };
    struct KeyInput {
        KeyCode key;
        bool pressed;
    };

    void pollInput();

    // Touch phases dropped for want of a beginning; only the first few are logged one by one.
    static constexpr long long kReportedOrphanPhases = 5;
    long long orphanPhases_ = 0;

    long long frame_ = 0;
    std::multimap<long long, TouchInput> touches_;
    std::multimap<long long, KeyInput> keys_;
    std::map<int, RefPtr<Touch>> live_;
    std::unique_ptr<NullRenderBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
