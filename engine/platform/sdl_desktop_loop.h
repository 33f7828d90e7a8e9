// The desktop host of the engine: one SDL window showing the device frame, input translated into
// touches and keys, the app's background/foreground moves, and frames run at the fixed interval the
// game set at launch whatever the display's refresh rate.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/sdl_window_layout.h"

namespace engine {

class Application;

class SdlDesktopLoop {
public:
    struct Options {
        PixelSize frame{640, 960};      // the device screen the game lays itself out for
        std::string title = "Pelmora";  // window title
        std::optional<long long> maxFrames;  // quit after this many frames (smoke runs)
    };

    // The application's entry points, called on the main thread.
    struct Hooks {
        // After the window and renderer exist and the director knows the frame size. False ends
        // the run with a non-zero exit code.
        std::function<bool()> didFinishLaunching;
        std::function<void()> didEnterBackground;
        std::function<void()> willEnterForeground;
    };

    // Runs until the window is closed (or maxFrames). Returns the process exit code: 0 after a
    // normal quit; 1 when no window can be opened (one line on stderr says why) or launching failed.
    static int run(const Options& options, const Hooks& hooks);
    // The same with the application object's entry points (launch, background, foreground).
    static int run(Application& application, const Options& options);
};

}  // namespace engine
