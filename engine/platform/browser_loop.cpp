// The browser loop. The browser calls back once per animation frame (the display's rate); real
// time goes through the same fixed-step pacer as on the desktop, so a 120 Hz phone still plays at
// 60 frames a second. While the page is hidden the browser sends no animation frames at all, so
// the page's visibility is taken straight from its event, not from SDL's queue, which would only
// be read once the page is back.
#include "engine/platform/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <deque>
#include <memory>

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/platform/sdl_frame_pacer.h"
#include "engine/platform/touch_relay.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_backend.h"

namespace engine {

namespace {

constexpr std::size_t kKeptFrameTimes = 36000;
// A scripted page runs at most this many game frames an animation frame, for about this long.
constexpr int kScriptFramesPerTick = 24;
constexpr double kScriptBudgetMs = 12.0;

// Everything the running page needs; made once and kept for the page's life.
struct Page {
    BrowserLoop::Options options;
    BrowserLoop::Hooks hooks;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlEventTranslator> translator;
    TouchRelay touches;
    SdlFramePacer pacer;
    double lastMs = 0;
    bool hidden = false;
    bool everyFrameDrawn = false;
    std::deque<float> frameTimes;

    Vec2 windowSize{1, 1};  // the canvas's CSS size

    void fitPicture() {
        const Size& win = Director::getInstance()->getWinSize();
        backend->fitDesignSize(win.width, win.height);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        windowSize = Vec2(static_cast<float>(w), static_cast<float>(h));
        translator->setGeometry(windowSize, backend->getViewMapping());
    }

    void runFrame(const std::function<void()>& frame) {
        const double before = emscripten_get_now();
        frame();
        frameTimes.push_back(static_cast<float>(emscripten_get_now() - before));
        if (frameTimes.size() > kKeptFrameTimes) frameTimes.pop_front();
    }

    void tick() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) {
                const Uint8 what = event.window.event;
                // Another window taking the keyboard is no trip to the background on a page:
                // the page's visibility says that.
                if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_FOCUS_GAINED) continue;
                if (what == SDL_WINDOWEVENT_HIDDEN || what == SDL_WINDOWEVENT_SHOWN) continue;  // see onVisibility
                if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED) fitPicture();
            }
            translator->handle(event);
        }
        const double now = emscripten_get_now();
        const double elapsed = (now - lastMs) / 1000.0;
        lastMs = now;
        Director* director = Director::getInstance();
        if (hidden) {
            pacer.reset();
            return;
        }
        // A script's frames run as fast as they can, as headless runs do, and count on while the
        // app is in the background. Only the last of each animation frame is drawn: the page
        // shows one picture an animation frame anyway.
        if (options.step) {
            const double start = emscripten_get_now();
            for (int i = 0;; ++i) {
                const bool last = everyFrameDrawn || i + 1 >= kScriptFramesPerTick ||
                                  emscripten_get_now() - start > kScriptBudgetMs;
                if (last) {
                    runFrame(options.step);
                    break;
                }
                director->setRenderer(nullptr);
                options.step();
                director->setRenderer(renderer.get());
            }
            return;
        }
        if (!director->isAnimating()) {
            pacer.reset();
            return;
        }
        pacer.setInterval(director->getAnimationInterval());
        const int due = pacer.advance(elapsed);
        for (int i = 0; i < due; ++i) {
            runFrame([&] { director->mainLoop(static_cast<float>(pacer.getInterval())); });
        }
    }

    void setHidden(bool nowHidden) {
        if (nowHidden == hidden) return;
        hidden = nowHidden;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = nowHidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
        translator->handle(event);  // cancels touches, then the app's background / foreground
        lastMs = emscripten_get_now();
    }
};

Page* thePage = nullptr;

void animationFrame(void* page) { static_cast<Page*>(page)->tick(); }

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* page) {
    static_cast<Page*>(page)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

int BrowserLoop::start(const Options& options, const Hooks& hooks) {
    // The page's touches are read as fingers; the imitation mouse events would double each one.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys go to the game only: no browser shortcut is taken from the player mid-play.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: cannot use the page's canvas (%s)\n", options.title.c_str(), SDL_GetError());
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "%s: no game controllers (%s)\n", options.title.c_str(), SDL_GetError());
    }

    auto page = std::make_unique<Page>();
    page->options = options;
    page->hooks = hooks;
    // The canvas's size comes from the page's style sheet; SDL follows it and the device pixel ratio.
    page->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    options.frame.width, options.frame.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (page->window) page->backend.reset(SdlRenderBackend::createForWindow(page->window));
    if (!page->backend) {
        std::fprintf(stderr, "%s: cannot draw into the page (%s)\n", options.title.c_str(), SDL_GetError());
        return 1;
    }

    Director* director = Director::getInstance();
    page->renderer = std::make_unique<Renderer>(page->backend.get());
    director->setRenderer(page->renderer.get());
    director->setFrameSize(Size(static_cast<float>(options.frame.width), static_cast<float>(options.frame.height)));

    Page* p = page.get();
    SdlEventTranslator::Sink sink;
    if (!options.step) {
        sink.touch = [p](EventTouch::EventCode code, int id, Vec2 at) { p->touches.dispatch(code, id, at); };
        sink.key = [](KeyCode key, bool pressed) { Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed); };
    }
    sink.enterBackground = [p] {
        if (p->hooks.didEnterBackground) p->hooks.didEnterBackground();
    };
    sink.enterForeground = [p] {
        if (p->hooks.willEnterForeground) p->hooks.willEnterForeground();
    };
    sink.resized = [p] { p->fitPicture(); };
    page->translator = std::make_unique<SdlEventTranslator>(sink, *DirectionalInput::getInstance());
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    page->fitPicture();
    if (hooks.didFinishLaunching && !hooks.didFinishLaunching()) {
        std::fprintf(stderr, "%s: the game could not start\n", options.title.c_str());
        director->setRenderer(nullptr);
        return 1;
    }
    page->fitPicture();  // the launch set the design resolution
    page->pacer.setInterval(director->getAnimationInterval());
    page->lastMs = emscripten_get_now();

    thePage = page.release();
    emscripten_set_visibilitychange_callback(thePage, EM_FALSE, onVisibility);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
        thePage->setHidden(true);
    }
    emscripten_set_main_loop_arg(animationFrame, thePage, 0, EM_FALSE);
    return 0;
}

std::vector<float> BrowserLoop::getFrameTimes() {
    if (!thePage) return {};
    return {thePage->frameTimes.begin(), thePage->frameTimes.end()};
}

void BrowserLoop::clearFrameTimes() {
    if (thePage) thePage->frameTimes.clear();
}

Vec2 BrowserLoop::designToPage(Vec2 design) {
    if (!thePage) return design;
    const ViewMapping mapping = thePage->backend->getViewMapping();
    const Vec2 pixels = mapping.toPixels(design);
    const float perUnitX = thePage->windowSize.x > 0 ? static_cast<float>(mapping.pixelWidth) / thePage->windowSize.x : 1.0f;
    const float perUnitY = thePage->windowSize.y > 0 ? static_cast<float>(mapping.pixelHeight) / thePage->windowSize.y : 1.0f;
    return Vec2(pixels.x / perUnitX, pixels.y / perUnitY);
}

void BrowserLoop::setEveryFrameDrawn(bool everyFrame) {
    if (thePage) thePage->everyFrameDrawn = everyFrame;
}

bool BrowserLoop::isRunning() { return thePage != nullptr; }

bool BrowserLoop::isPageHidden() { return thePage && thePage->hidden; }

}  // namespace engine
