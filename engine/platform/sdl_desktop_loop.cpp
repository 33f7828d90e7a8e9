// The SDL desktop loop. Frames are paced by our own fixed-step clock (the renderer runs without
// vsync), so a 144 Hz display runs the game at the same 60 frames a second as a 60 Hz one; between
// due frames the loop sleeps.
#include "engine/platform/sdl_desktop_loop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/application.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/platform/sdl_frame_pacer.h"
#include "engine/platform/touch_relay.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_backend.h"

namespace engine {

namespace {

// Only what the loop started is shut: the audio player opened its own part of SDL and outlives
// the window.
struct SdlSession {
    ~SdlSession() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SDL_Window* window = nullptr;
};

void fitPicture(SDL_Window* window, SdlRenderBackend& backend, SdlEventTranslator& translator) {
    const Size& win = Director::getInstance()->getWinSize();
    backend.fitDesignSize(win.width, win.height);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    translator.setGeometry(Vec2(static_cast<float>(w), static_cast<float>(h)), backend.getViewMapping());
}

}  // namespace

int SdlDesktopLoop::run(Application& application, const Options& options) {
    Hooks hooks;
    hooks.didFinishLaunching = [&] { return application.launch(); };
    hooks.didEnterBackground = [&] { application.enterBackground(); };
    hooks.willEnterForeground = [&] { application.enterForeground(); };
    return run(options, hooks);
}

int SdlDesktopLoop::run(const Options& options, const Hooks& hooks) {
    // A touch screen is read as fingers; SDL's imitation mouse events would double every touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");

    // SDL quietly falls back to an invisible "offscreen" display when there is no real one; a game
    // nobody can see is no success. Asking for such a driver by name (tests) is fine.
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = askedDriver && *askedDriver;
    auto noDisplay = [&](const char* why) {
        std::fprintf(stderr, "%s: cannot open a window, no display is available (%s)\n", options.title.c_str(), why);
        return 1;
    };
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    if (!driverAsked) {
        // Only the display systems that are there: probing others prints their own complaints.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? (std::getenv("DISPLAY") ? "wayland,x11" : "wayland")
                                                                         : "x11");
    }
    SdlSession session;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
        return noDisplay(("only SDL's " + driver + " video driver could start").c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ENGINE_LOG_INFO("desktop: game controllers unavailable (%s)", SDL_GetError());
    }

    PixelSize frame = options.frame.width > 0 && options.frame.height > 0 ? options.frame : PixelSize{640, 960};
    PixelSize usable;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) usable = PixelSize{bounds.w, bounds.h};
    PixelSize windowSize = SdlWindowLayout::fitWindow(frame, usable);

    session.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      windowSize.width, windowSize.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!session.window) {
        std::fprintf(stderr, "%s: cannot open a window (%s)\n", options.title.c_str(), SDL_GetError());
        return 1;
    }
    std::unique_ptr<SdlRenderBackend> backend(SdlRenderBackend::createForWindow(session.window));
    if (!backend) {
        std::fprintf(stderr, "%s: cannot draw into the window (%s)\n", options.title.c_str(), SDL_GetError());
        return 1;
    }

    // Creating the renderer may re-create the window, which SDL reports as hidden and shown again:
    // that is no trip to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    Director* director = Director::getInstance();
    Renderer renderer(backend.get());
    director->setRenderer(&renderer);
    director->setFrameSize(Size(static_cast<float>(frame.width), static_cast<float>(frame.height)));

    bool quit = false;
    TouchRelay touches;
    SdlEventTranslator::Sink sink;
    sink.touch = [&](EventTouch::EventCode code, int id, Vec2 at) { touches.dispatch(code, id, at); };
    sink.key = [&](KeyCode key, bool pressed) { director->getEventDispatcher()->dispatchKey(key, pressed); };
    sink.enterBackground = [&] {
        if (hooks.didEnterBackground) hooks.didEnterBackground();
    };
    sink.enterForeground = [&] {
        if (hooks.willEnterForeground) hooks.willEnterForeground();
    };
    sink.quit = [&] { quit = true; };
    SdlEventTranslator translator(sink, *DirectionalInput::getInstance());

    fitPicture(session.window, *backend, translator);
    if (hooks.didFinishLaunching && !hooks.didFinishLaunching()) {
        std::fprintf(stderr, "%s: the game could not start\n", options.title.c_str());
        director->setRenderer(nullptr);
        return 1;
    }
    // The launch sets the design resolution: fit the picture to it.
    fitPicture(session.window, *backend, translator);

    SdlFramePacer pacer(director->getAnimationInterval());
    const double counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    while (!quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                fitPicture(session.window, *backend, translator);
            }
            translator.handle(event);
        }
        if (quit) break;

        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / counterRate;
        last = now;

        if (translator.isInBackground() || !director->isAnimating()) {
            // Nothing advances while away; coming back must not replay the time spent there.
            pacer.reset();
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        pacer.setInterval(director->getAnimationInterval());
        int due = pacer.advance(elapsed);
        for (int i = 0; i < due && !quit; ++i) {
            director->mainLoop(static_cast<float>(pacer.getInterval()));
            ++frames;
            if (options.maxFrames && frames >= *options.maxFrames) quit = true;
        }
        if (due == 0) {
            Uint32 wait = static_cast<Uint32>(pacer.timeUntilNextFrame() * 1000.0);
            if (wait > 1) SDL_Delay(wait - 1);  // wake a little early; the pacer absorbs the rest
        }
    }

    // The scene stays for whoever runs after the loop (a last screenshot, a report); textures outlive
    // the backend safely, it hands back its copies of them as it goes.
    director->setRenderer(nullptr);
    backend.reset();
    return 0;
}

}  // namespace engine
