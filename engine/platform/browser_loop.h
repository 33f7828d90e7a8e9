// The browser host of the engine: the page's canvas is the window (SDL's own emscripten video,
// drawn through WebGL), the browser's animation frames drive the game's frames, and the page being
// hidden or shown again sends the app to the background and back. Built for WebAssembly only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/platform/sdl_desktop_loop.h"
#include "engine/platform/sdl_window_layout.h"

namespace engine {

class BrowserLoop {
public:
    struct Options {
        PixelSize frame{720, 1280};  // the device screen the game lays itself out for
        std::string title = "Pelmora";
        // Scripted frames: `step` runs one game frame (feeding its own input and calling
        // Director::mainLoop); they run as fast as they can instead of at real time's pace,
        // several an animation frame with the last one drawn, and the page's own touches and keys
        // are dropped.
        std::function<void()> step;
    };
    using Hooks = SdlDesktopLoop::Hooks;

    // Opens the canvas, launches the game and hands the frames to the browser. Returns 0 once the
    // frames are running (the call comes back to the browser; the objects it made live on with the
    // page), 1 when the canvas cannot be drawn to or the game cannot start (one line on stderr).
    static int start(const Options& options, const Hooks& hooks);

    // How long each drawn game frame took (milliseconds, oldest first; the last 36000), and
    // forgetting them, for the page's benchmark.
    static std::vector<float> getFrameTimes();
    static void clearFrameTimes();
    // Where a design point shows on the page, in CSS pixels from the canvas's top-left corner
    // (for tests that touch buttons by the rectangles the report gives).
    static Vec2 designToPage(Vec2 design);
    // A scripted page draws every frame it runs (one an animation frame) instead of the last of
    // several: for measuring what a frame costs.
    static void setEveryFrameDrawn(bool everyFrame);
    // Whether start() got the frames running.
    static bool isRunning();
    // Whether the app is in the background because the page is hidden.
    static bool isPageHidden();
};

}  // namespace engine
